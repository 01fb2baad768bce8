#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Value.hpp"

namespace gv {

// A small map from keys (names, or integers for unnamed entries) to shared objects, used by the
// add-on controls. `Holder` is std::weak_ptr<T> for a map that holds its members weakly (an entry
// whose object has gone counts as absent) or std::shared_ptr<T> for one that keeps them alive.
template <class T, class Holder>
class KeyedRegistry {
public:
    std::shared_ptr<T> get(const Value& key) const {
        for (const auto& [k, holder] : entries_) {
            if (k == key) return lock(holder);
        }
        return nullptr;
    }

    void set(const Value& key, const std::shared_ptr<T>& object) {
        prune();
        for (auto& [k, holder] : entries_) {
            if (k == key) {
                holder = object;
                return;
            }
        }
        entries_.emplace_back(key, object);
    }

    void erase(const Value& key) {
        std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
    }

    // The next integer key of an unnamed entry: the length of the integer run 1..n, plus one.
    int nextIntegerKey() const {
        int n = 1;
        while (get(Value(n))) ++n;
        return n;
    }

    // The live entries in the order they were first stored.
    std::vector<std::pair<Value, std::shared_ptr<T>>> entries() const {
        std::vector<std::pair<Value, std::shared_ptr<T>>> out;
        for (const auto& [key, holder] : entries_) {
            if (auto object = lock(holder)) out.emplace_back(key, std::move(object));
        }
        return out;
    }

    bool empty() const { return entries().empty(); }
    void clear() { entries_.clear(); }

private:
    static std::shared_ptr<T> lock(const std::weak_ptr<T>& holder) { return holder.lock(); }
    static std::shared_ptr<T> lock(const std::shared_ptr<T>& holder) { return holder; }

    // Entries whose object has gone are dropped, so unnamed entries do not pile up.
    void prune() {
        std::erase_if(entries_, [](const auto& entry) { return !lock(entry.second); });
    }

    std::vector<std::pair<Value, Holder>> entries_;
};

template <class T>
using WeakKeyedRegistry = KeyedRegistry<T, std::weak_ptr<T>>;
template <class T>
using StrongKeyedRegistry = KeyedRegistry<T, std::shared_ptr<T>>;

// A list that holds its members weakly, in the order they were added. Removing a member by the
// token its append returned is O(log n); gone members are skipped and swept out as the list grows.
template <class T>
class WeakList {
public:
    using Token = unsigned long long;

    Token append(const std::shared_ptr<T>& member) {
        if (entries_.size() >= 2 * sizeAfterSweep_ + 16) sweep();
        entries_.push_back({nextToken_, member});
        return nextToken_++;
    }

    void remove(Token token) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), token,
                                   [](const Entry& e, Token t) { return e.token < t; });
        if (it != entries_.end() && it->token == token) it->member.reset();
    }

    // Takes the oldest live member out of the list; nothing when the list holds none.
    std::shared_ptr<T> takeFirst() {
        while (head_ < entries_.size()) {
            auto member = entries_[head_].member.lock();
            entries_[head_++].member.reset();
            if (member) return member;
        }
        sweep();
        return nullptr;
    }

    std::vector<std::shared_ptr<T>> members() const {
        std::vector<std::shared_ptr<T>> out;
        for (std::size_t i = head_; i < entries_.size(); ++i) {
            if (auto member = entries_[i].member.lock()) out.push_back(std::move(member));
        }
        return out;
    }

private:
    struct Entry {
        Token token;
        std::weak_ptr<T> member;
    };

    void sweep() {
        std::erase_if(entries_, [](const Entry& e) { return e.member.expired(); });
        head_ = 0;
        sizeAfterSweep_ = entries_.size();
    }

    std::vector<Entry> entries_;  // ascending tokens
    std::size_t head_ = 0;        // entries before it have been taken out
    std::size_t sizeAfterSweep_ = 0;
    Token nextToken_ = 1;
};

}  // namespace gv
