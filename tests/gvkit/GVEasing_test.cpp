/*
 * Checks the easing equations by name: known values inside a run, exact or near-exact ends, which
 * curves overshoot, and how names are reversed or replaced when unknown. An equation takes the
 * elapsed time, the start value, the change and the duration, in that order. The helper eased()
 * turns a share of the run into these arguments, so most tests use one common run, and loops over
 * names() extend the general rules to each equation.
 */
#include "gvkit/GVEasing.hpp"

#include <gtest/gtest.h>

#include <string>

using gv::GVEasing;

namespace {

// A run from 10 to 30 over 2 ms: the equations depend on t / d only, scaled by the change.
constexpr double kStart = 10;
constexpr double kChange = 20;
constexpr double kDuration = 2;

// Share 0.5 of inQuad calls the equation with (1, 10, 20, 2) and gives 10 + 20 * 0.25 = 15. The
// name must be a known one, since the result of equation() is called without a null test.
double eased(std::string_view name, double share) {
    return GVEasing::equation(name)(share * kDuration, kStart, kChange, kDuration);
}

}  // namespace

TEST(GVEasing, ValuesInsideTheRun) {
    struct Case {
        const char* name;
        double share;  // t / d
        double unit;   // the value for a run from 0 to 1
    };
    // The inOut curves are two half-size copies, so inOutQuad at 0.25 is half of inQuad at 0.5:
    // 0.25 / 2 = 0.125. The bounce points 0.2, 0.5, 0.8 and 0.95 fall in the four different arcs
    // of the curve.
    const Case cases[] = {
        {"linear", 0.25, 0.25},
        {"inQuad", 0.5, 0.25},
        {"outQuad", 0.5, 0.75},
        {"inOutQuad", 0.5, 0.5},
        {"inOutQuad", 0.25, 0.125},
        {"inCubic", 0.5, 0.125},
        {"outCubic", 0.5, 0.875},
        {"inOutCubic", 0.25, 0.0625},
        {"inOutCubic", 0.75, 0.9375},
        {"inQuart", 0.5, 0.0625},
        {"outQuart", 0.5, 0.9375},
        {"inOutQuart", 0.25, 0.03125},
        {"inOutQuart", 0.75, 0.96875},
        {"inQuint", 0.5, 0.03125},
        {"outQuint", 0.5, 0.96875},
        {"inOutQuint", 0.25, 0.015625},
        {"inOutQuint", 0.75, 0.984375},
        {"inExpo", 0.5, 0.03125},
        {"outExpo", 0.5, 0.96875},
        {"inOutExpo", 0.25, 0.015625},
        {"inOutExpo", 0.75, 0.984375},
        {"inSine", 0.5, 0.292893218813452},
        {"outSine", 0.5, 0.707106781186547},
        {"inOutSine", 0.25, 0.146446609406726},
        {"inCirc", 0.5, 0.133974596215561},
        {"outCirc", 0.5, 0.866025403784439},
        {"inOutCirc", 0.25, 0.0669872981077807},
        {"inOutCirc", 0.75, 0.933012701892219},
        {"inElastic", 0.3, -0.00390625},
        {"outElastic", 0.3, 0.875},
        {"inOutElastic", 0.3, 0.0239388888474681},
        {"inOutElastic", 0.8, 1.00390625},
        {"inBack", 0.5, -0.0876975},
        {"outBack", 0.5, 1.0876975},
        {"inOutBack", 0.25, -0.09968184375},
        {"inOutBack", 0.75, 1.09968184375},
        {"outBounce", 0.2, 0.3025},
        {"outBounce", 0.5, 0.765625},
        {"outBounce", 0.8, 0.94},
        {"outBounce", 0.95, 0.98453125},
        {"inBounce", 0.5, 0.234375},
        {"inOutBounce", 0.25, 0.1171875},
        {"inOutBounce", 0.75, 0.8828125},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(eased(c.name, c.share), kStart + kChange * c.unit, 1e-9)
            << c.name << " at " << c.share;
    }
}

TEST(GVEasing, EveryEquationStartsAtTheStartAndEndsAtTheEnd) {
    const auto names = GVEasing::names();
    // Linear plus ten families with an in, an out and an inOut form each: 1 + 3 * 10 = 31. A new
    // equation has to raise this number.
    ASSERT_EQ(names.size(), 31u);
    for (const auto name : names) {
        EXPECT_NEAR(eased(name, 0), kStart, 1e-12) << name;
        EXPECT_NEAR(eased(name, 1), kStart + kChange, 1e-12) << name;
    }
    // These are exact at their ends by construction.
    for (const char* name : {"inExpo", "inOutExpo", "inElastic", "outElastic", "inOutElastic"}) {
        // EXPECT_EQ without a tolerance: an animation using these must not begin with a tiny jump.
        EXPECT_EQ(eased(name, 0), kStart) << name;
    }
    for (const char* name : {"outExpo", "inOutExpo", "inElastic", "outElastic", "inOutElastic"}) {
        EXPECT_EQ(eased(name, 1), kStart + kChange) << name;
    }
}

TEST(GVEasing, OnlyBackAndElasticLeaveTheRange) {
    for (const auto name : GVEasing::names()) {
        const std::string n(name);
        // Found by name, so a new family that overshoots has to be added here.
        const bool overshoots =
            n.find("Back") != std::string::npos || n.find("Elastic") != std::string::npos;
        bool left = false;
        // Samples 1 to 99 percent; the ends have their own test. The small margin below keeps
        // rounding from counting as leaving the range.
        for (int i = 1; i < 100; ++i) {
            const double v = eased(name, i / 100.0);
            left = left || v < kStart - 1e-12 || v > kStart + kChange + 1e-12;
        }
        EXPECT_EQ(left, overshoots) << name;
    }
}

TEST(GVEasing, ElasticWithoutChangeStaysAtTheStart) {
    for (const char* name : {"inElastic", "outElastic", "inOutElastic"}) {
        for (double t : {0.0, 0.3, 1.1, 1.9, 2.0}) {
            // A change of 0 is the delicate input for a curve whose amplitude relates to the
            // change. Exact comparison also fails on NaN, which equals nothing.
            EXPECT_EQ(GVEasing::equation(name)(t, 7, 0, 2), 7) << name << " at " << t;
        }
    }
}

TEST(GVEasing, ReverseNames) {
    EXPECT_EQ(GVEasing::reverse("linear"), "linear");
    EXPECT_EQ(GVEasing::reverse("inQuad"), "outQuad");
    EXPECT_EQ(GVEasing::reverse("outBounce"), "inBounce");
    EXPECT_EQ(GVEasing::reverse("inOutSine"), "inOutSine");
    EXPECT_FALSE(GVEasing::reverse("wobble"));
    for (const auto name : GVEasing::names()) {
        // Reversing twice must lead back to the same name, so no two names may share a reverse.
        EXPECT_EQ(GVEasing::reverse(*GVEasing::reverse(name)), name);
        // A backward run eased by the reverse retraces the forward run's path.
        for (double share : {0.1, 0.4, 0.7}) {
            const double forward = eased(name, share);
            // The backward run starts at 30 with change -20. For inQuad at share 0.4 the forward
            // value is 10 + 20 * 0.16 = 13.2, and outQuad at 0.6 gives 30 - 20 * 0.84 = 13.2.
            const double backward = GVEasing::equation(*GVEasing::reverse(name))(
                (1 - share) * kDuration, kStart + kChange, -kChange, kDuration);
            EXPECT_NEAR(backward, forward, 1e-9) << name << " at " << share;
        }
    }
}

TEST(GVEasing, UnknownNamesGiveLinearFunctions) {
    // equation() reports an unknown name with null, whereas function() always gives something
    // callable: the linear result for "wobble" is 10 * 1 / 4 = 2.5.
    EXPECT_EQ(GVEasing::equation("wobble"), nullptr);
    EXPECT_EQ(GVEasing::function("wobble")(1, 0, 10, 4), 2.5);
    // A known name is not replaced: 16 * (1 / 4) squared is 1, where linear would give 4.
    EXPECT_EQ(GVEasing::function("inQuad")(1, 0, 16, 4), 1);
}
