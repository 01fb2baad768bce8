/*
 * Exercises display objects as a tree: geometry, grouping, removal, events and access by property
 * name. Content coordinates come from applying each parent's scale, rotation and position in turn,
 * with y running downwards, so expected numbers can be worked out by hand. Groups own their
 * children, which is why the removal test holds weak pointers. A TestApp exists before the first
 * object is made, and a rectangle made without a parent lands on the stage.
 */
#include "platform/display/DisplayObject.hpp"

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

// The tolerance absorbs the rounding that rotations bring in.
void expectBounds(const Bounds& b, double xMin, double yMin, double xMax, double yMax) {
    EXPECT_NEAR(b.xMin, xMin, 1e-9);
    EXPECT_NEAR(b.yMin, yMin, 1e-9);
    EXPECT_NEAR(b.xMax, xMax, 1e-9);
    EXPECT_NEAR(b.yMax, yMax, 1e-9);
}

}  // namespace

TEST(DisplayObject, ReferencePointKeepsTheObjectInPlaceAndReexpressesItsPosition) {
    struct Case {
        ReferencePoint point;
        double x, y;
    };
    // A 40 x 20 rectangle centred at (100, 50).
    const Case cases[] = {
        {ReferencePoint::TopLeft, 80, 40},      {ReferencePoint::TopCenter, 100, 40},
        {ReferencePoint::TopRight, 120, 40},    {ReferencePoint::CenterLeft, 80, 50},
        {ReferencePoint::Center, 100, 50},      {ReferencePoint::CenterRight, 120, 50},
        {ReferencePoint::BottomLeft, 80, 60},   {ReferencePoint::BottomCenter, 100, 60},
        {ReferencePoint::BottomRight, 120, 60},
    };
    TestApp app;
    for (const auto& c : cases) {
        // A new rectangle for each case, so no earlier point affects it; the top-left (80, 40)
        // plus half of 40 x 20 gives the centre (100, 50).
        auto rect = display::newRect(nullptr, 80, 40, 40, 20);
        rect->setReferencePoint(c.point);
        EXPECT_NEAR(rect->x(), c.x, 1e-9);
        EXPECT_NEAR(rect->y(), c.y, 1e-9);
        expectBounds(rect->contentBounds(), 80, 40, 120, 60);
    }
}

TEST(DisplayObject, ScaleAndRotationTurnAboutTheReferencePoint) {
    TestApp app;
    auto rect = display::newRect(nullptr, 0, 0, 40, 20);
    rect->setReferencePoint(ReferencePoint::TopLeft);
    rect->setScale(2, 1);
    expectBounds(rect->contentBounds(), 0, 0, 80, 20);
    rect->setRotation(90);  // clockwise: the width now runs downwards from the corner
    // A clockwise quarter turn maps (x, y) to (-y, x): the 80 x 20 area from the corner becomes x
    // -20 to 0 and y 0 to 80.
    expectBounds(rect->contentBounds(), -20, 0, 0, 80);
    // Local points are measured from the rectangle's centre, even with the reference point at a
    // corner. From that corner this one lies at (40, 0), scaled to (80, 0) and turned to (0, 80).
    const Point far = rect->localToContent({20, -10});  // the top-right corner of the own frame
    EXPECT_NEAR(far.x, 0, 1e-9);
    EXPECT_NEAR(far.y, 80, 1e-9);
    const auto back = rect->contentToLocal(far);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 20, 1e-9);
    EXPECT_NEAR(back->y, -10, 1e-9);
}

TEST(DisplayObject, AnchorOfAShapeFollowsItsSizeWhileAGroupKeepsItsPoint) {
    TestApp app;
    auto text = display::newRect(nullptr, 10, 10, 20, 10);
    text->setReferencePoint(ReferencePoint::CenterLeft);
    // Left edge 10 plus 60 gives 70; anchored at the centre it would run from -10 to 50.
    text->setWidth(60);  // grows to the right from the same left edge
    expectBounds(text->contentBounds(), 10, 10, 70, 20);

    auto group = display::newGroup();
    display::newRect(group, 0, 0, 20, 20);
    group->setReferencePoint(ReferencePoint::TopRight);
    // At this moment the top right is (20, 0) in group coordinates, so the group's origin goes to
    // x = 80. That point stays fixed: content up to 40 later reaches 120 instead of shifting the
    // group left.
    group->setPosition(100, 0);
    display::newRect(group, 20, 0, 20, 20);  // content added later does not move the group
    expectBounds(group->contentBounds(), 80, 0, 120, 20);
}

TEST(DisplayObject, NestedGroupsComposeTheirTransforms) {
    TestApp app;
    auto outer = display::newGroup();
    outer->setPosition(100, 100);
    outer->setScale(2, 2);
    auto inner = display::newGroup(outer);
    inner->setPosition(10, 0);
    inner->setRotation(90);
    auto dot = display::newRect(inner, -1, 4, 2, 2);  // centred at (0, 5) of the inner group
    // From the inside out: (0, 5) turns to (-5, 0), moves to (5, 0), doubles to (10, 0) and lands
    // at (110, 100).
    const Point p = dot->localToContent({0, 0});
    EXPECT_NEAR(p.x, 100 + 2 * (10 - 5), 1e-9);
    EXPECT_NEAR(p.y, 100, 1e-9);
    EXPECT_NEAR(outer->contentWidth(), 4, 1e-9);
}

TEST(DisplayObject, EmptyGroupMeasuresNothingAtItsOrigin) {
    TestApp app;
    auto group = display::newGroup();
    group->setPosition(30, 40);
    EXPECT_EQ(group->width(), 0);
    expectBounds(group->contentBounds(), 30, 40, 30, 40);
}

TEST(DisplayObject, GroupOrderAndMovingBetweenGroups) {
    TestApp app;
    auto a = display::newGroup();
    auto b = display::newGroup();
    auto r1 = display::newRect(a, 0, 0, 1, 1);
    auto r2 = display::newRect(a, 0, 0, 1, 1);
    auto r3 = display::newRect(a, 0, 0, 1, 1);
    // Child 1 is the rearmost. The order goes r1 r2 r3, then r3 r1 r2, back again, and r2 r1 r3
    // after the insert.
    r3->toBack();
    EXPECT_EQ(a->child(1), r3);
    r3->toFront();
    EXPECT_EQ(a->child(3), r3);
    a->insert(1, r2);
    EXPECT_EQ(a->child(1), r2);
    EXPECT_EQ(a->child(2), r1);
    b->insert(r1);  // moves, it is not removed
    EXPECT_EQ(a->numChildren(), 2u);
    EXPECT_EQ(r1->parent(), b);
    EXPECT_FALSE(r1->isRemoved());
    // Indices count from 1; 0 and one past the end both give null.
    EXPECT_EQ(a->child(0), nullptr);
    EXPECT_EQ(a->child(3), nullptr);
}

TEST(DisplayObject, AGroupCannotHoldItselfOrItsAncestor) {
    TestApp app;
    auto outer = display::newGroup();
    auto inner = display::newGroup(outer);
    EXPECT_THROW(inner->insert(outer), gv::AssertionError);
    EXPECT_THROW(outer->insert(outer), gv::AssertionError);
    EXPECT_EQ(inner->numChildren(), 0u);
}

TEST(DisplayObject, RemovalMarksTheSubtreeAndFreesWhatNobodyHolds) {
    TestApp app;
    auto group = display::newGroup();
    auto kept = display::newRect(group, 0, 0, 1, 1);
    std::weak_ptr<DisplayObject> dropped = display::newRect(group, 0, 0, 1, 1);
    std::weak_ptr<Group> weakGroup = group;
    group->removeSelf();
    // The stage let go in removeSelf, so this was the last owner; the group's end also frees
    // dropped, which nothing else holds.
    group.reset();
    EXPECT_TRUE(weakGroup.expired());
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(kept->isRemoved());
    EXPECT_EQ(kept->parent(), nullptr);  // its group has gone
}

TEST(DisplayObject, ARemovedSubtreeHearsFinalizeOnceAllOfItIsMarked) {
    TestApp app;
    auto outer = display::newGroup();
    auto inner = display::newGroup(outer);
    auto leaf = display::newRect(inner, 0, 0, 1, 1);
    auto sibling = display::newRect(outer, 0, 0, 1, 1);
    std::vector<std::string> heard;
    // Each listener notes its name plus a remark if the target is wrong or not yet marked as
    // removed. The object is captured weakly, since it owns the listener and a strong copy would
    // keep it alive through itself.
    auto listen = [&heard](const DisplayObjectPtr& object, const std::string& name,
                           std::function<void()> then = {}) {
        object->addEventListener(
            "finalize", gv::makeProcedure([&heard, name, then,
                                           object = std::weak_ptr(object)](const gv::Args& args) {
                const auto event = gv::arg(args, 0).asTable();
                const auto target = event->get("target").toObject<DisplayObject>();
                heard.push_back(name + (target == object.lock() ? "" : " (other target)") +
                                (target && target->isRemoved() ? "" : " (not marked)"));
                if (then) then();
            }));
    };
    // The first to hear it takes a sibling out; everyone is already marked by then.
    listen(inner, "inner", [&sibling] { sibling->removeSelf(); });
    listen(leaf, "leaf");
    listen(sibling, "sibling");
    // The listener on inner removes sibling midway, yet sibling is heard once, and inner is heard
    // before its child leaf.
    outer->removeSelf();
    EXPECT_EQ(heard, (std::vector<std::string>{"inner", "leaf", "sibling"}));
    // Moving between groups is no removal.
    auto other = display::newGroup();
    listen(other, "other");
    display::newGroup()->insert(other);
    EXPECT_EQ(heard.size(), 3u);
    // Removing what is already removed is heard no more.
    outer->removeSelf();
    leaf->removeSelf();
    EXPECT_EQ(heard.size(), 3u);
}

TEST(DisplayObject, FunctionAndObjectListenersAreListedApartAndAllHear) {
    TestApp app;
    auto rect = display::newRect(nullptr, 0, 0, 1, 1);
    std::vector<std::string> heard;
    auto fn = gv::makeFunction([&](const gv::Args&) {
        heard.push_back("function");
        return gv::Value();
    });
    auto table = gv::Table::make();
    // A table listens through the field named after the event and gets itself as first argument.
    // The lambda refers to table by reference, because a shared copy would make the table own
    // itself.
    table->set("poke", gv::makeFunction([&](const gv::Args& args) {
                   heard.push_back("table");
                   EXPECT_EQ(args[0], gv::Value(table));
                   return gv::Value(true);
               }));
    rect->addEventListener("poke", fn);
    rect->addEventListener("poke", table);
    EXPECT_EQ(rect->functionListeners("poke"), std::vector<gv::Value>{gv::Value(fn)});
    EXPECT_EQ(rect->objectListeners("poke"), std::vector<gv::Value>{gv::Value(table)});
    EXPECT_TRUE(rect->functionListeners("other").empty());

    auto event = gv::makeEvent("poke");
    // True because the table's function returned true; the plain function gives nil, so the last
    // dispatch below, without the table, is false.
    EXPECT_TRUE(rect->dispatchEvent(event));
    EXPECT_EQ(heard, (std::vector<std::string>{"function", "table"}));
    EXPECT_EQ(event->get("target").toObject<DisplayObject>(), rect);

    rect->removeEventListener("poke", table);
    EXPECT_FALSE(rect->dispatchEvent(gv::makeEvent("poke")));
}

TEST(DisplayObject, PropertiesByNameReachOwnFieldsOrThePropertyTable) {
    TestApp app;
    auto rect = display::newRect(nullptr, 0, 0, 10, 10);
    rect->set("x", 42.0);
    rect->set("isVisible", false);
    // A name that is no field of its own goes to the property table, where get also finds it.
    rect->set("cell", "an outside field");
    EXPECT_EQ(rect->x(), 42);
    EXPECT_FALSE(rect->isVisible());
    EXPECT_EQ(rect->get("cell"), gv::Value("an outside field"));
    EXPECT_EQ(rect->property("cell"), gv::Value("an outside field"));
    const auto bounds = rect->get("contentBounds").toTable();
    ASSERT_TRUE(bounds);
    // The x of 42 is the centre, so half the width of 10 leaves 37.
    EXPECT_EQ(bounds->numberOr("xMin", 0), 37);
    EXPECT_EQ(rect->get("parent").toObject<Group>(), display::stageGroup());
}

TEST(DisplayObject, AnimatablePropertiesCoverTransformMaskAndVelocity) {
    TestApp app;
    auto rect = display::newRect(nullptr, 0, 0, 10, 10);
    for (const char* name : {"x", "y", "width", "height", "xScale", "yScale", "rotation", "maskX",
                             "maskY", "maskScaleX", "maskScaleY", "maskRotation"}) {
        EXPECT_TRUE(rect->setAnimatableProperty(name, 0.5)) << name;
        EXPECT_EQ(rect->animatableProperty(name), 0.5) << name;
    }
    EXPECT_TRUE(rect->setAnimatableProperty("alpha", 7));
    EXPECT_EQ(rect->alpha(), 1);  // clamped
    // No body, no velocity.
    EXPECT_FALSE(rect->animatableProperty("vx"));
    EXPECT_FALSE(rect->setAnimatableProperty("vx", 3));
    rect->addBody();
    EXPECT_TRUE(rect->setAnimatableProperty("vx", 3));
    EXPECT_EQ(rect->linearVelocity()->x, 3);
    EXPECT_EQ(rect->linearVelocity()->y, 0);
    // Unlike set, this call refuses an unknown name.
    EXPECT_FALSE(rect->setAnimatableProperty("colour", 1));
}

TEST(DisplayObject, MoveAndRotateByGoThroughTheOverridableSteps) {
    TestApp app;
    // Built directly so that its own override does the counting. One translate counts one move,
    // while the two rotations add up to 15 and count none.
    auto shifter = std::make_shared<fixtures::MoveCountingGroup>();
    shifter->translate(3, 4);
    shifter->rotate(10);
    shifter->rotate(5);
    EXPECT_EQ(shifter->moves, 1);
    EXPECT_EQ(shifter->x(), 3);
    EXPECT_EQ(shifter->rotation(), 15);
}
