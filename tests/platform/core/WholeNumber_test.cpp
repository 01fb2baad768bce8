/*
 * Converts doubles to whole-number types by cutting the fraction and holding the result within the
 * type's range, where a plain cast would be undefined.
 */
#include "platform/core/WholeNumber.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(WholeNumber, NumbersBeyondTheRangeTakeItsBounds) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // 9223372036854775807.0 is rounded to 2^63 as a double, one above the largest int64, so it
    // must be clamped too. NaN has no nearest bound and gives 0.
    const struct {
        double value;
        int asInt;
        std::int64_t asInt64;
    } cases[] = {
        {3.9, 3, 3},
        {-3.9, -3, -3},
        {2147483647.5, 2147483647, 2147483647},
        {1e300, std::numeric_limits<int>::max(), std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<int>::min(), std::numeric_limits<std::int64_t>::min()},
        {9223372036854775807.0, std::numeric_limits<int>::max(),
         std::numeric_limits<std::int64_t>::max()},
        {kInfinity, std::numeric_limits<int>::max(), std::numeric_limits<std::int64_t>::max()},
        {kNaN, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(gv::clampedWhole<int>(c.value), c.asInt);
        EXPECT_EQ(gv::clampedWhole<std::int64_t>(c.value), c.asInt64);
    }
    EXPECT_EQ(gv::clampedWhole<unsigned>(-5.0), 0u);
}
