#pragma once

#include <cstddef>
#include <memory>

#include "gvkit/Caches.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Object pools: bounded first-in, first-out caches (Cache), and caches per id on an owner table.
// The module keeps no state of its own. The owner forms below work on the Caches object in the
// owner's field `caches`; the operations that find none there (all but addCacheForId, which
// makes one) are a caller's error.
class GVCache : public Module {
public:
    static CachePtr newCache(std::size_t size);

    // Puts a new, empty Caches in the owner's field `caches` and the six operations as function
    // fields called with the owner first: addCacheForId(owner, id, size), getCacheForId(owner,
    // id), addObjectToCacheId(owner, id, object), getObjectFromCacheId(owner, id),
    // cleanupCacheId(owner, id, dispose) and cleanupAllCaches(owner, dispose).
    static void addCaches(const TablePtr& owner);

    static CachePtr addCacheForId(const TablePtr& owner, const Value& id,
                                  std::size_t size = Caches::kDefaultSize);
    static CachePtr getCacheForId(const TablePtr& owner, const Value& id);
    static bool addObjectToCacheId(const TablePtr& owner, const Value& id, const Value& object);
    static Value getObjectFromCacheId(const TablePtr& owner, const Value& id);
    static void cleanupCacheId(const TablePtr& owner, const Value& id,
                               const Cache::Dispose& dispose = {});
    static void cleanupAllCaches(const TablePtr& owner, const Cache::Dispose& dispose = {});

    // The owner's Caches, empty when it has none.
    static std::shared_ptr<Caches> cachesOf(const TablePtr& owner);
};

}  // namespace gv
