/*
 * Runs counting, auto-aligned and shadowed texts under a simulated app and checks what they show
 * and where they sit. The counting tests build a text, start a count with setValue, then step
 * frames by hand, so the order of events does not depend on a real clock. After a frame the
 * fixture notes the text if it has changed, which turns a count into a list that can be compared
 * with the expected steps. The remaining tests read labels, options and bounds directly, since the
 * layout settles within the call that changes it.
 */
#include "gvkit/GVText.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVText;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using platform::ReferencePoint;
using testing::ThrowsMessage;
using testing_support::TestApp;

namespace {

struct TextFixture : ::testing::Test {
    // Members are built in declaration order, so the app exists before the module below is
    // required, and it outlives the module on the way down.
    TestApp app;
    std::shared_ptr<GVText> texts = platform::requireAs<GVText>("gvkit.GVText");
};

// What a counting text shows, frame by frame: each new text with the frame it appeared on
// (frame 0 is the one setValue ran in).
struct Shown {
    std::string text;
    int frame;
    bool operator==(const Shown&) const = default;
};

struct CountFixture : TextFixture {
    std::shared_ptr<gv::UpdatableText> text;
    std::vector<Shown> shown;
    // Goes on counting until a test sets it back; make() leaves it, shown and completions as they
    // are.
    int frame = 0;
    int completions = 0;

    void make(double value, const std::string& format = "%d") {
        text = texts->newUpdatableText(Table::of({{"value", value}, {"stringFormat", format}}));
    }
    Value onComplete() {
        // The procedure holds a pointer to the fixture and adds to one shared counter, so
        // completions tells how many counts ended but not which one. A test that must tell two
        // counts apart passes its own procedure for one of them.
        return Value(gv::makeProcedure([this](const gv::Args&) { ++completions; }));
    }
    void note() {
        // An unchanged text adds no entry, so an entry's frame is the one where that text first
        // appeared. A count from 0 to 1 under "%d" gives one "0" however many frames it lasts.
        if (shown.empty() || shown.back().text != text->text())
            shown.push_back({text->text(), frame});
    }
    // Runs frames, noting what shows after each.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            app.stepFrame();
            // Raised between the step and the note, so a text produced by the first stepped frame
            // is recorded as frame 1, leaving 0 for setValue itself.
            ++frame;
            note();
        }
    }
    std::vector<std::string> texts_() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }
};

std::vector<std::string> evens(int from, int to, int step) {
    std::vector<std::string> out;
    // The sign of the step picks the comparison, so the list can run either way and includes the
    // end when a step lands on it. A step of 0 would loop for ever from a start at or above the
    // end.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(std::to_string(v));
    return out;
}

}  // namespace

// A 20 ms step waits for the second frame after the one that started it (frames are 16.7 ms
// apart), so step k of a count shows on frame 2 (k - 1).
TEST_F(CountFixture, CountsShowTheirStepsOneStepTimeApartAndTheExactTargetLast) {
    struct Case {
        const char* what;
        double from;
        double target;
        // Left empty, the duration makes the count jump to its target; an empty stepTime gives the
        // 20 ms step, as 1000 ms then make 50 steps.
        std::optional<double> duration;
        std::optional<double> stepTime;
        std::string format;
        std::vector<std::string> texts;
        int lastFrame;  // the frame the target shows on
        int gap;        // frames between two texts shown
    };
    // The step size is the distance divided by duration / stepTime, which need not be whole: 50 /
    // 20 gives 2.5 steps of 4, so 0 to 10 shows 4, 8 and then 10, the last step being cut to the
    // target instead of reaching 12. Under "%d" a count from 0 to 1 moves by 0.02, so 0 stays up
    // until step 50 on frame 98.
    const Case cases[] = {
        {"no duration: the target at once", 0, 100, {}, {}, "%d", {"100"}, 0, 0},
        {"50 steps of 2", 0, 100, 1000, {}, "%d", evens(2, 100, 2), 98, 2},
        {"2.5 steps of 4", 0, 10, 50, 20, "%d", {"4", "8", "10"}, 4, 2},
        {"%d truncates the running value", 0, 1, 1000, {}, "%d", {"0", "1"}, 98, 98},
        {"a step time below 1 ms is one step", 0, 7, 1000, 0.5, "%d", {"7"}, 0, 0},
        {"downwards", 100, 0, 100, 20, "%d", {"80", "60", "40", "20", "0"}, 8, 2},
        {"a fractional format", 0, 1, 60, 20, "%.2f", {"0.33", "0.67", "1.00"}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.from, c.format);
        // The cases share one fixture, so the record, the frame number and the completions start
        // afresh for each.
        shown.clear();
        frame = 0;
        completions = 0;
        text->setValue(c.target, c.duration, c.stepTime, onComplete());
        // The first step is taken inside setValue, so it has to be noted before a frame runs or
        // frame 0 would be lost.
        note();
        EXPECT_EQ(completions, c.lastFrame == 0 ? 1 : 0) << "the single step completes at once";
        // The longest case ends on frame 98; the frames after it show that nothing changes and
        // that completion is not reported twice.
        run(120);
        EXPECT_EQ(texts_(), c.texts);
        EXPECT_EQ(shown.back().frame, c.lastFrame);
        EXPECT_EQ(text->value(), c.target);
        EXPECT_EQ(completions, 1);
        // With a single text shown the loop has nothing to compare, which is why those cases carry
        // a gap of 0.
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].frame - shown[i - 1].frame, c.gap) << "value " << i;
        }
        text->removeSelf();
    }
}

TEST_F(CountFixture, ASecondCountStartsFromTheValueShownAndTheFirstNeverCompletes) {
    make(0);
    int firstCompleted = 0;
    text->setValue(100, 1000, 20,
                   Value(gv::makeProcedure([&](const gv::Args&) { ++firstCompleted; })));
    // Together with the step taken at once that makes eleven steps of 2.
    run(20);  // ten more steps: 22
    ASSERT_EQ(text->text(), "22");
    shown.clear();
    // From 22 down to 12 in 100 / 20 = 5 steps is 2 a step, and the first of them shows 20 at
    // once.
    text->setValue(12, 100, 20, onComplete());
    note();
    // Long enough for the first count's remaining 39 steps, so it would have completed here had it
    // still been running.
    run(200);
    EXPECT_EQ(texts_(), (std::vector<std::string>{"20", "18", "16", "14", "12"}));
    EXPECT_EQ(firstCompleted, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(CountFixture, PauseHoldsTheValueShownAndResumeGoesOnWithTheRemainingSteps) {
    make(0);
    text->setValue(100, 1000, 20, onComplete());
    note();
    run(10);
    const std::string held = text->text();
    text->pause();
    // Sixty frames are about 1000 ms, enough for 30 steps if the pause did not hold.
    run(60);
    EXPECT_EQ(text->text(), held);
    EXPECT_EQ(completions, 0);
    text->resume();
    run(120);
    // The whole list without a gap or a repeat: the pause neither skipped a step nor took one
    // twice.
    EXPECT_EQ(texts_(), evens(2, 100, 2));
    EXPECT_EQ(completions, 1);
}

TEST_F(CountFixture, StopEndsACountWhereItIs) {
    make(0);
    text->setValue(100, 1000, 20, onComplete());
    run(10);
    text->stop();
    const std::string held = text->text();
    run(120);
    EXPECT_EQ(text->text(), held);
    EXPECT_EQ(completions, 0);
}

TEST_F(CountFixture, ATextRemovedDuringACountTakesNoFurtherStep) {
    make(0);
    text->setValue(100, 1000, 20, onComplete());
    run(4);
    const std::string held = text->text();
    text->removeSelf();
    run(20);
    EXPECT_EQ(text->text(), held);
    // The count has ended, not merely been skipped: back on the stage, nothing moves.
    platform::display::stageGroup()->insert(text);
    run(20);
    EXPECT_EQ(text->text(), held);
    EXPECT_EQ(completions, 0);
    // Gone altogether: the pending step finds nothing to call.
    make(0);
    text->setValue(100, 1000, 20, onComplete());
    text->removeSelf();
    // Drops the fixture's own reference while a step is still pending, then the clock runs past
    // the 1000 ms the count would have taken.
    text.reset();
    app.advance(2000);
    EXPECT_EQ(completions, 0);
}

TEST_F(TextFixture, ACountingTextFormatsItsStartValueIntoTheOptions) {
    const auto options = Table::of({{"value", 3.75}, {"stringFormat", "%05.1f"}, {"width", 120}});
    const auto text = texts->newUpdatableText(options);
    // The formatted label is written back into the caller's own table. "%05.1f" pads with zeros to
    // five characters, so 3.75 becomes "003.8"; for -2.5 the sign takes one of the five.
    EXPECT_EQ(options->get("label"), Value("003.8"));
    EXPECT_EQ(text->text(), "003.8");
    EXPECT_EQ(text->getLabel(-2.5), "-02.5");
    // Given only a width, the box is 120 wide with a height of 0.
    EXPECT_EQ(options->get("height"), Value(0));
    EXPECT_EQ(text->width(), 120);
}

TEST_F(TextFixture, FormatsThatDoNotHoldExactlyOneNumberAreRefused) {
    struct Case {
        const char* format;
        const char* message;
    };
    // A conversion of the wrong kind is reported as such, while two numbers or none fail on the
    // count of conversions.
    const Case cases[] = {
        {"%s", "ERROR : GVText : newUpdatableText - unsupported conversion in \"%s\""},
        {"%d of %d",
         "ERROR : GVText : newUpdatableText - the format \"%d of %d\" needs exactly one numeric "
         "conversion"},
        {"score",
         "ERROR : GVText : newUpdatableText - the format \"score\" needs exactly one "
         "numeric conversion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_THAT(
            [&] {
                texts->newUpdatableText(Table::of({{"stringFormat", c.format}}));
            },
            ThrowsMessage<gv::AssertionError>(c.message));
    }
    const auto text = texts->newUpdatableText(Table::make());
    // A refused format must leave the old one in force, here the default "%d" that an empty
    // options table gives.
    EXPECT_THROW(text->set("stringFormat", "%n"), gv::AssertionError);
    EXPECT_EQ(text->stringFormat(), "%d");
    // Values beyond the range of a whole number print at its ends, not as undefined behaviour.
    EXPECT_EQ(text->getLabel(1e300), "9223372036854775807");
}

TEST_F(TextFixture, AnAutoAlignedTextKeepsItsRememberedPointWhenItsTextChanges) {
    const auto text = texts->newAutoAlignText(Table::of({{"label", "12"}, {"size", 20}}));
    EXPECT_TRUE(text->get("referencePoint").isNil());
    text->setReferencePoint(ReferencePoint::CenterRight);
    // With a centre-right point, x is the right edge, so a longer text has to grow to the left and
    // leave xMax at 200.
    text->setPosition(200, 100);
    EXPECT_EQ(text->get("referencePoint"), Value("centerRight"));
    const double narrow = text->contentWidth();
    text->set("text", "12345678");
    EXPECT_GT(text->contentWidth(), narrow);
    EXPECT_NEAR(text->contentBounds().xMax, 200, 1e-9);
    EXPECT_EQ(text->x(), 200);
    // The display layer's own operation moves the anchor; the remembered point comes back with
    // the next text.
    text->oldSetReferencePoint(ReferencePoint::CenterLeft);
    // Setting the text applies centre-right again, so x is once more the right edge and not the
    // left one chosen just before.
    text->setText("1");
    EXPECT_NEAR(text->contentBounds().xMax, text->x(), 1e-9);
}

TEST_F(TextFixture, AnAutoAlignedTextWithoutAPointKeepsItsCentre) {
    const auto text = texts->newAutoAlignText(Table::of({{"label", "12"}, {"left", 10}}));
    const auto before = text->contentBounds();
    // The left option places the text only once; with no remembered point a longer text grows
    // equally to both sides.
    text->setText("123456");
    const auto after = text->contentBounds();
    EXPECT_NEAR((after.xMin + after.xMax) / 2, (before.xMin + before.xMax) / 2, 1e-9);
}

TEST_F(TextFixture, TextsArePlacedByTheirTopLeftCorner) {
    const auto options = Table::of({{"label", "Zorvane"}, {"left", 30}, {"top", 40}});
    // The cast gives both kinds of text one element type, which the braced list needs.
    for (const auto& text : {platform::DisplayObjectPtr(texts->newText(options)),
                             platform::DisplayObjectPtr(texts->newAutoAlignText(options))}) {
        EXPECT_NEAR(text->contentBounds().xMin, 30, 1e-9);
        EXPECT_NEAR(text->contentBounds().yMin, 40, 1e-9);
    }
}

TEST_F(TextFixture, AShadowTextDrawsItsCopyOffsetAndBeneath) {
    const auto text =
        texts->newShadowText(Table::of({{"label", "Ready"},
                                        {"left", 20},
                                        {"top", 30},
                                        {"shadowOffset", Table::of({{"x", 2}, {"y", 2}})}}));
    EXPECT_EQ(text->child(1), text->shadow());
    EXPECT_EQ(text->child(2), text->main());
    const auto main = text->main()->contentBounds();
    const auto shadow = text->shadow()->contentBounds();
    EXPECT_NEAR(shadow.xMin - main.xMin, 2, 1e-9);
    EXPECT_NEAR(shadow.yMin - main.yMin, 2, 1e-9);
    // The main copy stays at the requested left edge, so the offset moves the shadow alone.
    EXPECT_NEAR(main.xMin, 20, 1e-9);

    // A new text reaches both copies, and the group keeps its anchor.
    text->setReferencePoint(ReferencePoint::CenterLeft);
    text->setPosition(100, 50);
    const double left = text->contentBounds().xMin;
    text->set("text", "Ready, steady");
    EXPECT_EQ(text->shadow()->text(), "Ready, steady");
    EXPECT_EQ(text->main()->text(), "Ready, steady");
    EXPECT_NEAR(text->contentBounds().xMin, left, 1e-9);
    EXPECT_EQ(text->x(), 100);
}

TEST_F(TextFixture, ShadowTextsWithoutAnOffsetShareOneDefault) {
    const auto first = Table::make();
    const auto second = Table::make();
    texts->newShadowText(first);
    texts->newUpdatableShadowText(second);
    // Two missing tables would also compare equal, so the default is first shown to have been
    // written into the options.
    ASSERT_TRUE(first->table("shadowOffset"));
    EXPECT_EQ(first->table("shadowOffset"), second->table("shadowOffset"));
    EXPECT_EQ(first->table("shadowOffset")->get("x"), Value(0));
}

TEST_F(TextFixture, ACountingShadowTextCountsOnBothCopies) {
    const auto text = texts->newUpdatableShadowText(Table::of({{"value", 5}}));
    EXPECT_EQ(text->main()->text(), "5");
    // Two steps of 2, by way of 7; the 200 ms that follow leave ample room for both.
    text->setValue(9, 40, 20);
    app.advance(200);
    EXPECT_EQ(text->main()->text(), "9");
    EXPECT_EQ(text->shadow()->text(), "9");
    EXPECT_EQ(text->get("value"), Value(9));
}
