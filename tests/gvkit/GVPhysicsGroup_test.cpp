/*
 * A position written to a physics group moves its children by the difference, while the group's
 * own transform stays at zero. The first test runs a table of ways to write a position, each
 * against a fresh app and group, and checks the children after two writes in a row. The second
 * test follows a child whose reference point was changed and a child added after the group had
 * already moved.
 */
#include "gvkit/GVPhysicsGroup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "gvkit/GVTransitionImproved.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/tween/TweenService.hpp"
#include "support/TestApp.hpp"

using gv::PhysicsGroup;
using gv::Value;
using testing_support::TestApp;

namespace {

// Every road by which a position reaches a display object, each writing x (and y where it
// can) to the given values.
struct Road {
    const char* what;
    // The app is passed along because the two tween entries must advance its time before the
    // values arrive; the others ignore it.
    std::function<void(TestApp&, PhysicsGroup&, double x, double y)> write;
};

const Road kRoads[] = {
    {"setX and setY",
     [](TestApp&, PhysicsGroup& g, double x, double y) {
         g.setX(x);
         g.setY(y);
     }},
    {"setPosition", [](TestApp&, PhysicsGroup& g, double x, double y) { g.setPosition(x, y); }},
    {"properties",
     [](TestApp&, PhysicsGroup& g, double x, double y) {
         g.set("x", x);
         g.set("y", y);
     }},
    {"move-by",
     [](TestApp&, PhysicsGroup& g, double x, double y) { g.translate(x - g.x(), y - g.y()); }},
    {"the engine's tween",
     [](TestApp& app, PhysicsGroup& g, double x, double y) {
         platform::TweenParams params;
         params.properties = {{"x", x}, {"y", y}};
         params.time = 100;
         app.runtime().service<platform::TweenService>().to(
             std::static_pointer_cast<PhysicsGroup>(g.shared_from_this()), params);
         // Advancing by 300 outlasts the tween's time of 100, so the end values are in place when
         // the caller checks them.
         app.advance(300);
     }},
    {"the library's tween",
     [](TestApp& app, PhysicsGroup& g, double x, double y) {
         gv::TweenParams params;
         params.x = x;
         params.y = y;
         params.time = 100;
         platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")
             ->to(std::static_pointer_cast<PhysicsGroup>(g.shared_from_this()), params);
         app.advance(300);
     }},
};

}  // namespace

TEST(GVPhysicsGroup, EveryWriteOfItsPositionShiftsItsChildrenInstead) {
    for (const auto& road : kRoads) {
        SCOPED_TRACE(road.what);
        TestApp app;
        const auto group =
            platform::requireAs<gv::GVPhysicsGroup>("gvkit.GVPhysicsGroup")->newGroup();
        EXPECT_EQ(group->x(), 0);
        EXPECT_EQ(group->get("x"), Value(0));
        const auto a = platform::display::newRect(group, 0, 0, 10, 10);
        const auto b = platform::display::newRect(group, 0, 0, 10, 10);
        a->setPosition(5, 50);
        b->setPosition(20, 60);

        // From a group at 0 the whole value is the shift: 5 + 10 = 15, 20 + 10 = 30 and 50 + 3 =
        // 53.
        road.write(app, *group, 10, 3);
        EXPECT_DOUBLE_EQ(a->x(), 15);
        EXPECT_DOUBLE_EQ(b->x(), 30);
        EXPECT_DOUBLE_EQ(a->y(), 53);
        // A second write shifts by the difference from the first: 4 - 10 = -6 takes 15 to 9 and 30
        // to 24, while the unchanged y of 3 leaves b at 63.
        road.write(app, *group, 4, 3);
        EXPECT_DOUBLE_EQ(a->x(), 9);
        EXPECT_DOUBLE_EQ(b->x(), 24);
        EXPECT_DOUBLE_EQ(b->y(), 63);
        // The group reads the last values written; its own place never changes.
        EXPECT_DOUBLE_EQ(group->x(), 4);
        EXPECT_EQ(group->get("x"), Value(4));
        EXPECT_EQ(group->get("__gvphysicsgroup_y"), Value(3));
        EXPECT_EQ(group->localTransform().tx, 0);
        EXPECT_EQ(group->localTransform().ty, 0);
    }
}

TEST(GVPhysicsGroup, ChildrenMoveAboutTheirCentresAndLateOnesOnlyByLaterChanges) {
    TestApp app;
    const auto group = gv::GVPhysicsGroup::newGroup();
    const auto early = platform::display::newRect(group, 0, 0, 20, 20);
    early->setReferencePoint(platform::ReferencePoint::TopLeft);  // at (0, 0), centre (10, 10)
    group->setX(100);
    // The reference point went back to the centre before the shift.
    EXPECT_DOUBLE_EQ(early->x(), 110);
    EXPECT_DOUBLE_EQ(early->contentBounds().xMin, 100);

    const auto late = platform::display::newRect(group, 0, 0, 20, 20);  // centre (10, 10)
    EXPECT_DOUBLE_EQ(late->x(), 10);
    // The shift is 130 - 100 = 30 for both children, so the late one goes from 10 to 40 and never
    // receives the first 100.
    group->setX(130);
    EXPECT_DOUBLE_EQ(late->x(), 40);
    EXPECT_DOUBLE_EQ(early->x(), 140);
}
