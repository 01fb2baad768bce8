/*
 * Exercises the value type that holds nil, booleans, numbers, text, tables or functions: its
 * printing, truth, equality, calling and weak holding. Tables compare by identity and plain values
 * by content, and that split also decides what a weak value lets go.
 */
#include "platform/core/Value.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

using gv::Value;

TEST(Value, NumbersPrintLikeTheLibrary) {
    struct Case {
        double n;
        const char* text;
    };
    // Fourteen significant digits are printed: 0.1 + 0.2 loses its trailing error and gives 0.3,
    // while 123456789012345 has fifteen and turns to exponent form.
    const Case cases[] = {{3, "3"},           {3.5, "3.5"},
                          {-0.25, "-0.25"},   {1e15, "1e+15"},
                          {0.1 + 0.2, "0.3"}, {123456789012345.0, "1.2345678901234e+14"}};
    for (const auto& c : cases) EXPECT_EQ(Value(c.n).describe(), c.text) << c.n;
}

TEST(Value, TruthinessOnlyNilAndFalseAreFalse) {
    EXPECT_FALSE(Value().truthy());
    EXPECT_FALSE(Value(false).truthy());
    EXPECT_TRUE(Value(0).truthy());
    EXPECT_TRUE(Value("").truthy());
    EXPECT_TRUE(Value(gv::Table::make()).truthy());
}

TEST(Value, ReferencesCompareByIdentityOthersByValue) {
    auto a = gv::Table::make();
    auto b = gv::Table::make();
    EXPECT_EQ(Value(a), Value(a));
    EXPECT_NE(Value(a), Value(b));
    EXPECT_EQ(Value("x"), Value(std::string("x")));
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    // A null table pointer becomes nil, not an empty reference.
    EXPECT_TRUE(Value(gv::TablePtr()).isNil());
}

TEST(Value, WeakValueLetsReferencesGoAndKeepsPlainValues) {
    auto t = gv::Table::make();
    gv::WeakValue weakTable{Value(t)};
    gv::WeakValue weakText{Value("kept")};
    EXPECT_EQ(weakTable.lock(), Value(t));
    // The temporaries made above are gone by now, so this drops the last reference.
    t.reset();
    EXPECT_TRUE(weakTable.expired());
    EXPECT_TRUE(weakTable.lock().isNil());
    EXPECT_FALSE(weakText.expired());
    EXPECT_EQ(weakText.lock(), Value("kept"));
}

TEST(Value, CallingANonFunctionIsAnAssertion) {
    EXPECT_THROW(Value(3).call(), std::runtime_error);
    auto f = gv::makeFunction(
        [](const gv::Args& args) { return Value(gv::arg(args, 0).asNumber() * 2); });
    EXPECT_EQ(Value(f).call({21}), Value(42));
}
