/*
 * Checks a bounded first-in, first-out object store, first on its own and then as a set of stores
 * kept per id on an owner table. The owner operations are reached in two ways: as functions that
 * addCaches places on the table, which take the owner as their first argument, and as static calls
 * on GVCache. Both ways work on the same map of caches, so the map has to exist before an
 * operation looks up an id. Nil is the answer of an empty cache, and an AssertionError is the
 * answer of an owner that has no map.
 */
#include "gvkit/GVCache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Cache;
using gv::GVCache;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Takes objects out until the cache answers nil, so the result lists them in the order they leave
// and the cache is empty afterwards.
std::vector<Value> drain(Cache& cache) {
    std::vector<Value> out;
    for (Value v = cache.getObjectFromCache(); !v.isNil(); v = cache.getObjectFromCache()) {
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST(GVCache, BoundedFirstInFirstOutByIdentity) {
    const auto cache = GVCache::newCache(2);
    const TablePtr a = Table::make(), b = Table::make(), c = Table::make();
    EXPECT_TRUE(cache->addObjectToCache(a));
    EXPECT_TRUE(cache->addObjectToCache(b));
    // The two places are taken by a and b, so c is refused and neither of them is pushed out to
    // make room.
    EXPECT_FALSE(cache->addObjectToCache(c));
    EXPECT_TRUE(cache->addObjectToCache(a));  // already there: no second entry
    EXPECT_EQ(cache->objects().size(), 2u);
    EXPECT_FALSE(cache->addObjectToCache(Table::make()));  // an equal but other table is refused

    // Had the second add of a made another entry or moved it to the back, the order here would
    // differ from a, b.
    EXPECT_EQ(drain(*cache), (std::vector<Value>{a, b}));
    EXPECT_TRUE(cache->getObjectFromCache().isNil());
}

TEST(GVCache, CleanupHandsOverOldestFirstThenEmpties) {
    const auto cache = GVCache::newCache(5);
    const TablePtr a = Table::make(), b = Table::make();
    cache->addObjectToCache(a);
    cache->addObjectToCache(b);

    std::vector<Value> disposed;
    // The callback adds to the cache while the cleanup is still running. Each object must still be
    // handed over just once, so what is put back has to wait for a later cleanup; otherwise this
    // call would go on handing over the same two objects.
    cache->cleanupCache([&](const Value& object) {
        disposed.push_back(object);
        cache->addObjectToCache(object);  // a dispose may put things back
    });
    EXPECT_EQ(disposed, (std::vector<Value>{a, b}));
    // These two are the ones the callback put back.
    EXPECT_EQ(cache->objects().size(), 2u);

    // Without dispose the objects are only let go.
    cache->cleanupCache();
    EXPECT_TRUE(cache->objects().empty());
    // size() is the capacity given to newCache, not the number of objects held, so it stays 5
    // while objects() is empty.
    EXPECT_EQ(cache->size(), 5u);
}

TEST(GVCache, OwnerCachesPerId) {
    testing_support::TestApp app;
    // The registry has to know the module before requireAs can find it by name.
    zorvane::registerModules(app.runtime().modules());
    ASSERT_TRUE(platform::requireAs<GVCache>("gvkit.GVCache"));

    const auto owner = Table::make();
    // Places the operations on the owner as callable entries and makes its map of caches. The
    // calls below pass the owner again as the first argument, as a method call would.
    GVCache::addCaches(owner);
    ASSERT_TRUE(GVCache::cachesOf(owner));

    // First use of an id makes a cache of size 10: the eleventh object is refused.
    EXPECT_TRUE(owner->get("getObjectFromCacheId").call({owner, "enemy"}).isNil());
    std::vector<TablePtr> objects;
    for (std::size_t i = 0; i < 11; ++i) objects.push_back(Table::make());
    // Ten adds fill the default capacity. The value returned through the table is compared with
    // Value(true), since the call yields a Value and not a C++ bool.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(owner->get("addObjectToCacheId").call({owner, "enemy", objects[i]}), Value(true));
    }
    EXPECT_EQ(owner->get("addObjectToCacheId").call({owner, "enemy", objects[10]}), Value(false));
    // The refused eleventh object left the order alone, so the first one added still comes out
    // first.
    EXPECT_EQ(owner->get("getObjectFromCacheId").call({owner, "enemy"}), Value(objects[0]));

    // Any value is an id; a new cache under an id replaces the old one and drops its objects.
    const auto kind = Table::make();
    const auto byTable = owner->get("addCacheForId").call({owner, kind, 1}).toObject<Cache>();
    ASSERT_TRUE(byTable);
    EXPECT_EQ(byTable->size(), 1u);
    // The lookup hands back the very cache that was just made; the table serves as a key by its
    // identity.
    EXPECT_EQ(owner->get("getCacheForId").call({owner, kind}).toObject<Cache>(), byTable);
    // At this point the old "enemy" cache still holds nine objects, objects[1] to objects[9], so
    // an empty replacement shows that they were not carried over.
    const auto replaced = GVCache::addCacheForId(owner, "enemy", 3);
    EXPECT_TRUE(replaced->objects().empty());
    EXPECT_EQ(GVCache::getCacheForId(owner, "enemy"), replaced);
}

TEST(GVCache, OwnerCleanups) {
    const auto owner = Table::make();
    GVCache::addCaches(owner);
    std::vector<Value> disposed;
    // Wraps the lambda as a callable Value, the form in which the table functions take a dispose;
    // the object arrives as argument 0.
    const auto dispose = gv::makeProcedure([&](const gv::Args& a) { disposed.push_back(a.at(0)); });

    // Nothing to clean: no cache is made.
    owner->get("cleanupCacheId").call({owner, "none", dispose});
    owner->get("cleanupAllCaches").call({owner, dispose});
    // findCache looks without making anything, so it can show that the cleanup left no cache
    // behind. Asking with getCacheForId would not tell, as a first use creates one.
    EXPECT_FALSE(GVCache::cachesOf(owner)->findCache("none"));
    EXPECT_TRUE(disposed.empty());

    GVCache::addObjectToCacheId(owner, "a", 1);
    GVCache::addObjectToCacheId(owner, "a", 2);
    GVCache::addObjectToCacheId(owner, "b", 3);
    owner->get("cleanupCacheId").call({owner, "a", dispose});
    // Object 3 sits under "b" and must not show up here, because cleanupCacheId touches one id
    // alone.
    EXPECT_EQ(disposed, (std::vector<Value>{1, 2}));

    GVCache::addObjectToCacheId(owner, "a", 4);
    disposed.clear();
    owner->get("cleanupAllCaches").call({owner, dispose});
    // The order in which the ids are cleaned is left open, so the objects are sorted by number
    // before they are compared: 4 from "a" and 3 from "b" become 3, 4.
    std::sort(disposed.begin(), disposed.end(),
              [](const Value& x, const Value& y) { return x.asNumber() < y.asNumber(); });
    EXPECT_EQ(disposed, (std::vector<Value>{3, 4}));
    EXPECT_TRUE(GVCache::getObjectFromCacheId(owner, "a").isNil());
    EXPECT_TRUE(GVCache::getObjectFromCacheId(owner, "b").isNil());
}

TEST(GVCache, OwnerWithoutCaches) {
    // addCacheForId makes the map; the other operations need one.
    const auto owner = Table::make();
    // Pairs a call with the exact text it must raise. The text names the operation, so a check
    // shared by several operations still has to report the one that was called.
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"ERROR : GVCache : getCacheForId - the owner has no caches, call addCaches first",
         [&] { GVCache::getCacheForId(owner, 1); }},
        {"ERROR : GVCache : addObjectToCacheId - the owner has no caches, call addCaches first",
         [&] { GVCache::addObjectToCacheId(owner, 1, 2); }},
        {"ERROR : GVCache : getObjectFromCacheId - the owner has no caches, call addCaches first",
         [&] { GVCache::getObjectFromCacheId(owner, 1); }},
        {"ERROR : GVCache : cleanupCacheId - the owner has no caches, call addCaches first",
         [&] { GVCache::cleanupCacheId(owner, 1); }},
        {"ERROR : GVCache : cleanupAllCaches - the owner has no caches, call addCaches first",
         [&] { GVCache::cleanupAllCaches(owner); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call returns normally. It records a failure without leaving
            // the loop, so the remaining operations are still tried.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The same owner that failed five times now works: this call makes the missing map, and the
    // size left out becomes 10.
    const auto made = GVCache::addCacheForId(owner, 1);
    EXPECT_EQ(made->size(), 10u);
    EXPECT_EQ(GVCache::getCacheForId(owner, 1), made);
}
