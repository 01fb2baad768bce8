#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "platform/core/Object.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// A bounded first-in, first-out pool of objects kept for reuse. Membership is identity: an object
// is in the cache when that very value is among its objects.
class Cache : public Object {
public:
    // Called with each object a cleanup lets go of.
    using Dispose = std::function<void(const Value& object)>;

    explicit Cache(std::size_t size) : size_(size) {}

    // Whether the object is in the cache afterwards: true without a second entry when it is there
    // already, false (nothing changes) when the cache is full, else it becomes the newest.
    bool addObjectToCache(const Value& object);
    // Removes and returns the oldest object; nil when the cache is empty.
    Value getObjectFromCache();
    // Hands every object to dispose, oldest first, when dispose is given; then empties the cache.
    void cleanupCache(const Dispose& dispose = {});

    // Oldest first.
    const std::deque<Value>& objects() const { return objects_; }
    // The most objects the cache accepts.
    std::size_t size() const { return size_; }

private:
    std::deque<Value> objects_;
    std::size_t size_;
};

using CachePtr = std::shared_ptr<Cache>;

}  // namespace gv
