/*
 * Checks the table helpers of GVTable, first called directly and at the end through the functions
 * that loading the module puts into the global "table" table. The tests keep the pointers to their
 * nested tables and compare them after the call, which is how they tell a table changed in place
 * from a copied or shared one. List results are read back as vectors and compared as a whole. The
 * random tests run a second generator from the same seed beside the one of the app, so both have
 * to take the same draws in the same order.
 */
#include "gvkit/GVTable.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Random.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVTable;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;
using testing_support::TestApp;

namespace {

// Reads indices 1 up to length(), so entries under other keys do not show up in the result.
std::vector<Value> listOf(const TablePtr& t) {
    std::vector<Value> out;
    for (std::size_t i = 1; i <= t->length(); ++i) out.push_back(t->at(i));
    return out;
}

// The parentheses of the call keep the preprocessor from splitting the braced list at its commas,
// which would happen to a bare braced vector inside EXPECT_EQ.
std::vector<Value> values(std::initializer_list<Value> v) {
    return v;
}

// Strict, so two equal numbers give false both ways round; as a comparator it puts the larger
// number first.
bool greater(const Value& a, const Value& b) {
    return a.asNumber() > b.asNumber();
}

}  // namespace

// ---- insertDefaultKeys ----

TEST(GVTableInsertDefaultKeys, CompletesTheCallersTableAndSharesNestedDefaults) {
    const auto color = Table::list({1, 2, 3});
    const auto defaults = Table::of({{"speed", 1}, {"color", color}});
    const auto first = Table::of({{"speed", false}});

    // The call hands back the table it was given, so callers may use the result or their own
    // pointer alike.
    EXPECT_EQ(GVTable::insertDefaultKeys(first, defaults), first);
    EXPECT_EQ(first->get("speed"), Value(false));  // a present false stays false
    EXPECT_EQ(first->table("color"), color);       // the default itself, not a copy

    const auto second = GVTable::insertDefaultKeys(Table::make(), defaults);
    EXPECT_EQ(second->table("color"), color);
    // Writing 99 through the first table must show through the second, because both hold the one
    // nested default. Callers that change a nested default therefore change it for everybody who
    // took it.
    first->table("color")->set(1, 99);
    EXPECT_EQ(second->table("color")->get(1), Value(99));
    EXPECT_EQ(defaults->size(), 2u);  // the defaults gained no key
}

TEST(GVTableInsertDefaultKeys, NestedTablesAreCompletedInPlaceAtAnyDepth) {
    const auto mine = Table::list({9});
    const auto options = Table::of({{"color", mine}});
    // Index 1 is present and keeps its 9, while 2 and 3 are absent and are filled in, giving 9, 2,
    // 3 in the caller's own table.
    GVTable::insertDefaultKeys(options, Table::of({{"color", Table::list({1, 2, 3})}}));
    EXPECT_EQ(options->table("color"), mine);
    EXPECT_EQ(listOf(mine), values({9, 2, 3}));

    // With overwrite the scalars of the defaults win, but the caller's tables are kept.
    const auto inner = Table::of({{"x", 1}});
    // Two levels lie above inner. The x it holds goes from 1 to 2 because of the overwrite and y
    // is added, but the pointer to inner has to survive.
    const auto deep = Table::of({{"a", Table::of({{"b", inner}})}});
    GVTable::insertDefaultKeys(
        deep, Table::of({{"a", Table::of({{"b", Table::of({{"x", 2}, {"y", 3}})}})}}), true);
    EXPECT_EQ(deep->table("a")->table("b"), inner);
    EXPECT_EQ(inner->get("x"), Value(2));
    EXPECT_EQ(inner->get("y"), Value(3));
}

TEST(GVTableInsertDefaultKeys, PresentValuesAgainstDefaults) {
    const auto tableDefault = Table::list({1});
    const auto tableOption = Table::list({2});
    struct Case {
        // Shown when a case fails, as the loop gives no other hint which one it was.
        const char* what;
        Value option;
        Value fallback;
        bool overwrite;
        Value expected;
    };
    // Without overwrite a present value stays whatever its kind, even false or a table facing a
    // number. With overwrite the default wins. Tables on both sides are left out here, since they
    // are completed in place instead.
    const Case cases[] = {
        {"absent takes the default", Value(), 1, false, 1},
        {"a number is kept", 5, 1, false, 5},
        {"overwrite replaces a number", 5, 1, true, 1},
        {"false is kept", false, true, false, false},
        {"overwrite replaces false", false, true, true, true},
        {"a text facing a table is kept", "text", tableDefault, false, "text"},
        {"overwrite stores the default table itself", "text", tableDefault, true, tableDefault},
        {"a table facing a number is kept", tableOption, 7, false, tableOption},
        {"overwrite replaces a table by a number", tableOption, 7, true, 7},
    };
    for (const auto& c : cases) {
        const auto options = Table::make();
        // A nil option leaves "k" absent, which is how the first case gets its missing key.
        options->set("k", c.option);
        GVTable::insertDefaultKeys(options, Table::of({{"k", c.fallback}}), c.overwrite);
        EXPECT_EQ(options->get("k"), c.expected) << c.what;
    }
}

TEST(GVTableInsertDefaultKeys, AbsentArguments) {
    const auto nested = Table::list({1});
    const auto defaults = Table::of({{"n", nested}, {"s", "x"}});
    // With no table to complete, a new one is made. It differs from defaults, yet its "n" is the
    // same nested table, so a later change there would be seen from both.
    const auto made = GVTable::insertDefaultKeys(nullptr, defaults);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, defaults);
    EXPECT_EQ(made->table("n"), nested);  // one level, by reference
    EXPECT_EQ(made->get("s"), Value("x"));

    const auto options = Table::of({{"a", 1}});
    // Without defaults there is nothing to write, even with overwrite on, and the options come
    // back with their one key.
    EXPECT_EQ(GVTable::insertDefaultKeys(options, nullptr, true), options);
    EXPECT_EQ(options->size(), 1u);
}

// ---- copy ----

TEST(GVTableCopy, CopiesNestedTablesAndKeepsEverythingElse) {
    const auto key = Table::make();
    const auto fn = gv::makeFunction([](const gv::Args&) { return Value(); });
    const auto inner = Table::of({{"v", 1}});
    // The original mixes the kinds that need different treatment: a table value that is copied,
    // and a function and a table used as a key that are both carried over as they are.
    const auto original = Table::of({{"inner", inner}, {"fn", fn}, {key, "by table key"}});
    original->set(1, "first");

    const auto copied = GVTable::copy(original);
    EXPECT_NE(copied, original);
    EXPECT_NE(copied->table("inner"), inner);
    EXPECT_EQ(copied->table("inner")->get("v"), Value(1));
    EXPECT_EQ(copied->get("fn"), Value(fn));
    EXPECT_EQ(copied->get(key), Value("by table key"));  // the key itself is shared
    EXPECT_EQ(copied->get(1), Value("first"));
    // The change comes after the copying, so the copy must still read 1; a shared inner table
    // would read 2.
    inner->set("v", 2);
    EXPECT_EQ(copied->table("inner")->get("v"), Value(1));
}

// The copying does not remember tables it has met. Two keys that pointed to one table point to two
// separate ones afterwards, so a change through "a" no longer shows under "b".
TEST(GVTableCopy, ASubTableReachedTwiceYieldsTwoCopies) {
    const auto shared = Table::of({{"v", 1}});
    const auto copied = GVTable::copy(Table::of({{"a", shared}, {"b", shared}}));
    EXPECT_NE(copied->table("a"), copied->table("b"));
    EXPECT_NE(copied->table("a"), shared);
    EXPECT_EQ(copied->table("b")->get("v"), Value(1));
}

TEST(GVTableCopy, ACycleIsRefused) {
    const auto direct = Table::make();
    // The shortest cycle, a table holding itself; the other one closes over a table in between, so
    // a check of the direct children alone would miss it.
    direct->set("self", direct);
    const auto indirect = Table::make();
    indirect->set("child", Table::of({{"back", indirect}}));
    for (const auto& cyclic : {direct, indirect}) {
        EXPECT_THAT([&] { GVTable::copy(cyclic); },
                    ThrowsMessage<gv::AssertionError>(
                        StrEq("ERROR : GVTable : copy - table contains a cycle")));
    }
    // Shared references cannot reclaim a cycle: break it.
    direct->set("self", Value());
    indirect->set("child", Value());
}

// ---- merge and compare ----

TEST(GVTableMerge, WritesBIntoANestedTablesInPlace) {
    const auto nested = Table::of({{"x", 1}, {"keep", true}});
    const auto bTable = Table::of({{"z", 1}});
    // Together a and b cover the ways keys can meet: tables on both sides, a key in one of them
    // alone, and a table facing a number.
    const auto a = Table::of({{"nested", nested}, {"onlyA", 1}, {"scalar", Table::make()}});
    const auto b = Table::of({{"nested", Table::of({{"x", 2}})}, {"fresh", bTable}, {"scalar", 5}});

    EXPECT_EQ(GVTable::merge(a, b), a);
    EXPECT_EQ(a->table("nested"), nested);
    // Inside the nested table b's x replaces 1 by 2, while "keep", which b does not have, is left
    // alone.
    EXPECT_EQ(nested->get("x"), Value(2));
    EXPECT_EQ(nested->get("keep"), Value(true));
    EXPECT_EQ(a->table("fresh"), bTable);  // stored by reference, shared with b
    EXPECT_EQ(a->get("scalar"), Value(5));
    EXPECT_EQ(a->get("onlyA"), Value(1));
}

// The order of the arguments matters: a may hold more than b, but not the other way round. {x, y}
// against {x} is true and {x} against {x, y} is false, and the same holds inside nested tables.
TEST(GVTableCompare, TestsWhetherBIsContainedInA) {
    struct Case {
        const char* what;
        TablePtr a;
        TablePtr b;
        bool expected;
    };
    // Used on both sides of one case, so that the two nested values are the very same table.
    const auto same = Table::of({{"v", 1}});
    const Case cases[] = {
        {"a holds more keys", Table::of({{"x", 1}, {"y", 2}}), Table::of({{"x", 1}}), true},
        {"b holds more keys", Table::of({{"x", 1}}), Table::of({{"x", 1}, {"y", 2}}), false},
        {"false matches false", Table::of({{"x", false}}), Table::of({{"x", false}}), true},
        {"false does not match absent", Table::make(), Table::of({{"x", false}}), false},
        {"a number is not its text", Table::of({{"x", 1}}), Table::of({{"x", "1"}}), false},
        {"a table value needs a table", Table::of({{"x", 1}}), Table::of({{"x", Table::make()}}),
         false},
        {"nested: b's table inside a's", Table::of({{"n", Table::of({{"p", 1}, {"q", 2}})}}),
         Table::of({{"n", Table::of({{"p", 1}})}}), true},
        {"nested: a's table lacks a key", Table::of({{"n", Table::of({{"p", 1}})}}),
         Table::of({{"n", Table::of({{"p", 1}, {"q", 2}})}}), false},
        {"one shared table", Table::of({{"n", same}}), Table::of({{"n", same}}), true},
        {"lists by index", Table::list({1, 2, 3}), Table::list({1, 2}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(GVTable::compare(c.a, c.b), c.expected) << c.what;
}

// ---- lists ----

TEST(GVTableLists, SearchAndInstances) {
    const auto list = Table::list({7, 8, 7});
    // 7 stands at 1 and 3, and the lower index is the answer. A value that is not in the list
    // gives nil rather than 0.
    EXPECT_EQ(GVTable::search(list, 7), Value(1));
    EXPECT_EQ(GVTable::search(list, 8), Value(2));
    EXPECT_TRUE(GVTable::search(list, 9).isNil());
    EXPECT_EQ(GVTable::instances(list, 7), 2);
    EXPECT_EQ(GVTable::instances(list, 9), 0);

    const auto timer = Table::make();
    // In a record the answer is a key instead of an index, and two keys hold the timer so that the
    // choice between them is tested.
    const auto record = Table::of({{"a", 1}, {"b", timer}, {"c", timer}});
    EXPECT_EQ(GVTable::search(record, timer), Value("b"));  // first in iteration order
}

TEST(GVTableLists, SwapExchangesEvenWithAnAbsentPlace) {
    const auto t = Table::list({1, 2});
    GVTable::swap(t, 1, 2);
    EXPECT_EQ(listOf(t), values({2, 1}));
    // After the first swap index 1 holds 2, and "k" is absent. The exchange moves the 2 to "k" and
    // the absence to index 1, which then reads as nil.
    GVTable::swap(t, "k", 1);
    EXPECT_EQ(t->get("k"), Value(2));
    EXPECT_TRUE(t->get(1).isNil());
}

TEST(GVTableLists, ConcatArrayAppendsAndRefusesItself) {
    const auto a = Table::list({1});
    GVTable::concatArray(a, Table::list({2, 3}));
    EXPECT_EQ(listOf(a), values({1, 2, 3}));
    EXPECT_THAT([&] { GVTable::concatArray(a, a); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVTable : concatArray - a and b must be different tables")));
    // The refusal comes before anything is appended, so the list is unchanged after the error.
    EXPECT_EQ(listOf(a), values({1, 2, 3}));
}

TEST(GVTableLists, UnionArrayAppendsWhatAIsMissing) {
    const auto a = Table::list({1, 2});
    // The 2 is already there. The first 3 is appended, and the second is then found in the grown
    // list and left out.
    GVTable::unionArray(a, Table::list({2, 3, 3}));
    EXPECT_EQ(listOf(a), values({1, 2, 3}));

    const auto withDuplicates = Table::list({1, 1});
    // Duplicates that a already has are not cleaned up: both ones stay, and just the 2 is new.
    GVTable::unionArray(withDuplicates, Table::list({1, 2}));
    EXPECT_EQ(listOf(withDuplicates), values({1, 1, 2}));

    // Unlike concatArray, a union with itself is allowed; each element is found at once, so
    // nothing is appended.
    GVTable::unionArray(a, a);
    EXPECT_EQ(listOf(a), values({1, 2, 3}));
}

TEST(GVTableLists, MissingTablesStopWithAnAssertion) {
    const auto list = Table::list({1});
    EXPECT_THAT(
        [&] { GVTable::instances(nullptr, 1); },
        ThrowsMessage<gv::AssertionError>(StrEq("ERROR : GVTable : instances - expected a table")));
    // Here the first table is fine and the second is missing, so the check has to cover both
    // arguments. The message names the operation that was called.
    EXPECT_THAT([&] { GVTable::unionArray(list, nullptr); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVTable : unionArray - expected a table")));
    EXPECT_THAT(
        [&] { GVTable::quicksort(nullptr); },
        ThrowsMessage<gv::AssertionError>(StrEq("ERROR : GVTable : quicksort - expected a table")));
}

// ---- sorting ----

TEST(GVTableSort, PartitionFollowsThePivot) {
    const auto list = Table::list({4, 1, 3, 2, 5});
    // The arguments are low, high and the index of the pivot, here the value 3. Two elements are
    // smaller, so the pivot ends at 1 + 2 = 3, which is the result.
    EXPECT_EQ(GVTable::partition(list, 1, 5, 3), 3u);
    EXPECT_EQ(listOf(list), values({1, 2, 3, 4, 5}));

    // Elements equal to the pivot end after it.
    const auto equal = Table::list({3, 2, 3, 1});
    // The pivot is the 3 at index 1. The smaller 2 and 1 go before it, so it lands at 3 and the
    // other 3 at 4.
    EXPECT_EQ(GVTable::partition(equal, 1, 4, 1), 3u);
    EXPECT_EQ(listOf(equal), values({1, 2, 3, 3}));

    const auto descending = Table::list({1, 3, 2});
    // With greater-than the pivot 2 has one element that belongs before it, the 3, and so it ends
    // at index 2.
    EXPECT_EQ(GVTable::partition(descending, 1, 3, 3, greater), 2u);
    EXPECT_EQ(listOf(descending), values({3, 2, 1}));
}

TEST(GVTableSort, QuicksortSortsTheRangeInPlace) {
    struct Case {
        const char* what;
        std::vector<Value> input;
        // An empty bound stands for the matching end of the list, and an empty comparator for the
        // natural less-than order.
        std::optional<std::size_t> low;
        std::optional<std::size_t> high;
        GVTable::Comparator comparator;
        std::vector<Value> expected;
    };
    // In the inner range just 4, 3, 2 at places 2 to 4 are sorted, and the 5 and 1 around them
    // stay. A range of one element, or with high below low, moves nothing.
    const Case cases[] = {
        {"whole list", {3, 1, 2}, {}, {}, {}, {1, 2, 3}},
        {"greater-than", {3, 1, 2}, {}, {}, greater, {3, 2, 1}},
        {"duplicates", {2, 1, 2, 1}, {}, {}, {}, {1, 1, 2, 2}},
        {"texts", {"pear", "apple", "fig"}, {}, {}, {}, {"apple", "fig", "pear"}},
        {"inner range", {5, 4, 3, 2, 1}, 2, 4, {}, {5, 2, 3, 4, 1}},
        {"high below low", {3, 1, 2}, 3, 1, {}, {3, 1, 2}},
        {"high equal to low", {3, 1, 2}, 2, 2, {}, {3, 1, 2}},
        {"empty", {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto list = Table::make();
        for (const auto& v : c.input) list->append(v);
        GVTable::quicksort(list, c.low, c.high, c.comparator);
        EXPECT_EQ(listOf(list), c.expected) << c.what;
    }
}

TEST(GVTableSort, QuicksortAgreesWithTheStandardSort) {
    TestApp app;
    app.runtime().random().seed(7);
    std::vector<double> numbers;
    for (int i = 0; i < 200; ++i) {
        // 200 draws from 101 possible numbers are certain to repeat some, so duplicates are part
        // of this check too.
        numbers.push_back(static_cast<double>(app.runtime().random().integer(-50, 50)));
    }
    const auto list = Table::make();
    for (const double n : numbers) list->append(n);
    GVTable::quicksort(list);
    std::sort(numbers.begin(), numbers.end());
    // Stops before the loop, which would otherwise ask for indices the list does not have.
    ASSERT_EQ(list->length(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(list->at(i + 1), Value(numbers[i]));
}

TEST(GVTableSort, MixedKindsCannotBeOrdered) {
    EXPECT_THAT(
        [] {
            // The default order has no rule between a number and a text, so the sort stops with an
            // error instead of choosing one.
            GVTable::quicksort(Table::list({1, "a"}));
        },
        ThrowsMessage<gv::AssertionError>(StrEq("attempt to compare string with number")));
}

// ---- random ----

TEST(GVTableRandom, ShuffleIsFisherYatesFromTheEnd) {
    TestApp app;
    auto& random = app.runtime().random();
    for (const std::size_t n : {0u, 1u, 2u, 7u}) {
        // Seeding again for each size lets both generators start level, whatever the size before
        // has drawn.
        random.seed(11);
        platform::Random reference(11);
        const auto list = Table::make();
        std::vector<Value> expected;
        for (std::size_t i = 1; i <= n; ++i) {
            list->append(i);
            expected.emplace_back(i);
        }
        // The expected order is worked out by hand: from the last place down to the second, swap
        // with a place drawn from 1 to i, i itself included. Seven elements take six draws. With 0
        // or 1 the loop does not run, and as i stops at 1 the unsigned counter cannot wrap.
        for (std::size_t i = n; i >= 2; --i) {
            const auto j =
                static_cast<std::size_t>(reference.integer(1, static_cast<long long>(i)));
            std::swap(expected[i - 1], expected[j - 1]);
        }
        GVTable::shuffle(list);
        EXPECT_EQ(listOf(list), expected) << n << " elements";
        // Exactly n - 1 draws were taken (none for 0 or 1 element).
        EXPECT_EQ(random.integer(1, 1000000), reference.integer(1, 1000000)) << n << " elements";
    }
}

TEST(GVTableRandom, ShuffleOfAnAbsentListStops) {
    // No TestApp is set up here: the check of the list is expected to answer before a generator is
    // needed.
    EXPECT_THAT(
        [] { GVTable::shuffle(nullptr); },
        ThrowsMessage<gv::AssertionError>(StrEq("ERROR : GVTable : shuffle - expected a table")));
}

TEST(GVTableRandom, SortElemDrawsOneElement) {
    TestApp app;
    app.runtime().random().seed(3);
    platform::Random reference(3);
    const auto list = Table::list({"a", "b", "c", "d"});
    for (int i = 0; i < 20; ++i) {
        // Each call takes one draw and uses it as the index. The generators are separate, so it
        // does not matter which argument of the macro is evaluated first.
        EXPECT_EQ(GVTable::sortElem(list),
                  list->at(static_cast<std::size_t>(reference.integer(1, 4))));
    }
    // An empty list has no index to draw, so the call stops rather than returning nil.
    EXPECT_THAT(
        [] { GVTable::sortElem(Table::make()); },
        ThrowsMessage<gv::AssertionError>(StrEq("ERROR : GVTable : sortElem - list is empty")));
}

// ---- the published operations ----

TEST(GVTableModule, LoadingPublishesTheOperationsInTheTableSet) {
    TestApp app;
    zorvane::registerModules(app.runtime().modules());
    // Loading the module is what fills the global table, so it has to happen before the operations
    // are looked up.
    platform::require("gvkit.GVTable");
    const auto operations = gv::globalTable("table");
    ASSERT_NE(operations, nullptr);
    for (const char* name :
         {"copy", "insertDefaultKeys", "merge", "compare", "search", "instances", "swap",
          "concatArray", "unionArray", "shuffle", "sortElem", "partition", "quicksort"}) {
        EXPECT_NE(operations->function(name), nullptr) << name;
    }

    const auto shared = Table::make();
    // A shallow copy would hand back the same nested table under "a", so this shows that the
    // published copy is the deep one.
    const auto copied = operations->get("copy").call({Table::of({{"a", shared}})}).asTable();
    EXPECT_NE(copied->table("a"), shared);

    const auto options = Table::of({{"size", 5}});
    operations->get("insertDefaultKeys").call({options, Table::of({{"size", 1}}), true});
    EXPECT_EQ(options->get("size"), Value(1));

    const auto list = Table::list({1, 3, 2});
    // A comparator written as a table function gets its two elements as arguments 0 and 1 and
    // answers with a boolean Value.
    const auto byGreater = gv::makeFunction(
        [](const gv::Args& a) { return Value(a.at(0).asNumber() > a.at(1).asNumber()); });
    // Nil bounds count as left out, which lets the comparator be given in fourth place while the
    // whole list is sorted.
    operations->get("quicksort").call({list, Value(), Value(), byGreater});
    EXPECT_EQ(listOf(list), values({3, 2, 1}));
    EXPECT_TRUE(operations->get("search").call({list, 9}).isNil());

    EXPECT_THAT(
        [&] { operations->get("shuffle").call({}); },
        ThrowsMessage<gv::AssertionError>(StrEq("ERROR : GVTable : shuffle - expected a table")));
}
