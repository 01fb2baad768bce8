/*
 * Converts tables to JSON text and back, checking the rules where the two models differ. Tables
 * have no separate array type, keep key order and cannot hold null, so the tests cover how each
 * side is mapped. Refused text makes decode return nothing and fill an optional error string,
 * whereas a table that cannot be written makes encode throw. Both directions share the depth limit
 * kMaxDepth.
 */
#include "platform/core/Json.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

using gv::Table;
using gv::Value;

TEST(Json, ListsBecomeArraysOtherTablesObjects) {
    EXPECT_EQ(gv::json::encode(Table::list({1, 2.5, "x"})), R"([1,2.5,"x"])");
    EXPECT_EQ(gv::json::encode(Table::make()), "{}");
    // An empty list has nothing to tell it from an empty object, so it too is written as {}.
    EXPECT_EQ(gv::json::encode(Table::of({{"b", true}, {"a", Table::list({})}})),
              R"({"b":true,"a":{}})");
    auto mixed = Table::list({"a"});
    // One named key turns the whole table into an object, and the list index 1 becomes the text
    // key "1".
    mixed->set("k", 1);
    EXPECT_EQ(gv::json::encode(mixed), R"({"1":"a","k":1})");
}

TEST(Json, RoundTripKeepsValuesAndOrder) {
    const std::string text = R"({"z":1,"a":[true,false,"s"],"n":{"x":0.5}})";
    auto decoded = gv::json::decode(text);
    ASSERT_TRUE(decoded);
    auto t = decoded->asTable();
    // The first key is z, not a, so order of appearance wins over sorting.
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
    // Breaks the reference cycle; otherwise the table would own itself and never be freed.
    cyclic->set("self", Value());
}

namespace {

// `depth` arrays inside each other around a 1: "[[1]]" is depth 2.
std::string nestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "1" +
           std::string(static_cast<std::size_t>(depth), ']');
}

gv::TablePtr nestedTables(int depth) {
    auto table = Table::list({1});
    // Starts at 1 because the innermost list already counts as a level: depth 3 wraps it twice.
    for (int level = 1; level < depth; ++level) table = Table::list({table});
    return table;
}

}  // namespace

TEST(Json, DecodingAndEncodingShareOneDepthLimit) {
    struct Case {
        const char* what;
        int depth;
        bool accepted;
    };
    // The far case, 100000 brackets each side, would overrun the call stack if parsing recursed
    // without a limit.
    const Case cases[] = {{"at the limit", gv::json::kMaxDepth, true},
                          {"one beyond", gv::json::kMaxDepth + 1, false},
                          {"far beyond (a 200 KB file)", 100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto decoded = gv::json::decode(nestedArrays(c.depth), &error);
        EXPECT_EQ(decoded.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_NE(error.find("nested deeper than 200 levels"), std::string::npos) << error;
            // Nothing was decoded, so the check below must not dereference the result.
            continue;
        }
        // What decodes can be written back as it was.
        EXPECT_EQ(gv::json::encode(*decoded), nestedArrays(c.depth));
    }
    EXPECT_NO_THROW(gv::json::encode(nestedTables(gv::json::kMaxDepth)));
    EXPECT_THROW(gv::json::encode(nestedTables(gv::json::kMaxDepth + 1)), gv::AssertionError);
}

TEST(Json, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    // EF BF BD is U+FFFD, the replacement character.
    const struct {
        const char* what;
        std::string text;
        std::string written;
    } cases[] = {
        {"a stray continuation byte", "a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"a cut sequence at the end", "caf\xC3", "\"caf\xEF\xBF\xBD\""},
        {"valid text stays", "caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string written;
        ASSERT_NO_THROW(written = gv::json::encode(Table::list({c.text})));
        EXPECT_EQ(written, "[" + c.written + "]");
        EXPECT_TRUE(gv::json::decode(written));
    }
}

TEST(Json, NullsAreAbsentAndNumbersOutOfRangeAreMalformed) {
    const auto decoded = gv::json::decode(R"({"a":null,"b":[1,null,3],"c":1e300})");
    ASSERT_TRUE(decoded);
    const auto t = decoded->asTable();
    EXPECT_FALSE(t->has("a"));
    // The null leaves a hole at 2: the value 3 keeps its index, but the length stops at 1.
    EXPECT_EQ(t->table("b")->length(), 1u);
    EXPECT_EQ(t->table("b")->get(3), Value(3));
    EXPECT_EQ(t->number("c"), 1e300);
    EXPECT_EQ(gv::json::decode("[1]")->asTable()->at(1), Value(1));
    EXPECT_EQ(gv::json::decode("\"top\""), Value("top"));
    std::string error;
    // 1e999 overflows a double and is refused, whereas 1e300 above still fits.
    EXPECT_FALSE(gv::json::decode(R"({"a":1e999})", &error));
    EXPECT_FALSE(error.empty());
}
