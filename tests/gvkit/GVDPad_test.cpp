/*
 * Drives a four-way pad with simulated touches and time and checks which button it picks, what it
 * announces and how it looks. PadWorld draws the artwork and writes its description into temporary
 * resources, loads the module and records the "dPad" events. A touch goes through the pad's touch
 * area to one of four triangles about the origin, which decides the pressed button. Events caused
 * by a touch carry the pad as target, while repeats of a held button carry that button, and the
 * tests tell them apart by this. The last test renders a frame and compares pixels with the
 * generated artwork.
 */
#include "gvkit/GVDPad.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../platform/display/Fixtures.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using gv::DPad;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing_support::EventLog;
using testing_support::TestApp;

namespace {

// A strip of eight 40 x 40 frames: each direction released (slate) and pressed (orange), with a
// white arrow pointing its way.
constexpr const char* kFrames[] = {"leftOff",  "leftOn",  "upOff",   "upOn",
                                   "rightOff", "rightOn", "downOff", "downOn"};
constexpr platform::Bitmap::Pixel kReleased{70, 80, 100, 255};
constexpr platform::Bitmap::Pixel kPressed{250, 140, 20, 255};

// Gives the colour of one pixel of the strip. The frame number holds both choices: frame / 2 is
// the direction in the order left, up, right, down, and an odd frame is the pressed picture. For x
// = 150 the frame is 3, so this is up, pressed, at u = 30.
fixtures::Paint padArtwork() {
    return [](int x, int y) {
        const int frame = x / 40;
        const int u = x % 40, v = y;
        // The arrow: a triangle in the frame's middle, its tip towards the direction.
        const int along[] = {40 - u, 40 - v, u, v};  // distance from the back edge
        // The distance along the other axis: the row for left and right, the column for up and
        // down.
        const int across[] = {v, u, v, u};
        const int d = frame / 2;
        // The arrow starts 12 pixels from the back edge and is 16 deep. At depth 0 half is 16,
        // which allows 12 pixels to either side of the middle; at depth 16 half is 0 and leaves
        // the tip.
        const int depth = along[d] - 12, half = 16 - depth;
        const bool arrow = depth >= 0 && depth <= 16 && std::abs(across[d] - 20) <= half * 3 / 4;
        if (arrow) return platform::Bitmap::Pixel{255, 255, 255, 255};
        return frame % 2 ? kPressed : kReleased;
    };
}

// Builds the JSON that describes the strip: the rectangle of each frame and the index by name.
// Frame indexes count from 1, so leftOff is 1 at x = 0 and downOn is 8 at x = 280.
std::string padDescriptor() {
    std::string frames, index;
    for (int i = 0; i < 8; ++i) {
        frames += (i ? "," : "") + std::string(R"({"x": )") + std::to_string(i * 40) +
                  R"(, "y": 0, "width": 40, "height": 40})";
        index += (i ? "," : "") + std::string("\"") + kFrames[i] + "\": " + std::to_string(i + 1);
    }
    return R"({"sheet": {"frames": [)" + frames +
           R"(], "sheetContentWidth": 320, "sheetContentHeight": 40}, "frameIndex": {)" + index +
           "}}";
}

// The four buttons, 40 x 40 each, 30 units from the centre: together 100 x 100 about the origin.
gv::TablePtr button(const char* name, double dx, double dy) {
    // The image names are put together from the direction, so "left" asks for leftOff and leftOn,
    // which must be in the descriptor. The dotted sheetInfo stands for the path
    // assets/Test/dpad.json that PadWorld writes.
    return Table::of({{"imageSheet", "dpad.png"},
                      {"sheetInfo", "assets.Test.dpad"},
                      {"defaultImageName", std::string(name) + "Off"},
                      {"overImageName", std::string(name) + "On"},
                      {"xButtonOffset", dx},
                      {"yButtonOffset", dy}});
}
// Makes new tables on each call. newDPad completes the button tables in place, so sharing them
// would carry ids and edits from one pad to the next.
gv::TablePtr fourButtons() {
    return Table::of({{"left", button("left", -30, 0)},
                      {"up", button("up", 0, -30)},
                      {"right", button("right", 30, 0)},
                      {"down", button("down", 0, 30)}});
}

struct PadWorld {
    TestApp app;
    std::shared_ptr<gv::GVDPad> module;
    EventLog events{app.runtime(), "dPad"};

    // The resource folder and its files come first, because pads read them when they are made.
    // centerX and centerY are set before the require, as the module works out its default position
    // while it loads. The display is switched on only for tests that look at pixels.
    explicit PadWorld(bool display = false) {
        if (display) app.enableDisplay(960, 640);
        app.useTemporaryResources();
        const auto dir = app.temporaryDirectory();
        fixtures::writePng(dir / "dpad.png", 320, 40, padArtwork());
        fixtures::writeText(dir / "assets" / "Test" / "dpad.json", padDescriptor());
        gv::setGlobal("centerX", 240);
        gv::setGlobal("centerY", 160);
        module = platform::requireAs<gv::GVDPad>("gvkit.GVDPad");
    }
    // A pad at the centre of the stage with the four buttons.
    gv::DPadPtr pad(gv::TablePtr options = Table::make()) {
        // Fills in only what the caller left out, so a test can pass its own buttons or hold times
        // and still get the pad at (240, 160).
        gv::GVTable::insertDefaultKeys(
            options, Table::of({{"x", 240}, {"y", 160}, {"buttons", fourButtons()}}));
        return module->newDPad(options);
    }
    // A touch at a point of the pad's own frame.
    void touch(const char* phase, double dx, double dy, int id = 1) {
        // Turns an offset from the pad's origin into stage coordinates. This holds only for a pad
        // at (240, 160), where pad() places it by default.
        app.touch(id, phase, 240 + dx, 160 + dy);
    }
};

// Lets a null button be compared as text: "none" stands for no button at that point.
std::string idOf(const gv::DPadButtonPtr& button) {
    return button ? button->id().describe() : "none";
}

}  // namespace

TEST(GVDPad, LoadingPublishesTheIdsAndFixesTheDefaultPosition) {
    PadWorld w;
    for (const char* id : {"kDPadLeft", "kDPadUp", "kDPadRight", "kDPadDown"}) {
        EXPECT_EQ(gv::globals()->get(id), Value(id));
    }
    EXPECT_EQ(gv::globals()->get("kDPadEvent"), Value("dPad"));
    // The position comes from the metrics of load time, not of construction time.
    gv::setGlobal("centerX", 0);
    // Neither x nor y is given, so the pad must use the position fixed at load time; the centerX
    // of 0 set just above must not show.
    const auto options = Table::of({{"buttons", fourButtons()}});
    const auto pad = w.module->newDPad(options);
    EXPECT_EQ(pad->x(), 80);
    EXPECT_EQ(pad->y(), 235);
    // Completed in place, the buttons' ids included.
    EXPECT_EQ(options->numberOr("holdRefreshTime", 0), 75);
    EXPECT_EQ(options->numberOr("padding", -1), 0);
    // holdDelayTime gets no default. Its absence means that a held button does not repeat, so it
    // is left out of the completed options too.
    EXPECT_FALSE(options->has("holdDelayTime"));
    EXPECT_EQ(options->table("buttons")->table("right")->get("id"), Value("kDPadRight"));
    EXPECT_EQ(pad->holdRefreshTime(), 75);
    EXPECT_EQ(pad->holdDelayTime(), std::nullopt);
}

TEST(GVDPad, ChildrenComeInOrderWithTheTouchAreaOnTop) {
    PadWorld w;
    auto buttons = fourButtons();
    // The id is what events report; the lookup goes on using the direction's own name, kDPadUp.
    buttons->table("up")->set("id", "jump");
    const auto pad = w.pad(Table::of({{"padding", 10}, {"buttons", buttons}}));
    ASSERT_EQ(pad->numChildren(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Children count from 1, hence i + 1, and come in the order of kDirections.
        EXPECT_EQ(pad->child(i + 1), pad->button(DPad::kDirections[i])) << i;
    }
    EXPECT_EQ(pad->button("kDPadUp")->id(), Value("jump"));
    const auto& area = pad->touchArea();
    EXPECT_EQ(pad->child(5), area);
    EXPECT_DOUBLE_EQ(area->alpha(), 0.01);
    // The buttons reach 50 units each way from the origin, and the padding adds 10 on each side:
    // 100 + 2 * 10 = 120, starting at -60.
    EXPECT_DOUBLE_EQ(area->width(), 120);
    EXPECT_DOUBLE_EQ(area->height(), 120);
    EXPECT_EQ(area->localBounds().xMin, -60);
    EXPECT_EQ(area->localBounds().yMin, -60);
    // Buttons start released.
    const auto right = pad->button("kDPadRight");
    // Both pictures are present from the start; pressing swaps their alpha instead of exchanging
    // objects.
    EXPECT_EQ(right->releasedImage()->alpha(), 1);
    EXPECT_EQ(right->pressedImage()->alpha(), 0);
    EXPECT_EQ(right->x(), 30);
}

TEST(GVDPad, TheDecorativeCentreLiesBelowTheButtons) {
    PadWorld w;
    auto buttons = fourButtons();
    buttons->set("center", Table::of({{"imageSheet", "dpad.png"},
                                      {"sheetInfo", "assets.Test.dpad"},
                                      {"name", "upOff"}}));
    const auto pad = w.pad(Table::of({{"buttons", buttons}}));
    // The centre picture is one child more than usual and takes place 1, which moves each button
    // up by one. The touch area still has to be last to lie on top.
    ASSERT_EQ(pad->numChildren(), 6u);
    const auto centre = pad->child(1);
    // It is a plain picture and not a button, so it cannot be pressed.
    EXPECT_FALSE(std::dynamic_pointer_cast<gv::DPadButton>(centre));
    EXPECT_EQ(centre->width(), 40);
    EXPECT_EQ(pad->child(2), pad->button("kDPadLeft"));
    EXPECT_EQ(pad->child(6), pad->touchArea());
}

TEST(GVDPad, TheFourTrianglesDecideTheButton) {
    // A point, the button it must select, and switches for unusual pads. The flags default to the
    // normal pad, so most rows give only the point and the result.
    struct Case {
        const char* what;
        double dx, dy;  // from the pad's origin
        const char* button;
        bool upGivenAsFalse = false;
        bool offCentre = false;  // buttons spanning (0, 0) to (100, 100) instead
        bool onPad = true;       // whether a touch there reaches the pad at all
    };
    // Points on a shared edge show the order of preference: up wins at the centre and over both
    // its neighbours, right wins over down, and down wins over left.
    const Case cases[] = {
        {"centre", 0, 0, "kDPadUp"},
        {"inside up", 0, -40, "kDPadUp"},
        {"inside right", 40, 5, "kDPadRight"},
        {"inside down", -5, 40, "kDPadDown"},
        {"inside left", -40, 0, "kDPadLeft"},
        {"up-right diagonal", 30, -30, "kDPadUp"},
        {"up-left diagonal", -30, -30, "kDPadUp"},
        {"down-right diagonal", 30, 30, "kDPadRight"},
        {"down-left diagonal", -30, 30, "kDPadDown"},
        {"padding beside right", 58, 0, "kDPadRight"},
        {"padding corner", 59, 59, "kDPadRight"},
        {"beyond the padding", 62, 0, "none", false, false, false},
        {"up given as false", 0, -40, "none", true},
        {"left kept beside a missing up", -40, 0, "kDPadLeft", true},
        // Off-centre, the pad's box spans (-60, -60) to (100, 100), so the triangles about the
        // origin reach 80 each way: (90, 50) lies on the right button but in no triangle.
        {"outside all four", 90, 50, "none", false, true},
        {"off-centre, right", 50, 5, "kDPadRight", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, so no touch, focus or recorded event carries over.
        PadWorld w;
        auto buttons = fourButtons();
        if (c.upGivenAsFalse) buttons->set("up", false);
        if (c.offCentre) {
            for (const char* key : {"left", "up", "right", "down"}) {
                const auto b = buttons->table(key);
                // Moving the buttons by 50 makes them span 0 to 100 instead of -50 to 50, while
                // the triangles stay about the origin. The left button, for example, goes from
                // (-30, 0) to (20, 50).
                b->set("xButtonOffset", b->numberOr("xButtonOffset", 0) + 50);
                b->set("yButtonOffset", b->numberOr("yButtonOffset", 0) + 50);
            }
        }
        const auto pad = w.pad(Table::of({{"padding", 10}, {"buttons", buttons}}));
        // buttonAt takes stage coordinates, so the pad's position is added here as it is for a
        // touch.
        EXPECT_EQ(idOf(pad->buttonAt(240 + c.dx, 160 + c.dy)), c.button);
        if (c.upGivenAsFalse) {
            EXPECT_EQ(pad->button("kDPadUp"), nullptr);
            // The three remaining buttons and the touch area; false leaves no placeholder child.
            EXPECT_EQ(pad->numChildren(), 4u);
        }
        // A touch there presses that button, or nothing.
        w.touch("began", c.dx, c.dy);
        // Just outside the padding the touch area is not hit, so there is no event at all. This
        // differs from a touch inside the area that meets no button.
        if (!c.onPad) {
            EXPECT_TRUE(w.events.empty());
            continue;
        }
        ASSERT_EQ(w.events.size(), 1u);
        // Even where no button lies under the finger, a touch on the pad is announced as
        // "pressed", with nil as its button.
        EXPECT_EQ(w.events.at(0)->stringOr("phase", ""), "pressed");
        EXPECT_EQ(w.events.at(0)->get("button").describe(),
                  std::string(c.button) == "none" ? "nil" : c.button);
    }
}

TEST(GVDPad, AFingerSlidesFromButtonToButton) {
    PadWorld w;
    const auto pad = w.pad();
    w.touch("began", 40, 0);
    EXPECT_EQ(pad->pressedButton(), Value("kDPadRight"));
    EXPECT_TRUE(pad->button("kDPadRight")->pressed());
    EXPECT_EQ(pad->button("kDPadRight")->pressedImage()->alpha(), 1);
    EXPECT_EQ(pad->button("kDPadRight")->releasedImage()->alpha(), 0);
    w.touch("moved", 45, 10);   // still right
    // Changing the button gives two events, the release of right and then the press of up.
    w.touch("moved", 10, -45);  // into up
    // Sliding off the pad releases up without pressing anything, so the list below shows one event
    // for this move.
    w.touch("moved", 0, -200);  // beyond the pad, the focus keeps the touch: outside every zone
    w.touch("moved", -40, 0);   // back in, onto left
    w.touch("ended", -40, 0);
    EXPECT_THAT(w.events.field("phase"), ElementsAre("pressed", "moved", "released", "pressed",
                                                     "released", "pressed", "released"));
    EXPECT_THAT(w.events.field("button"),
                ElementsAre("kDPadRight", "kDPadRight", "kDPadRight", "kDPadUp", "kDPadUp",
                            "kDPadLeft", "kDPadLeft"));
    for (const auto& entry : w.events.entries()) {
        // These all come from touches, so the target is the pad itself and not the button.
        EXPECT_EQ(entry.event->get("target"), Value(pad));
        EXPECT_EQ(entry.event->get("name"), Value("dPad"));
    }
    EXPECT_TRUE(pad->pressedButton().isNil());
    for (const char* d : DPad::kDirections) EXPECT_FALSE(pad->button(d)->pressed()) << d;
}

TEST(GVDPad, AHeldButtonRepeatsAfterTheHoldDelay) {
    struct Case {
        const char* what;
        std::optional<double> holdDelayTime;
        std::optional<double> slideToUpAt;
        std::vector<double> repeats;  // times of the repeated "pressed"
        const char* repeated;
    };
    // The first repeat comes one refresh after the delay: 300 + 75 = 375, and then 450 and 525.
    // For the slide the delay starts again at 200, so 200 + 300 + 75 = 575.
    const Case cases[] = {
        {"held", 300, std::nullopt, {375, 450, 525}, "kDPadLeft"},
        {"no hold delay", std::nullopt, std::nullopt, {}, ""},
        // Sliding onto another button restarts the delay; moving within it does not.
        {"slid at 200", 300, 200, {575}, "kDPadUp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PadWorld w;
        auto options = Table::make();
        if (c.holdDelayTime) options->set("holdDelayTime", *c.holdDelayTime);
        const auto pad = w.pad(options);
        w.touch("began", -40, 0);
        if (c.slideToUpAt) {
            w.app.advance(*c.slideToUpAt);
            w.touch("moved", 0, -40);
            w.app.advance(100);
            // A move inside up, 300 ms after the start. If it restarted the delay, the first
            // repeat would come at 675, after the 600 ms this case runs.
            w.touch("moved", 5, -45);
            w.app.advance(600 - *c.slideToUpAt - 100);
        } else {
            w.app.advance(560);
        }
        std::vector<double> repeats;
        for (const auto& entry : w.events.entries()) {
            // Skips the events of the touches, whose target is the pad, and keeps the repeats,
            // whose target is the held button.
            if (entry.event->get("target") == Value(pad)) continue;
            repeats.push_back(entry.time);
            EXPECT_EQ(entry.event->stringOr("phase", ""), "pressed");
            EXPECT_EQ(entry.event->get("button"), Value(c.repeated));
            EXPECT_EQ(entry.event->get("target"), Value(pad->button(c.repeated)));
        }
        ASSERT_EQ(repeats.size(), c.repeats.size());
        for (std::size_t i = 0; i < repeats.size(); ++i) {
            // A timer fires on a frame, so its event may be up to one frame away from the computed
            // time.
            EXPECT_NEAR(repeats[i], c.repeats[i], platform::Runtime::kFrameMs) << i;
        }
        // Lifting ends the repeat.
        w.touch("ended", 0, 0);
        w.events.clear();
        w.app.advance(1000);
        EXPECT_TRUE(w.events.empty());
    }
}

TEST(GVDPad, ButtonsArePressedAndReleasedByHand) {
    PadWorld w;
    const auto pad = w.pad(Table::of({{"holdDelayTime", 100}}));
    pad->pressButton(pad->button("kDPadDown"));
    EXPECT_EQ(pad->pressedButton(), Value("kDPadDown"));
    EXPECT_TRUE(w.events.empty());  // pressing by hand announces nothing
    // Pressing by hand starts the same hold delay as a touch does.
    EXPECT_NE(pad->timerControls().timer(DPad::kHoldDelayTimerID), nullptr);
    // Pressing another releases the first.
    pad->pressButton(pad->button("kDPadUp"));
    EXPECT_FALSE(pad->button("kDPadDown")->pressed());
    // Goes past the hold delay of 100 ms, so the refresh timer has taken over and there is
    // something running to cancel.
    w.app.advance(200);
    EXPECT_NE(pad->timerControls().timer(DPad::kHoldRefreshTimerID), nullptr);
    // Has to clear the pressed state and both timers; a timer left running would go on announcing
    // a button that is no longer held.
    pad->releaseAllButtons();
    EXPECT_TRUE(pad->pressedButton().isNil());
    EXPECT_FALSE(pad->button("kDPadUp")->pressed());
    EXPECT_EQ(pad->timerControls().timer(DPad::kHoldDelayTimerID), nullptr);
    EXPECT_EQ(pad->timerControls().timer(DPad::kHoldRefreshTimerID), nullptr);
    w.events.clear();
    w.app.advance(500);
    EXPECT_TRUE(w.events.empty());
    // refresh repeats the pressed button with it as target.
    pad->pressButton(pad->button("kDPadLeft"));
    pad->refresh();
    ASSERT_EQ(w.events.size(), 1u);
    EXPECT_EQ(w.events.last()->get("target"), Value(pad->button("kDPadLeft")));
}

TEST(GVDPad, AButtonLeftOutLacksItsImages) {
    PadWorld w;
    auto buttons = fourButtons();
    // Nil is not the same as false. False leaves the button out, while nil ends in an error,
    // because the button is still made but has no sheet to take its pictures from.
    buttons->set("down", Value());
    // Captures buttons by reference, so the second check runs the same call on the table assigned
    // below.
    const auto made = [&] { w.module->newDPad(Table::of({{"buttons", buttons}})); };
    EXPECT_THAT(made, testing::ThrowsMessage<gv::AssertionError>(
                          "ERROR : GVUtil : newImageSheet - sheetInfo could not be created"));
    buttons = fourButtons();
    buttons->table("up")->set("overImageName", "sideways");
    EXPECT_THAT(made, testing::ThrowsMessage<gv::AssertionError>(
                          "ERROR : GVDPad : new - no frame \"sideways\" for overImageName"));
}

// A pad whose scene goes while a button is held must not repeat for ever.
TEST(GVDPad, ARemovedPadReleasesItsButtonsAndStopsItsTimers) {
    // Runs the removal twice: once while the test still holds the pad, and once with its last
    // reference gone.
    for (const bool keptAlive : {true, false}) {
        SCOPED_TRACE(keptAlive ? "removed, still held" : "removed and gone");
        PadWorld w;
        auto pad = w.pad(Table::of({{"holdDelayTime", 300}}));
        w.touch("began", -40, 0);
        // The repeat is due at 300 + 75 = 375 and the next one at 450, so 400 ms gives exactly the
        // press and one repeat.
        w.app.advance(400);
        ASSERT_EQ(w.events.size(), 2u);  // the press and one repeat
        // Watches the lifetime without prolonging it, to show that neither the timers nor the held
        // touch keep a removed pad alive.
        const std::weak_ptr<DPad> weak = pad;
        w.events.clear();  // the records hold their target
        pad->removeSelf();
        if (!keptAlive) pad.reset();
        EXPECT_EQ(weak.expired(), !keptAlive);
        w.app.advance(1000);
        // The touch ends only after the removal. Together with the second of waiting it must add
        // nothing beyond a single release.
        w.touch("ended", -40, 0);
        if (keptAlive) {
            EXPECT_THAT(w.events.field("phase"), ElementsAre("released"));
            EXPECT_THAT(w.events.field("button"), ElementsAre("kDPadLeft"));
            EXPECT_TRUE(pad->pressedButton().isNil());
            EXPECT_EQ(pad->timerControls().timer(DPad::kHoldRefreshTimerID), nullptr);
        } else {
            EXPECT_TRUE(w.events.empty());
        }
    }
}

TEST(GVDPad, PictureOfThePadWithItsRightButtonPressed) {
    // Pixels can be read only with the display on, which PadWorld leaves off by default.
    PadWorld w(true);
    const auto pad = w.pad(Table::of({{"padding", 10}}));
    // The touch lies on the right button, which spans 10 to 50 from the origin. The short advance
    // that follows lets a frame pass before the picture is taken.
    w.touch("began", 45, 0);
    w.app.advance(20);
    const auto file = w.app.writeFrame("dpad-right-pressed.png");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Corners of each button, clear of its arrow. The touch area's 1% white lifts them a little.
    const auto near = [](platform::Bitmap::Pixel a, platform::Bitmap::Pixel b) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Allows for the white touch area at alpha 0.01: a channel of 70 rises by about (255 -
            // 70) * 0.01, or 2. Alpha is not compared.
            if (std::abs(a[i] - b[i]) > 4) return false;
        }
        return true;
    };
    struct Corner {
        double dx, dy;
        platform::Bitmap::Pixel expected;
    };
    // Points 17 units from a button's centre are 3 inside its edge at 20. The arrow stays within
    // 12 across and 8 along, so none of them touches it.
    const Corner corners[] = {
        {30 + 17, -17, kPressed},   {30 + 17, 17, kPressed},    // right
        {-30 - 17, -17, kReleased}, {-30 - 17, 17, kReleased},  // left
        {-17, -30 - 17, kReleased}, {17, 30 + 17, kReleased},   // up, down
    };
    for (const auto& c : corners) {
        const auto p = w.app.pixelAt(240 + c.dx, 160 + c.dy);
        EXPECT_TRUE(near(p, c.expected))
            << c.dx << "," << c.dy << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
    // The right arrow shows white on orange; beyond the buttons, the padding is all but black.
    const auto arrow = w.app.pixelAt(240 + 30 + 4, 160);
    // Four units right of the centre the arrow is at depth 24 - 12 = 12, still wide enough to
    // cover the middle row.
    EXPECT_TRUE(near(arrow, {255, 255, 255, 255})) << int(arrow[0]);
    const auto padding = w.app.pixelAt(240 + 55, 160 + 55);
    // (55, 55) is inside the padding, which reaches 60, but outside the buttons. Over black, 1% of
    // white gives about 3, hence the bound of 5.
    EXPECT_LE(padding[0], 5);
}
