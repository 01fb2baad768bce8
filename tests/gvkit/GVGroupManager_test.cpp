/*
 * Checks a display group that keeps only those of its elements alive that lie within 100 units of
 * the screen. Elements are descriptors with a position, a size and create and destroy functions;
 * the fixture's versions log their calls, so a test can read what was made or removed and in which
 * order. Construction creates the near elements at once, and after that the group reacts only when
 * onMoving is called. The last tests attach the manager to a scrolling map, which calls onMoving
 * before it applies a step.
 */
#include "gvkit/GVGroupManager.hpp"

#include <gtest/gtest.h>

#include "MapScrollFixture.hpp"
#include "gvkit/GVBigMapScroll.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Shape.hpp"

using gv::GroupManager;
using gv::GVGroupManager;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// The world is a base class and so is complete before the initialiser of module runs.
struct GroupManagerTest : MapScrollWorld, ::testing::Test {
    std::shared_ptr<GVGroupManager> module =
        platform::requireAs<GVGroupManager>("gvkit.GVGroupManager");
    std::vector<std::string> log;  // "create a", "destroy a"
    double createdAtX = 0;         // the manager's x when the last element was created

    // A descriptor whose create makes a rectangle of its size and whose destroy removes it.
    TablePtr element(const std::string& name, double x, double y, double width = 50,
                     double height = 50, bool foreground = false) {
        auto d = Table::of({{"name", name},
                            {"x", x},
                            {"y", y},
                            {"width", width},
                            {"height", height},
                            {"isForeground", foreground}});
        d->set("create", Value(gv::makeFunction([this, width, height](const gv::Args& args) {
                   const auto self = gv::arg(args, 0).asTable();
                   log.push_back("create " + self->stringOr("name", "?"));
                   // managerNow is set only once construction has returned, so elements made while
                   // the first manager is being built leave createdAtX unchanged.
                   if (const auto manager = managerNow.lock()) createdAtX = manager->x();
                   auto rect = platform::Rect::create(width, height);
                   // The object is kept in the descriptor so that destroy can find it later, and
                   // it is also returned because the manager refuses a create that yields no
                   // display object.
                   self->set("object",
                             Value(std::static_pointer_cast<platform::DisplayObject>(rect)));
                   return Value(std::static_pointer_cast<platform::DisplayObject>(rect));
               })));
        d->set(
            "destroy", Value(gv::makeProcedure([this](const gv::Args& args) {
                const auto self = gv::arg(args, 0).asTable();
                log.push_back("destroy " + self->stringOr("name", "?"));
                if (const auto object = self->get("object").toObject<platform::DisplayObject>()) {
                    object->removeSelf();
                }
                // Clearing the entry releases the object, and a second destroy would then find
                // nothing to remove. It would still be logged, which is how a repeated call would
                // show.
                self->set("object", Value());
            })));
        return d;
    }

    std::shared_ptr<GroupManager> make(std::initializer_list<Value> elements) {
        auto manager = module->newGroupManager(Table::of({{"elements", Table::list(elements)}}));
        managerNow = manager;
        return manager;
    }

    // A weak pointer, so the fixture does not keep a manager alive after its test has let go of
    // it.
    std::weak_ptr<GroupManager> managerNow;
};

}  // namespace

TEST_F(GroupManagerTest, ElementsWithinAHundredUnitsOfTheScreenAreIn) {
    struct Case {
        const char* name;
        double x, y, width, height;
        bool out;
    };
    // The screen is 480 x 320, so the limits are 580 and 420 for an element's left and top edges,
    // and -100 for its right and bottom edges. An element exactly on a limit is in: -150 + 50 =
    // -100 is kept, -151 + 50 = -101 is not.
    const Case cases[] = {
        {"100 right of the screen", 580, 0, 50, 50, false},
        {"101 right of the screen", 581, 0, 50, 50, true},
        {"its right edge 100 left of the screen", -150, 0, 50, 50, false},
        {"its right edge 101 left of the screen", -151, 0, 50, 50, true},
        {"100 below the screen", 0, 420, 50, 50, false},
        {"101 below the screen", 0, 421, 50, 50, true},
        {"its bottom 100 above the screen", 0, -130, 50, 30, false},
        {"its bottom 101 above the screen", 0, -131, 50, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the fixture and would otherwise carry over the entries of earlier
        // cases.
        log.clear();
        const auto d = element("e", c.x, c.y, c.width, c.height);
        const auto manager = make({Value(d)});
        EXPECT_EQ(manager->isOutOfScreen(d), c.out);
        EXPECT_EQ(callOperation(manager, "isOutOfScreen", {Value(d)}), Value(c.out));
        // Construction has to agree with isOutOfScreen: it creates the element exactly when it is
        // not out.
        EXPECT_EQ(log, c.out ? std::vector<std::string>{} : std::vector<std::string>{"create e"});
        manager->removeSelf();
    }
}

TEST_F(GroupManagerTest, TheExtentSpansEveryElementAndIsPrinted) {
    // Drops what was printed before, since the whole list is compared below.
    app.clearPrinted();
    const auto manager =
        make({Value(element("a", 10, 20, 100, 50)), Value(element("b", 300, -40, 20, 20)),
              Value(element("c", 5, 0, 1, 1))});
    // The extent runs from the smallest near edge to the largest far edge: x from 5 (c) to 300 +
    // 20 = 320 (b), y from -40 (b) to 20 + 50 = 70 (a). That makes 315 x 110.
    EXPECT_DOUBLE_EQ(manager->getWidth(), 315);
    EXPECT_DOUBLE_EQ(manager->getHeight(), 110);
    EXPECT_EQ(callOperation(manager, "getWidth"), Value(315));
    EXPECT_EQ(callOperation(manager, "getHeight"), Value(110));
    EXPECT_EQ(app.printed(),
              (std::vector<std::string>{"true", "imgInfo.x\t10", "false", "imgInfo.x\t5",
                                        "xMax\t320", "xMin\t5", "yMax\t70", "yMin\t-40",
                                        "_width\t_height", "315\t110"}));
    // The invisible extent keeps the group's size when nothing lives.
    manager->translate(-5000, 0);
    manager->onMoving();
    // At -5000 every element is far off the screen, so the size checked next cannot come from live
    // objects.
    EXPECT_EQ(manager->liveCount(), 0u);
    EXPECT_DOUBLE_EQ(manager->contentWidth(), 315);
    EXPECT_DOUBLE_EQ(manager->contentHeight(), 110);
}

TEST_F(GroupManagerTest, OnMovingCreatesWhatCameNearAndDestroysWhatLeft) {
    const auto manager = make({Value(element("near", 200, 100)), Value(element("far", 700, 100))});
    EXPECT_EQ(log, std::vector<std::string>{"create near"});
    manager->translate(-300, 0);  // 700 - 300 = 400 is not beyond 580
    EXPECT_EQ(callOperation(manager, "onMoving"), Value(true));
    EXPECT_EQ(log, (std::vector<std::string>{"create near", "create far"}));
    EXPECT_EQ(manager->liveCount(), 2u);

    manager->translate(-400, 0);  // near: 200 - 700 = -500 is out
    manager->onMoving();
    manager->onMoving();  // destroyed once
    EXPECT_EQ(log, (std::vector<std::string>{"create near", "create far", "destroy near"}));
    // The manager is now at -300 - 400 + 500 = -200, which puts near at 0 and far at 500, both
    // within the limit.
    manager->translate(500, 0);
    manager->onMoving();  // it comes back as a new object
    EXPECT_EQ(log.back(), "create near");
    EXPECT_EQ(manager->liveCount(), 2u);
    // Positions are relative to the manager, so the new object has its descriptor's x of 200
    // wherever the group stands. liveObject counts from 0 in the order of the descriptors.
    EXPECT_DOUBLE_EQ(manager->liveObject(0)->x(), 200);
    EXPECT_TRUE(callOperation(manager, "onStartMoving").truthy());
    EXPECT_TRUE(callOperation(manager, "onStopMoving").truthy());
}

TEST_F(GroupManagerTest, ForegroundElementsGoInFrontAndTheOthersBehind) {
    const auto manager =
        make({Value(element("first", 0, 0)), Value(element("front", 700, 0, 50, 50, true)),
              Value(element("back", 750, 0))});
    // Before the move only "first" is alive. Moving to -300 brings the other two to 400 and 450,
    // so both are inserted beside an existing child and their places can be told apart.
    manager->translate(-300, 0);
    manager->onMoving();
    // Children count from 1 and live objects from 0: "back", the third element, goes to the very
    // bottom, and "front", the second, to the very top.
    EXPECT_EQ(manager->child(1), manager->liveObject(2));
    EXPECT_EQ(manager->child(manager->numChildren()), manager->liveObject(1));
}

TEST_F(GroupManagerTest, RefusedManagers) {
    const auto nothing = gv::makeFunction([](const gv::Args&) { return Value(); });
    auto empty = element("empty", 0, 0);
    // The element stands at (0, 0), on the screen, so construction calls this create and meets the
    // empty result.
    empty->set("create", Value(nothing));
    auto noSize = element("no size", 0, 0);
    noSize->set("width", Value("wide"));
    struct Case {
        const char* name;
        TablePtr params;
        const char* message;
    };
    const Case cases[] = {
        {"no params", nullptr,
         "ERROR : GVGroupManager : new - elements must be a non-empty list of descriptors"},
        {"an empty list", Table::of({{"elements", Table::make()}}),
         "ERROR : GVGroupManager : new - elements must be a non-empty list of descriptors"},
        {"a create that returns nothing", Table::of({{"elements", Table::list({Value(empty)})}}),
         "ERROR : GVGroupManager : initialize - create returned no display object"},
        {"a descriptor without its size", Table::of({{"elements", Table::list({Value(noSize)})}}),
         "ERROR : GVGroupManager : initialize - element 1 needs the numbers x, y, width and "
         "height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Calls the module directly, because make() always supplies an elements list and could
            // not pass null parameters.
            module->newGroupManager(c.params);
            ADD_FAILURE() << "no assertion";
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(GroupManagerTest, AsABigMapItsElementsFollowEveryStepBeforeTheMoveIsMade) {
    gv::TablePtr elements = Table::make();
    for (int i = 0; i < 40; ++i) {
        elements->append(Value(element(std::to_string(i), i * 100.0, 100)));
    }
    const auto manager = module->newGroupManager(Table::of({{"elements", elements}}));
    managerNow = manager;
    const Value self(std::static_pointer_cast<platform::DisplayObject>(manager));
    const auto big = platform::requireAs<gv::GVBigMapScroll>("gvkit.GVBigMapScroll");
    // Each of the three operations is followed by the manager itself, the object it is to be
    // called on.
    const auto view =
        big->addMapScrolling(manager, window(), nullptr, nullptr, Value(),
                             {manager->get("onStartMoving"), self, manager->get("onMoving"), self,
                              manager->get("onStopMoving"), self});
    // 0 to 580 are near the screen at first: elements 0 to 5.
    EXPECT_EQ(manager->liveCount(), 6u);

    log.clear();
    touch(1, "began", 300, 200);
    touch(1, "moved", 200, 200);  // the manager learns of the step before it moves
    EXPECT_TRUE(log.empty());
    // The step is announced while the manager is still at -100: element 6 stands at 500 and is
    // created, element 7 at 600 is not. Only then does the manager move to -200.
    touch(1, "moved", 100, 200);
    EXPECT_EQ(log, std::vector<std::string>{"create 6"});
    EXPECT_DOUBLE_EQ(view->xOffset(), -200);
    const double before = manager->x();
    touch(1, "moved", -300, 200);
    EXPECT_DOUBLE_EQ(createdAtX, before);  // made inside the step, before the move
    // A step of no length makes the manager look again, now from its real place at -600. Without
    // it the live elements would still be those chosen for -200.
    touch(1, "moved", -300, 200);
    touch(1, "ended", -300, 200);
    // Now 600 to the left: only elements within 100 units of the screen live.
    for (std::size_t i = 0; i < 40; ++i) {
        const double x = static_cast<double>(i) * 100 - 600;
        // -150 is the limit of -100 less the element's width of 50. Elements 5 (at -100) to 11 (at
        // 500) are alive.
        EXPECT_EQ(manager->liveObject(i) != nullptr, x >= -150 && x <= 580) << i;
    }
    // The width covers all the elements, living or not: 39 * 100 + 50 = 3950.
    EXPECT_DOUBLE_EQ(manager->getWidth(), 3950);
}

TEST_F(GroupManagerTest, AsABigMapItsTouchOperationHearsEachTouchOnce) {
    const auto manager = make({Value(element("a", 100, 100, 200, 100))});
    int calls = 0;
    manager->set("touch", Value(gv::makeFunction([&calls](const gv::Args&) {
                     ++calls;
                     return Value(false);
                 })));
    const auto big = platform::requireAs<gv::GVBigMapScroll>("gvkit.GVBigMapScroll");
    big->addMapScrolling(manager, window(), nullptr, nullptr, Value());
    // On an element: the manager's own listener and the view's hit area both pass it on.
    touch(1, "began", 150, 120);
    touch(1, "moved", 140, 120);
    touch(1, "ended", 140, 120);
    // Three touch events, three calls; if both routes reached the operation separately, the count
    // would be higher.
    EXPECT_EQ(calls, 3);
    // Beside the elements only the hit area hands it on.
    touch(1, "began", 400, 300);
    EXPECT_EQ(calls, 4);
}
