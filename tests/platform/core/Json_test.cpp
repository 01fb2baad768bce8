#include "platform/core/Json.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

using gv::Table;
using gv::Value;

TEST(Json, ListsBecomeArraysOtherTablesObjects) {
    EXPECT_EQ(gv::json::encode(Table::list({1, 2.5, "x"})), R"([1,2.5,"x"])");
    EXPECT_EQ(gv::json::encode(Table::make()), "{}");
    EXPECT_EQ(gv::json::encode(Table::of({{"b", true}, {"a", Table::list({})}})),
              R"({"b":true,"a":{}})");
    auto mixed = Table::list({"a"});
    mixed->set("k", 1);
    EXPECT_EQ(gv::json::encode(mixed), R"({"1":"a","k":1})");
}

TEST(Json, RoundTripKeepsValuesAndOrder) {
    const std::string text = R"({"z":1,"a":[true,false,"s"],"n":{"x":0.5}})";
    auto decoded = gv::json::decode(text);
    ASSERT_TRUE(decoded);
    auto t = decoded->asTable();
    EXPECT_EQ(t->keys()[0], Value("z"));
    EXPECT_EQ(t->table("a")->length(), 3u);
    EXPECT_EQ(t->table("n")->number("x"), 0.5);
    EXPECT_EQ(gv::json::encode(*decoded), text);
}

TEST(Json, MalformedTextIsReportedNotThrown) {
    std::string error;
    EXPECT_FALSE(gv::json::decode("{\"a\":", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(gv::json::decode(""));
}

TEST(Json, FunctionsAndCyclesCannotBeEncoded) {
    auto t = Table::of({{"f", gv::makeFunction([](const gv::Args&) { return Value(); })}});
    EXPECT_THROW(gv::json::encode(t), gv::AssertionError);
    auto cyclic = Table::make();
    cyclic->set("self", cyclic);
    EXPECT_THROW(gv::json::encode(cyclic), gv::AssertionError);
    cyclic->set("self", Value());
}
