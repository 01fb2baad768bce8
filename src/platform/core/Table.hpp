#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Value.hpp"

namespace gv {

// The library's dynamic table: reference semantics (always held by TablePtr), a list part 1..n
// without gaps and a key part. Iteration runs over the list 1..n, then the other keys in insertion
// order, so it is deterministic. Storing nil removes a key; numbers and strings are distinct keys.
class Table {
public:
    using Entry = std::pair<Value, Value>;

    static TablePtr make();
    static TablePtr list(std::initializer_list<Value> elements);
    static TablePtr of(std::initializer_list<Entry> entries);

    Value get(const Value& key) const;
    void set(const Value& key, Value value);
    bool has(const Value& key) const { return !get(key).isNil(); }

    // Length of the list part: the largest n such that 1..n are all present.
    std::size_t length() const { return list_.size(); }
    // Stores v at n + 1.
    void append(Value v);
    // Inserts v at position pos (1..n+1), shifting later elements up.
    void insertAt(std::size_t pos, Value v);
    // Removes and returns the element at pos (1..n), shifting later elements down.
    Value removeAt(std::size_t pos);
    // The element at 1-based index i of the list, nil when out of range.
    const Value& at(std::size_t i) const;

    // Number of present keys, and whether there are none.
    std::size_t size() const { return list_.size() + hashCount_; }
    bool empty() const { return size() == 0; }

    // A snapshot of every entry in iteration order; safe against changes while it is walked.
    std::vector<Entry> entries() const;
    std::vector<Value> keys() const;
    // Calls visit(key, value) for every entry in iteration order, without a snapshot: the visitor
    // must not change the table (walk entries() for that).
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t k = 0; k < list_.size(); ++k)
            visit(Value(static_cast<double>(k + 1)), list_[k]);
        for (const auto& s : slots_) {
            if (s.alive) visit(s.key, s.value);
        }
    }

    // Typed reads: absent when the key is missing or holds another kind.
    std::optional<double> number(const Value& key) const { return get(key).toNumber(); }
    std::optional<std::string> string(const Value& key) const { return get(key).toString(); }
    std::optional<bool> boolean(const Value& key) const { return get(key).toBoolean(); }
    TablePtr table(const Value& key) const { return get(key).toTable(); }
    FunctionPtr function(const Value& key) const { return get(key).toFunction(); }
    // Reads a number with a fallback for an absent or non-number value.
    double numberOr(const Value& key, double fallback) const;
    std::string stringOr(const Value& key, const std::string& fallback) const;
    // Lua truthiness of the stored value.
    bool truthy(const Value& key) const { return get(key).truthy(); }

private:
    struct Slot {
        Value key;
        Value value;
        bool alive = true;
    };

    static std::optional<std::size_t> listIndex(const Value& key);
    void setInHash(const Value& key, Value value);
    void eraseFromHash(const Value& key);
    void absorbFollowingKeys();
    void compactHash();

    std::vector<Value> list_;
    std::vector<Slot> slots_;
    std::unordered_map<Value, std::size_t, ValueHash> index_;
    std::size_t hashCount_ = 0;
};

}  // namespace gv
