/*
 * Binds per-id object pools to an owner table. The owner forms look up the Caches object in the
 * owner's field `caches` and hand it the work; addCacheForId makes that object when there is none,
 * while the others go through existingCaches, which fails under the name of the calling operation.
 * addCaches offers the same static methods to callers that hold only Values, converting sizes and
 * dispose functions before it forwards them.
 */
#include "gvkit/GVCache.hpp"

#include <algorithm>
#include <string_view>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVCache";

// A null owner fails the same check as an owner without caches, since cachesOf gives null for
// both. The reference outlives the local shared pointer because the owner's field still holds the
// Caches, so use it within the call and don't store it.
Caches& existingCaches(const TablePtr& owner, std::string_view operation) {
    const auto caches = GVCache::cachesOf(owner);
    check(caches != nullptr, kModule, operation, "the owner has no caches, call addCaches first");
    return *caches;
}

// A size given as a value: the default when absent, never below 0.
std::size_t sizeArg(const Value& size) {
    const auto n = size.toNumber();
    if (!n) return Caches::kDefaultSize;
    // Clamped before the cast, because converting a negative double to an unsigned type is
    // undefined. Fractions are cut: 2.7 gives 2 and -3 gives 0.
    return static_cast<std::size_t>(std::max(0.0, *n));
}

// Anything but a function gives an empty Dispose, the same as leaving the argument out in the C++
// forms.
Cache::Dispose disposeArg(const Value& dispose) {
    if (!dispose.isFunction()) return {};
    return [dispose](const Value& object) { dispose.call({object}); };
}

}  // namespace

CachePtr GVCache::newCache(std::size_t size) {
    return std::make_shared<Cache>(size);
}

std::shared_ptr<Caches> GVCache::cachesOf(const TablePtr& owner) {
    return owner ? owner->get("caches").toObject<Caches>() : nullptr;
}

void GVCache::addCaches(const TablePtr& owner) {
    check(owner != nullptr, kModule, "addCaches", "an owner table is required");
    // A repeated call puts an empty Caches over the earlier one; nothing here runs a dispose
    // function on the objects that one held.
    owner->set("caches", Value(std::make_shared<Caches>()));
    // Capturing the owner by reference is enough, as this helper is used only during the call. The
    // stored bodies capture nothing and take the owner from their first argument, so the table
    // holds no reference to itself.
    auto method = [&owner](const char* name, Function::Body body) {
        owner->set(name, makeFunction(std::move(body)));
    };
    method("addCacheForId", [](const Args& a) {
        return Value(addCacheForId(arg(a, 0).toTable(), arg(a, 1), sizeArg(arg(a, 2))));
    });
    method("getCacheForId",
           [](const Args& a) { return Value(getCacheForId(arg(a, 0).toTable(), arg(a, 1))); });
    method("addObjectToCacheId", [](const Args& a) {
        return Value(addObjectToCacheId(arg(a, 0).toTable(), arg(a, 1), arg(a, 2)));
    });
    method("getObjectFromCacheId",
           [](const Args& a) { return getObjectFromCacheId(arg(a, 0).toTable(), arg(a, 1)); });
    method("cleanupCacheId", [](const Args& a) {
        cleanupCacheId(arg(a, 0).toTable(), arg(a, 1), disposeArg(arg(a, 2)));
        return Value();
    });
    method("cleanupAllCaches", [](const Args& a) {
        cleanupAllCaches(arg(a, 0).toTable(), disposeArg(arg(a, 1)));
        return Value();
    });
}

CachePtr GVCache::addCacheForId(const TablePtr& owner, const Value& id, std::size_t size) {
    check(owner != nullptr, kModule, "addCacheForId", "an owner table is required");
    auto caches = cachesOf(owner);
    if (!caches) {
        caches = std::make_shared<Caches>();
        owner->set("caches", Value(caches));
    }
    return caches->addCacheForId(id, size);
}

CachePtr GVCache::getCacheForId(const TablePtr& owner, const Value& id) {
    return existingCaches(owner, "getCacheForId").getCacheForId(id);
}

bool GVCache::addObjectToCacheId(const TablePtr& owner, const Value& id, const Value& object) {
    return existingCaches(owner, "addObjectToCacheId").addObjectToCacheId(id, object);
}

Value GVCache::getObjectFromCacheId(const TablePtr& owner, const Value& id) {
    return existingCaches(owner, "getObjectFromCacheId").getObjectFromCacheId(id);
}

void GVCache::cleanupCacheId(const TablePtr& owner, const Value& id,
                             const Cache::Dispose& dispose) {
    existingCaches(owner, "cleanupCacheId").cleanupCacheId(id, dispose);
}

void GVCache::cleanupAllCaches(const TablePtr& owner, const Cache::Dispose& dispose) {
    existingCaches(owner, "cleanupAllCaches").cleanupAllCaches(dispose);
}

}  // namespace gv
