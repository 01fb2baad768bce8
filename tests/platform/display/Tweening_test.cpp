// Display objects as the library's tween engines see them: animatable properties, move-by steps
// and the fill-colour setter.
#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "ModuleRegistry.hpp"
#include "gvkit/GVColorTransition.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/tween/TransitionFunctions.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

TEST(Tweening, TheEngineMovesAndTurnsDisplayObjectsThroughTheirOwnSteps) {
    TestApp app;
    // Modules are registered before requireAs looks the engine up by name.
    zorvane::registerModules(app.runtime().modules());
    const auto engine = platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved");
    auto group = std::make_shared<fixtures::MoveCountingGroup>();
    // The rectangle is a child of the group, so parent and child are tweened at the same time
    // without disturbing each other.
    display::stageGroup()->insert(group);
    auto rect = display::newRect(group, 0, 0, 10, 10);
    gv::TweenParams params;
    params.x = 100;
    params.rotation = 90;
    params.maskScaleX = 3;
    params.time = 200;
    engine->to(group, params);
    gv::TweenParams fade;
    fade.alpha = 0;
    fade.time = 100;
    engine->to(rect, fade);
    // Both tweens, of 200 and 100 ms, are over by 300 ms, so the checks below see final values.
    app.advance(300);
    EXPECT_NEAR(group->x(), 100, 1e-9);
    EXPECT_NEAR(group->rotation(), 90, 1e-9);
    EXPECT_NEAR(group->maskScaleX(), 3, 1e-9);
    EXPECT_GT(group->moves, 5);  // every step went through its move-by
    EXPECT_EQ(rect->alpha(), 0);
}

TEST(Tweening, TheColourTweenRecoloursShapesAndTexts) {
    TestApp app;
    zorvane::registerModules(app.runtime().modules());
    // The result is dropped: the call is made for its effect, ahead of requiring the colour
    // module.
    platform::transitionGlobal();
    const auto colour = platform::requireAs<gv::GVColorTransition>("gvkit.GVColorTransition");
    auto rect = display::newRect(nullptr, 0, 0, 10, 10);
    auto text = display::newText(nullptr, TextOptions{"x"});
    colour->colorTransition(rect, gv::GVColorTransition::Colour{255, 0, 0},
                            gv::GVColorTransition::Colour{0, 0, 255}, 200);
    // No start colour is passed for the text, so only the end colour is specified and checked.
    colour->colorTransition(text, std::nullopt, gv::GVColorTransition::Colour{0, 128, 0}, 100);
    app.advance(300);
    // The fill is a variant, and std::get throws if it holds something other than a plain colour.
    // Colours given with three components arrive with alpha 255.
    EXPECT_EQ(std::get<Colour>(rect->fill()), (Colour{0, 0, 255, 255}));
    EXPECT_EQ(text->colour(), (Colour{0, 128, 0, 255}));
}
