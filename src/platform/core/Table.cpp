/*
 * Stores a table in two parts: a vector for keys 1..n, and for the other keys a slot vector in
 * insertion order with a hash index from key to slot. Key n + 1 must never sit in the hash part,
 * so that the vector's size is the table's length. Growing the list therefore pulls following keys
 * in, and setting an inner element to nil pushes the later ones out. Erased slots stay behind as
 * dead entries, which walks skip, until compaction drops them.
 */
#include "platform/core/Table.hpp"

#include <cmath>

#include "platform/core/Errors.hpp"

namespace gv {

TablePtr Table::make() {
    return std::make_shared<Table>();
}

TablePtr Table::list(std::initializer_list<Value> elements) {
    auto t = make();
    // Nil elements are skipped, not kept as gaps: list({a, nil, b}) has length 2 with b at index
    // 2.
    for (const auto& e : elements) t->append(e);
    return t;
}

TablePtr Table::of(std::initializer_list<Entry> entries) {
    auto t = make();
    for (const auto& [k, v] : entries) t->set(k, v);
    return t;
}

std::optional<std::size_t> Table::listIndex(const Value& key) {
    if (!key.isNumber()) return std::nullopt;
    const double n = key.asNumber();
    // NaN fails the floor comparison and infinity the upper bound, so the cast sees only whole
    // numbers from 1 to 1e15. Keys such as 0 and 2.5 belong to the hash part.
    if (n < 1 || n != std::floor(n) || n > 1e15) return std::nullopt;
    return static_cast<std::size_t>(n);
}

Value Table::get(const Value& key) const {
    if (auto i = listIndex(key); i && *i <= list_.size()) return list_[*i - 1];
    if (key.isNil()) return {};
    auto it = index_.find(key);
    if (it == index_.end()) return {};
    return slots_[it->second].value;
}

const Value& Table::at(std::size_t i) const {
    static const Value nil;
    if (i < 1 || i > list_.size()) return nil;
    return list_[i - 1];
}

void Table::set(const Value& key, Value value) {
    if (key.isNil()) throw AssertionError("table index is nil");
    if (key.isNumber() && std::isnan(key.asNumber())) throw AssertionError("table index is NaN");

    const auto i = listIndex(key);
    if (i && *i <= list_.size()) {
        if (!value.isNil()) {
            list_[*i - 1] = std::move(value);
            return;
        }
        // Removing inside the list: the elements after it leave the list part.
        std::vector<Value> tail(list_.begin() + static_cast<std::ptrdiff_t>(*i), list_.end());
        // With 1..4 present, setting 2 to nil leaves a list of length 1, and 3 and 4 move to the
        // hash under their own numbers.
        list_.resize(*i - 1);
        for (std::size_t k = 0; k < tail.size(); ++k) {
            setInHash(Value(static_cast<double>(*i + 1 + k)), std::move(tail[k]));
        }
        return;
    }
    if (i && *i == list_.size() + 1 && !value.isNil()) {
        eraseFromHash(key);
        list_.push_back(std::move(value));
        // With 1 and 2 in the list and 4 and 5 in the hash, storing 3 closes the gap and the
        // length becomes 5.
        absorbFollowingKeys();
        return;
    }
    if (value.isNil()) {
        eraseFromHash(key);
    } else {
        setInHash(key, std::move(value));
    }
}

void Table::append(Value v) {
    if (v.isNil()) return;
    set(Value(static_cast<double>(list_.size() + 1)), std::move(v));
}

void Table::insertAt(std::size_t pos, Value v) {
    // Checked before the nil test, so a bad position throws even when there is nothing to insert.
    if (pos < 1 || pos > list_.size() + 1)
        throw AssertionError("bad argument to insert: position out of bounds");
    if (v.isNil()) return;
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(pos - 1), std::move(v));
    absorbFollowingKeys();
}

Value Table::removeAt(std::size_t pos) {
    if (list_.empty() || pos < 1 || pos > list_.size()) return {};
    Value removed = std::move(list_[pos - 1]);
    // Only list elements shift down; hash keys keep their numbers. Removing position 1 from keys
    // 1, 2, 3 and 5 leaves 1, 2 and 5.
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    return removed;
}

void Table::absorbFollowingKeys() {
    while (hashCount_ > 0) {
        const Value next(static_cast<double>(list_.size() + 1));
        auto it = index_.find(next);
        if (it == index_.end()) return;
        // Copied out first, because erasing clears the slot and may compact the slot vector.
        Value v = slots_[it->second].value;
        eraseFromHash(next);
        list_.push_back(std::move(v));
    }
}

void Table::setInHash(const Value& key, Value value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        // Overwriting reuses the slot, so the key keeps its original place in iteration order.
        slots_[it->second].value = std::move(value);
        return;
    }
    index_.emplace(key, slots_.size());
    slots_.push_back(Slot{key, std::move(value), true});
    ++hashCount_;
}

void Table::eraseFromHash(const Value& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    Slot& slot = slots_[it->second];
    // The dead slot stays in place so that the positions held in index_ remain right; its key and
    // value are cleared at once to release what they hold.
    slot.alive = false;
    slot.key = Value();
    slot.value = Value();
    index_.erase(it);
    --hashCount_;
    // Compaction waits until fewer than half of the slots are live, which spreads its cost over
    // many removals: 17 slots are compacted when 8 remain.
    if (slots_.size() > 16 && hashCount_ * 2 < slots_.size()) compactHash();
}

void Table::compactHash() {
    std::vector<Slot> live;
    live.reserve(hashCount_);
    for (auto& s : slots_) {
        if (s.alive) live.push_back(std::move(s));
    }
    slots_ = std::move(live);
    index_.clear();
    // Live slots keep their order but change position, so the whole index is rebuilt.
    for (std::size_t k = 0; k < slots_.size(); ++k) index_.emplace(slots_[k].key, k);
}

std::vector<Table::Entry> Table::entries() const {
    std::vector<Entry> out;
    out.reserve(size());
    for (std::size_t k = 0; k < list_.size(); ++k) {
        out.emplace_back(Value(static_cast<double>(k + 1)), list_[k]);
    }
    for (const auto& s : slots_) {
        if (s.alive) out.emplace_back(s.key, s.value);
    }
    return out;
}

// Follows the same order as entries().
std::vector<Value> Table::keys() const {
    std::vector<Value> out;
    out.reserve(size());
    for (std::size_t k = 0; k < list_.size(); ++k) out.emplace_back(static_cast<double>(k + 1));
    for (const auto& s : slots_) {
        if (s.alive) out.push_back(s.key);
    }
    return out;
}

double Table::numberOr(const Value& key, double fallback) const {
    return number(key).value_or(fallback);
}

std::string Table::stringOr(const Value& key, const std::string& fallback) const {
    return string(key).value_or(fallback);
}

}  // namespace gv
