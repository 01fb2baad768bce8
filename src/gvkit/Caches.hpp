#pragma once

#include <cstddef>
#include <unordered_map>

#include "gvkit/Cache.hpp"

namespace gv {

// The caches of one owner, one per id (any value; in practice one per kind of object). A class
// that pools objects keeps one as a member; GVCache::addCaches puts one on a table.
class Caches : public Object {
public:
    static constexpr std::size_t kDefaultSize = 10;

    // A new cache under the id; a cache that was there is replaced, its objects dropped without
    // dispose.
    CachePtr addCacheForId(const Value& id, std::size_t size = kDefaultSize);
    // The cache under the id, made with the default size when there is none.
    CachePtr getCacheForId(const Value& id);
    bool addObjectToCacheId(const Value& id, const Value& object);
    // The first call for an id makes its empty cache and returns nil.
    Value getObjectFromCacheId(const Value& id);
    // Cleans the cache under the id; makes none when there is none.
    void cleanupCacheId(const Value& id, const Cache::Dispose& dispose = {});
    // Cleans every cache, in no particular order of ids.
    void cleanupAllCaches(const Cache::Dispose& dispose = {});

    // The cache under the id, empty when there is none.
    CachePtr findCache(const Value& id) const;

private:
    std::unordered_map<Value, CachePtr, ValueHash> caches_;
};

}  // namespace gv
