#include "gvkit/Cache.hpp"

#include <algorithm>
#include <utility>

namespace gv {

bool Cache::addObjectToCache(const Value& object) {
    if (std::find(objects_.begin(), objects_.end(), object) != objects_.end()) return true;
    if (objects_.size() >= size_) return false;
    objects_.push_back(object);
    return true;
}

Value Cache::getObjectFromCache() {
    if (objects_.empty()) return Value();
    Value oldest = std::move(objects_.front());
    objects_.pop_front();
    return oldest;
}

void Cache::cleanupCache(const Dispose& dispose) {
    // Taken out first, so a dispose that adds to the cache does not disturb the walk.
    const std::deque<Value> cached = std::exchange(objects_, {});
    if (!dispose) return;
    for (const Value& object : cached) dispose(object);
}

}  // namespace gv
