#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Table helpers: deep copy, option defaults, merging, containment, list search and counting,
// list union and concatenation, shuffling, a random pick and an in-place quicksort.
// Indexes are 1-based like the tables they work on. Loading the module also publishes the
// thirteen operations as functions in the global table-operation set `table`, for callers that
// hold operations as values.
class GVTable : public Module {
public:
    GVTable();

    // Returns true when the first element must come before the second.
    using Comparator = std::function<bool(const Value&, const Value&)>;

    // A plain deep copy: nested tables are copied, keys are shared. A cyclic table is refused.
    static TablePtr copy(const TablePtr& t);
    // Completes t from defaults in place (see the header comment in the .cpp) and returns it; with
    // t absent returns a new table holding the defaults' values by reference.
    static TablePtr insertDefaultKeys(const TablePtr& t, const TablePtr& defaults,
                                      bool overwrite = false);
    // Writes b's entries into a, recursively where both hold tables. Returns a.
    static TablePtr merge(const TablePtr& a, const TablePtr& b);
    // Whether every entry of b is found in a.
    static bool compare(const TablePtr& a, const TablePtr& b);
    // The first key in iteration order whose value equals value.
    static Value search(const TablePtr& t, const Value& value);
    // Number of list elements equal to value.
    static int instances(const TablePtr& list, const Value& value);
    static void swap(const TablePtr& t, const Value& i, const Value& j);
    // Appends b's list to a's; a and b must be different tables.
    static void concatArray(const TablePtr& a, const TablePtr& b);
    // Appends the elements of b that a does not hold yet.
    static void unionArray(const TablePtr& a, const TablePtr& b);
    // Fisher-Yates from the end, with the platform's random generator.
    static void shuffle(const TablePtr& list);
    // A uniformly drawn element; the list must not be empty.
    static Value sortElem(const TablePtr& list);
    static std::size_t partition(const TablePtr& list, std::size_t low, std::size_t high,
                                 std::size_t pivotIndex, const Comparator& comparator = {});
    static void quicksort(const TablePtr& list, std::optional<std::size_t> low = std::nullopt,
                          std::optional<std::size_t> high = std::nullopt,
                          const Comparator& comparator = {});

    // The natural less-than order of numbers and of texts.
    static bool lessThan(const Value& a, const Value& b);
};

}  // namespace gv
