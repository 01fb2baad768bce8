/*
 * Works on tables in place, apart from the deep copy, and offers the same operations to C++
 * callers as static functions and to holders of function values through the global "table".
 * Constructing the module does the publishing: each wrapper unpacks its arguments, checks indexes
 * and passes on to the static function. The list operations build on one another: shuffling and
 * sorting move elements through swap, and the union counts through instances. Apart from the
 * platform's random generator, the operations share no state.
 */
#include "gvkit/GVTable.hpp"

#include <cmath>
#include <unordered_set>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVTable";

// A missing table is the caller's programming error; it stops with an assertion, not a crash.
void expectTable(const TablePtr& t, const char* operation) {
    check(t != nullptr, kModule, operation, "expected a table");
}

// The path holds just the tables on the current branch, not all those seen. A table met again
// below itself is a cycle and is refused, while one reached through two separate keys is allowed
// and copied twice.
TablePtr copyInto(const TablePtr& t, std::unordered_set<const Table*>& path) {
    check(path.insert(t.get()).second, kModule, "copy", "table contains a cycle");
    auto out = Table::make();
    for (const auto& [key, value] : t->entries()) {
        if (value.isTable()) {
            out->set(key, copyInto(value.asTable(), path));
        } else {
            out->set(key, value);
        }
    }
    // Without this step a table shared by two siblings would be taken for a cycle.
    path.erase(t.get());
    return out;
}

// n must be at least 1: shuffle stops at 2 and sortElem refuses an empty list first.
long long drawIndex(std::size_t n) {
    return platform::Runtime::current().random().integer(1, static_cast<long long>(n));
}

Value index(std::size_t i) {
    return Value(static_cast<double>(i));
}

// Arguments of the published operations.
TablePtr tableArg(const Args& args, std::size_t i) {
    return arg(args, i).toTable();
}

// Fractions are cut, so 2.9 reads as 2. Text that is no number, negative values, NaN and infinity
// are refused before the cast, which could not represent them.
std::size_t indexArg(const Value& v, const char* operation) {
    const auto n = v.toNumber();
    check(n && std::isfinite(*n) && *n >= 0, kModule, operation, "expected an index");
    return static_cast<std::size_t>(*n);
}

std::optional<std::size_t> optionalIndexArg(const Value& v, const char* operation) {
    if (v.isNil()) return std::nullopt;
    return indexArg(v, operation);
}

// Anything but a function gives an empty comparator, which partition replaces with lessThan. A
// function's result is judged by its truthiness, so it need not return a boolean.
GVTable::Comparator comparatorArg(const Value& v) {
    const FunctionPtr f = v.toFunction();
    if (!f) return {};
    return [f](const Value& a, const Value& b) { return (*f)({a, b}).truthy(); };
}

}  // namespace

// The platform has no table copy of its own, so nothing is kept in GV.old: `copy` simply is the
// copy from now on.
GVTable::GVTable() {
    // An existing global table is extended rather than replaced, so its other entries stay; those
    // with the same names are overwritten.
    TablePtr operations = globalTable("table");
    if (!operations) {
        operations = Table::make();
        setGlobal("table", operations);
    }
    const auto publish = [&](const char* name, Function::Body body) {
        operations->set(name, makeFunction(std::move(body)));
    };
    publish("copy", [](const Args& a) { return Value(copy(tableArg(a, 0))); });
    publish("insertDefaultKeys", [](const Args& a) {
        return Value(insertDefaultKeys(tableArg(a, 0), tableArg(a, 1), arg(a, 2).truthy()));
    });
    publish("merge", [](const Args& a) { return Value(merge(tableArg(a, 0), tableArg(a, 1))); });
    publish("compare",
            [](const Args& a) { return Value(compare(tableArg(a, 0), tableArg(a, 1))); });
    publish("search", [](const Args& a) { return search(tableArg(a, 0), arg(a, 1)); });
    publish("instances", [](const Args& a) { return Value(instances(tableArg(a, 0), arg(a, 1))); });
    publish("swap", [](const Args& a) {
        swap(tableArg(a, 0), arg(a, 1), arg(a, 2));
        return Value();
    });
    publish("concatArray", [](const Args& a) {
        concatArray(tableArg(a, 0), tableArg(a, 1));
        return Value();
    });
    publish("unionArray", [](const Args& a) {
        unionArray(tableArg(a, 0), tableArg(a, 1));
        return Value();
    });
    publish("shuffle", [](const Args& a) {
        shuffle(tableArg(a, 0));
        return Value();
    });
    publish("sortElem", [](const Args& a) { return sortElem(tableArg(a, 0)); });
    publish("partition", [](const Args& a) {
        return Value(partition(tableArg(a, 0), indexArg(arg(a, 1), "partition"),
                               indexArg(arg(a, 2), "partition"), indexArg(arg(a, 3), "partition"),
                               comparatorArg(arg(a, 4))));
    });
    publish("quicksort", [](const Args& a) {
        quicksort(tableArg(a, 0), optionalIndexArg(arg(a, 1), "quicksort"),
                  optionalIndexArg(arg(a, 2), "quicksort"), comparatorArg(arg(a, 3)));
        return Value();
    });
}

TablePtr GVTable::copy(const TablePtr& t) {
    expectTable(t, "copy");
    std::unordered_set<const Table*> path;
    return copyInto(t, path);
}

// Each key of defaults is handled by itself: an absent key takes the default value itself (a
// nested default table is shared, not copied); two tables are completed recursively in place;
// otherwise overwrite decides. A present false counts as set.
TablePtr GVTable::insertDefaultKeys(const TablePtr& t, const TablePtr& defaults, bool overwrite) {
    // With t = {x = 0} and defaults {x = 5, y = 2} the result is {x = 0, y = 2}; with overwrite, x
    // becomes 5. Callers must use the returned table, as a null t can't be completed in place.
    TablePtr target = t ? t : Table::make();
    if (!defaults) return target;
    for (const auto& [key, defaultValue] : defaults->entries()) {
        const Value current = target->get(key);
        if (current.isNil()) {
            target->set(key, defaultValue);
        } else if (defaultValue.isTable() && current.isTable()) {
            insertDefaultKeys(current.asTable(), defaultValue.asTable(), overwrite);
        } else if (overwrite) {
            target->set(key, defaultValue);
        }
    }
    return target;
}

// b wins wherever the two differ, except that two nested tables are combined: a = {p = {x = 1}}
// and b = {p = {y = 2}} give p = {x = 1, y = 2}. A nested table that a lacks is taken by
// reference, so both then share it. A null b leaves a as it is.
TablePtr GVTable::merge(const TablePtr& a, const TablePtr& b) {
    if (!a || !b) return a;
    for (const auto& [key, value] : b->entries()) {
        const Value current = a->get(key);
        // When both sides hold the very same table there is nothing to combine, so the recursion
        // is skipped.
        if (value.isTable() && current.isTable() && value.asTable() != current.asTable()) {
            merge(current.asTable(), value.asTable());
        } else {
            a->set(key, value);
        }
    }
    return a;
}

// Nested pairs are compared in the same direction: b's nested table contained in a's.
bool GVTable::compare(const TablePtr& a, const TablePtr& b) {
    if (!a || !b) return a == b;
    for (const auto& [key, expected] : b->entries()) {
        const Value actual = a->get(key);
        if (expected.isTable()) {
            if (!actual.isTable()) return false;
            // The same table on both sides matches at once, without a walk through its entries.
            if (actual.asTable() != expected.asTable() &&
                !compare(actual.asTable(), expected.asTable())) {
                return false;
            }
        } else if (actual.isNil() || actual != expected) {
            return false;
        }
    }
    return true;
}

Value GVTable::search(const TablePtr& t, const Value& value) {
    if (!t) return {};
    for (const auto& [key, v] : t->entries()) {
        if (v == value) return key;
    }
    return {};
}

int GVTable::instances(const TablePtr& list, const Value& value) {
    expectTable(list, "instances");
    int count = 0;
    for (std::size_t i = 1; i <= list->length(); ++i) {
        if (list->at(i) == value) ++count;
    }
    return count;
}

// Both values are read before either is written. The keys may be any values, not just list
// indexes, and equal keys leave the table unchanged.
void GVTable::swap(const TablePtr& t, const Value& i, const Value& j) {
    expectTable(t, "swap");
    const Value vi = t->get(i);
    const Value vj = t->get(j);
    t->set(i, vj);
    t->set(j, vi);
}

void GVTable::concatArray(const TablePtr& a, const TablePtr& b) {
    expectTable(a, "concatArray");
    expectTable(b, "concatArray");
    // Appending a list to itself would never reach b's end.
    check(a != b, kModule, "concatArray", "a and b must be different tables");
    for (std::size_t i = 1; i <= b->length(); ++i) a->append(b->at(i));
}

void GVTable::unionArray(const TablePtr& a, const TablePtr& b) {
    expectTable(a, "unionArray");
    expectTable(b, "unionArray");
    const std::size_t count = b->length();  // b's elements as they were, even when a == b
    for (std::size_t i = 1; i <= count; ++i) {
        const Value v = b->at(i);
        // The count includes elements appended earlier in this loop, so a value repeated in b is
        // added once: {1} with {2, 2} gives {1, 2}. Duplicates that a had already stay. Each
        // element scans all of a, so the cost grows with the product of the lengths.
        if (instances(a, v) == 0) a->append(v);
    }
}

void GVTable::shuffle(const TablePtr& list) {
    expectTable(list, "shuffle");
    // Position i receives a random element from 1 to i and is then final; j may equal i, which
    // leaves the element in place. Stopping at 2 also covers lists of none or one.
    for (std::size_t i = list->length(); i >= 2; --i) {
        const auto j = static_cast<std::size_t>(drawIndex(i));
        swap(list, index(i), index(j));
    }
}

Value GVTable::sortElem(const TablePtr& list) {
    expectTable(list, "sortElem");
    check(list->length() > 0, kModule, "sortElem", "list is empty");
    return list->at(static_cast<std::size_t>(drawIndex(list->length())));
}

// Mixed kinds, and kinds other than numbers and strings, throw, so sorting such a list needs a
// comparator of its own.
bool GVTable::lessThan(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.asNumber() < b.asNumber();
    if (a.isString() && b.isString()) return a.asString() < b.asString();
    throw AssertionError(std::string("attempt to compare ") + a.kindName() + " with " +
                         b.kindName());
}

// Moves the elements that come before the pivot to the front of low..high and returns the pivot's
// final index. The pivot index must lie within that range. For {5, 1, 4, 2} with pivot index 3,
// the pivot 4 is parked at the end, giving {5, 1, 2, 4}; 1 and 2 move forward, giving {1, 2, 5,
// 4}; the last swap gives {1, 2, 4, 5} and returns 3.
std::size_t GVTable::partition(const TablePtr& list, std::size_t low, std::size_t high,
                               std::size_t pivotIndex, const Comparator& comparator) {
    expectTable(list, "partition");
    // The reference keeps the conditional's temporary alive until the function ends.
    const Comparator& before = comparator ? comparator : Comparator(lessThan);
    const Value pivot = list->get(index(pivotIndex));
    swap(list, index(pivotIndex), index(high));
    std::size_t store = low;
    for (std::size_t i = low; i < high; ++i) {
        // Elements equal to the pivot stay on its right. Everything from low up to store - 1 comes
        // before the pivot throughout the loop.
        if (before(list->get(index(i)), pivot)) {
            swap(list, index(i), index(store));
            ++store;
        }
    }
    swap(list, index(high), index(store));
    return store;
}

void GVTable::quicksort(const TablePtr& list, std::optional<std::size_t> low,
                        std::optional<std::size_t> high, const Comparator& comparator) {
    expectTable(list, "quicksort");
    const std::size_t lo = low.value_or(1);
    const std::size_t hi = high.value_or(list->length());
    // Ends the recursion and covers the empty list, where hi is 0 and lo is 1.
    if (hi <= lo) return;
    // Taking the middle keeps an already sorted list evenly split; lo 1 and hi 4 give 2.
    const std::size_t pivotIndex = lo + (hi - lo) / 2;
    const std::size_t p = partition(list, lo, hi, pivotIndex, comparator);
    // The indexes are unsigned: with a range starting at 0 and the pivot landing there, p - 1
    // would wrap round to a huge upper bound.
    if (p > lo) quicksort(list, lo, p - 1, comparator);
    quicksort(list, p + 1, hi, comparator);
}

}  // namespace gv
