/*
 * Keeps one cache per id and routes each operation to it. Adding and fetching go through
 * getCacheForId, which makes the cache on first use; cleaning one id uses findCache and so creates
 * nothing.
 */
#include "gvkit/Caches.hpp"

#include <vector>

namespace gv {

CachePtr Caches::addCacheForId(const Value& id, std::size_t size) {
    auto cache = std::make_shared<Cache>(size);
    // A caller still holding a replaced cache keeps a usable object, but the map no longer reaches
    // it.
    caches_[id] = cache;
    return cache;
}

CachePtr Caches::getCacheForId(const Value& id) {
    if (auto cache = findCache(id)) return cache;
    return addCacheForId(id);
}

bool Caches::addObjectToCacheId(const Value& id, const Value& object) {
    return getCacheForId(id)->addObjectToCache(object);
}

Value Caches::getObjectFromCacheId(const Value& id) {
    return getCacheForId(id)->getObjectFromCache();
}

void Caches::cleanupCacheId(const Value& id, const Cache::Dispose& dispose) {
    if (const auto cache = findCache(id)) cache->cleanupCache(dispose);
}

void Caches::cleanupAllCaches(const Cache::Dispose& dispose) {
    // A dispose may add or replace caches; the caches of this moment are cleaned.
    std::vector<CachePtr> all;
    all.reserve(caches_.size());
    // Copying the shared pointers keeps a cache alive until its turn even if a dispose replaces
    // it.
    for (const auto& [id, cache] : caches_) all.push_back(cache);
    for (const auto& cache : all) cache->cleanupCache(dispose);
}

CachePtr Caches::findCache(const Value& id) const {
    const auto it = caches_.find(id);
    return it == caches_.end() ? nullptr : it->second;
}

}  // namespace gv
