/*
 * Pins down a container that is list and map at once. The list part covers keys 1 to n without a
 * gap and is what length counts, while size counts every entry. Storing nil removes a key, which
 * can shorten the list without touching later keys.
 */
#include "platform/core/Table.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

using gv::Table;
using gv::Value;

TEST(Table, ListPartGrowsAndAbsorbsFollowingKeys) {
    auto t = Table::make();
    // 3 and 2 wait as ordinary keys until 1 arrives; then all three join the list.
    t->set(3, "c");
    t->set(2, "b");
    EXPECT_EQ(t->length(), 0u);
    t->set(1, "a");
    EXPECT_EQ(t->length(), 3u);
    EXPECT_EQ(t->get(3), Value("c"));
}

TEST(Table, StoringNilInsideTheListShortensIt) {
    auto t = Table::list({1, 2, 3, 4});
    t->set(2, Value());
    EXPECT_EQ(t->length(), 1u);
    EXPECT_EQ(t->get(3), Value(3));
    EXPECT_EQ(t->size(), 3u);
    // Filling the gap joins the remaining 3 and 4 again, so the length jumps from 1 to 4.
    t->set(2, 9);
    EXPECT_EQ(t->length(), 4u);
}

TEST(Table, NumbersAndStringsAreDistinctKeys) {
    auto t = Table::make();
    t->set(1, "number");
    t->set("1", "string");
    EXPECT_EQ(t->get(1), Value("number"));
    EXPECT_EQ(t->get("1"), Value("string"));
    EXPECT_EQ(t->size(), 2u);
}

TEST(Table, IterationIsListThenInsertionOrder) {
    auto t = Table::make();
    t->set("z", 1);
    t->set("a", 2);
    t->append("first");
    t->set("m", 3);
    // Removing a gives up its place, so setting it again puts it after m.
    t->set("a", Value());
    t->set("a", 4);
    std::vector<Value> keys = t->keys();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], Value(1));
    EXPECT_EQ(keys[1], Value("z"));
    EXPECT_EQ(keys[2], Value("m"));
    EXPECT_EQ(keys[3], Value("a"));
}

TEST(Table, TablesFunctionsAndObjectsAreKeysByIdentity) {
    auto t = Table::make();
    auto k1 = Table::make();
    auto k2 = Table::make();
    auto f = gv::makeFunction([](const gv::Args&) { return Value(); });
    t->set(k1, 1);
    t->set(k2, 2);
    t->set(f, 3);
    EXPECT_EQ(t->get(k1), Value(1));
    EXPECT_EQ(t->get(k2), Value(2));
    EXPECT_EQ(t->get(f), Value(3));
}

TEST(Table, InsertAndRemoveShiftTheList) {
    auto t = Table::list({"a", "c"});
    t->insertAt(2, "b");
    // With three entries, 4 is one past the end and appends; 9 below would leave a gap and is
    // refused.
    t->insertAt(4, "d");
    EXPECT_EQ(t->length(), 4u);
    EXPECT_EQ(t->get(2), Value("b"));
    EXPECT_EQ(t->removeAt(1), Value("a"));
    EXPECT_EQ(t->get(1), Value("b"));
    EXPECT_EQ(t->length(), 3u);
    EXPECT_THROW(t->insertAt(9, "x"), gv::AssertionError);
}

TEST(Table, ManyRemovalsKeepLookupsRight) {
    auto t = Table::make();
    for (int i = 0; i < 100; ++i) t->set("k" + std::to_string(i), i);
    // The removals run from the front, so a stale position would show in k95 or in the first key.
    for (int i = 0; i < 90; ++i) t->set("k" + std::to_string(i), Value());
    EXPECT_EQ(t->size(), 10u);
    EXPECT_EQ(t->get("k95"), Value(95));
    EXPECT_EQ(t->keys().front(), Value("k90"));
}

TEST(Table, NilAndNaNKeysAreRefused) {
    auto t = Table::make();
    EXPECT_THROW(t->set(Value(), 1), gv::AssertionError);
    EXPECT_THROW(t->set(std::nan(""), 1), gv::AssertionError);
    // Reading with a nil key is allowed and finds nothing.
    EXPECT_TRUE(t->get(Value()).isNil());
}
