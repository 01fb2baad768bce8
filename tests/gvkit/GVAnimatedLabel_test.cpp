/*
 * Tests a label that floats up, grows and fades over half a second and then calls back. Each test
 * gets a new app, whose style sheet is configured before the label module is loaded, and moves
 * time on by hand with advance, so that positions and callback counts can be read at chosen
 * moments. The callback runs once, either at the end of the animation or at stop.
 */
#include "gvkit/GVAnimatedLabel.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVStyle.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Text.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::AnimatedLabel;
using gv::Table;
using gv::Value;

namespace {

// Labels over a default sheet with a white text style 1 and a black shadow style "shadow".
struct LabelFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<gv::GVAnimatedLabel> labels;
    int calls = 0;

    LabelFixture() {
        auto style = platform::requireAs<gv::GVStyle>("gvkit.GVStyle");
        style->configureDefaultStyleSheet(Table::of(
            {{"text",
              Table::of(
                  {{1, Table::of({{"size", 20}, {"color", Table::list({255, 255, 255, 255})}})},
                   {"shadow",
                    Table::of({{"size", 20}, {"color", Table::list({0, 0, 0, 255})}})}})}}));
        labels = platform::requireAs<gv::GVAnimatedLabel>("gvkit.GVAnimatedLabel");
    }
    // The default argument makes a new table at each call, which matters because options are
    // completed in place. A table passed in without a label gets "+10" written into it.
    std::shared_ptr<AnimatedLabel> label(const gv::TablePtr& options = Table::make()) {
        if (!options->has("label")) options->set("label", "+10");
        return labels->newAnimatedLabel(options);
    }
    Value counter() {
        return Value(gv::makeProcedure([this](const gv::Args&) { ++calls; }));
    }
};

}  // namespace

TEST_F(LabelFixture, ALabelSitsAtTheScreenCentreWithItsShadowBehind) {
    const auto plain = label();
    EXPECT_DOUBLE_EQ(plain->x(), 240);
    EXPECT_DOUBLE_EQ(plain->y(), 160);
    EXPECT_FALSE(plain->shadow());
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Text>(plain->text())->text(), "+10");

    const auto a = Table::of({{"shadowStyle", "shadow"}, {"x", 100}, {"y", 50}});
    const auto b = Table::of({{"shadowStyle", "shadow"}});
    const auto shadowed = label(a);
    // Made only so that its options are completed and can be compared with those of a.
    label(b);
    ASSERT_TRUE(shadowed->shadow());
    ASSERT_EQ(shadowed->children().size(), 2u);
    EXPECT_EQ(shadowed->children()[0], shadowed->shadow());
    EXPECT_DOUBLE_EQ(shadowed->shadow()->x() - shadowed->text()->x(), -1);
    EXPECT_DOUBLE_EQ(shadowed->shadow()->y() - shadowed->text()->y(), 1);
    EXPECT_NEAR(shadowed->contentBounds().centre().x, 100, 1e-9);
    // The options were completed in place, the default offset shared by both.
    EXPECT_EQ(a->get("defaultStyle"), Value(1));
    EXPECT_EQ(a->get("shadowOffset"), b->get("shadowOffset"));
}

TEST_F(LabelFixture, PlayFloatsUpGrowsAndFadesInHalfASecondThenCallsBackOnce) {
    const auto l = label();
    l->play(counter());
    app.advance(250);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(l->alpha(), 0);
    // "inQuad": a quarter of the way at half time.
    EXPECT_NEAR(l->y(), 160 - 20 * 0.25, 1.0);
    // 250 + 270 = 520 ms, past the 500 ms the animation takes, so the end values are reached: y is
    // 160 - 20 = 140.
    app.advance(270);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(l->y(), 140);
    EXPECT_DOUBLE_EQ(l->xScale(), 1.2);
    EXPECT_DOUBLE_EQ(l->yScale(), 1.2);
    EXPECT_DOUBLE_EQ(l->alpha(), 0);
    EXPECT_TRUE(l->callback().isNil());
    app.advance(1000);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(l->isRemoved());  // removing it is the caller's
}

TEST_F(LabelFixture, StopCallsBackAtOnceAndNeverAgain) {
    const auto l = label();
    l->play(counter());
    app.advance(200);
    const double y = l->y();
    l->stop();
    EXPECT_EQ(calls, 1);
    app.advance(1000);
    EXPECT_EQ(calls, 1);
    // stop leaves the label where it was instead of moving it to the end position.
    EXPECT_DOUBLE_EQ(l->y(), y);
    l->stop();  // nothing pending
    EXPECT_EQ(calls, 1);
}

TEST_F(LabelFixture, PausedTimeDoesNotCount) {
    const auto l = label();
    l->play(counter());
    app.advance(250);
    l->pause();
    const double y = l->y();
    app.advance(1000);
    EXPECT_DOUBLE_EQ(l->y(), y);
    EXPECT_EQ(calls, 0);
    l->resume();
    // 250 + 230 = 480 ms of playing, still short of 500; the 40 ms that follow make 520. The 1000
    // ms spent paused are left out.
    app.advance(230);
    EXPECT_EQ(calls, 0);
    app.advance(40);
    EXPECT_EQ(calls, 1);
}
