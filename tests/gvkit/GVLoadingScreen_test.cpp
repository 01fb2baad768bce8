/*
 * Drives the loading overlay by moving time on by hand, and checks what it shows and when the
 * target scene opens. The fixture registers a "Home" scene that counts its own events, publishes
 * the screen globals and loads the module; a test then picks a device, calls gotoSceneWithLoading
 * and lets time pass with app.advance. Results are read back from the scene manager and from the
 * overlay's children. The test of the launch picture table instead calls the static launchImageFor
 * directly and needs no overlay.
 */
#include "gvkit/GVLoadingScreen.hpp"

#include <gtest/gtest.h>

#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/render/Bitmap.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "support/TestApp.hpp"

using gv::GVLoadingScreen;
using gv::Table;

namespace {

// A scene that counts how often it was created and shown.
class CountingScene : public platform::Scene {
public:
    int created = 0;
    int shown = 0;

protected:
    void sceneEvent(const gv::TablePtr& event) override {
        const auto name = event->stringOr("name", "");
        if (name == "create") ++created;
        // A show event counts only in its "did" phase, so a showing reported in several phases
        // still adds one.
        if (name == "show" && event->stringOr("phase", "") == "did") ++shown;
    }
};

// Members are initialised in order of declaration: app has to come first, because scenes is a
// reference to a service held by its runtime.
struct LoadingFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<CountingScene> home = std::make_shared<CountingScene>();
    platform::SceneManager& scenes = app.runtime().service<platform::SceneManager>();
    std::shared_ptr<GVLoadingScreen> loading;

    LoadingFixture() {
        // Resources are looked up in the temporary directory, where picture() writes. A test that
        // writes nothing there therefore has no launch picture.
        app.useTemporaryResources();
        // The loader hands out the same home object whenever it runs, so a test can read the
        // scene's counters through the fixture.
        app.runtime().modules().add("Home", [this] { return gv::Value(home); });
        // The centre is half of the 480 by 320 screen set below; the expected bar x of 240 and
        // picture position (240, 160) come from it.
        gv::setGlobal("centerX", 240);
        gv::setGlobal("centerY", 160);
        gv::setGlobal("screenWidth", 480);
        gv::setGlobal("screenHeight", 320);
        loading = platform::requireAs<GVLoadingScreen>("gvkit.GVLoadingScreen");
    }
    // Replaces the whole platform table, so flags from an earlier call do not linger. Call it
    // before gotoSceneWithLoading; the desktop test gets its behaviour by not calling it.
    void onDevice(const char* flag, bool iPad = false) {
        gv::setGlobal("platform", Table::of({{flag, true}, {"iPad", iPad}}));
    }
    // Writes a 4 by 4 picture: 16 pixels of four bytes make the 64 values. Its size is irrelevant
    // to the tests, which expect the display size of the chosen row. A failed ASSERT here leaves
    // this helper, not the calling test.
    void picture(const std::string& name) {
        auto bitmap = platform::Bitmap::fromPixels(4, 4, std::vector<std::uint8_t>(64, 200));
        ASSERT_TRUE(bitmap->savePNG(app.temporaryDirectory() / name));
    }
    // The bar is the overlay's last child, behind any picture in the list. The overlay must be
    // showing, or there is nothing to dereference.
    platform::GroupPtr bar() const {
        return std::dynamic_pointer_cast<platform::Group>(loading->overlay()->children().back());
    }
    // Index 1 is the frame, 2 the track and 3 the fill. Index 4 is the message, a Text, for which
    // this cast gives null.
    std::shared_ptr<platform::RoundedRect> barPart(std::size_t index) const {
        return std::dynamic_pointer_cast<platform::RoundedRect>(bar()->child(index));
    }
};

}  // namespace

TEST_F(LoadingFixture, OnADesktopTheSceneOpensAtOnce) {
    loading->gotoSceneWithLoading("Home");
    // No time has been advanced, so the scene must have opened inside the call itself.
    EXPECT_EQ(scenes.currentSceneName(), "Home");
    EXPECT_FALSE(loading->overlay());
}

TEST_F(LoadingFixture, TheSceneOpensWhenTheBarHasFilledAndTheOverlayGoesWithIt) {
    onDevice("android");
    loading->gotoSceneWithLoading("Home", Table::of({{"loadTime", 2000}}));
    ASSERT_TRUE(loading->overlay());
    EXPECT_EQ(home->created, 1);  // preloaded at once
    // Preloading creates the scene without making it current; that waits for the bar.
    EXPECT_EQ(scenes.currentSceneName(), "");
    app.advance(1950);
    EXPECT_EQ(scenes.currentSceneName(), "");
    ASSERT_TRUE(loading->overlay());
    // Holding the fill keeps the object alive after the overlay is gone, so isRemoved can still be
    // asked at the end.
    const auto fill = barPart(3);
    EXPECT_GT(fill->width(), 150);
    // 1950 + 100 = 2050 ms, just past the load time of 2000.
    app.advance(100);
    EXPECT_EQ(scenes.currentSceneName(), "Home");
    EXPECT_FALSE(loading->overlay());
    EXPECT_TRUE(fill->isRemoved());
}

TEST_F(LoadingFixture, TheBarFadesInAndTheFillGrowsToTheFrame) {
    onDevice("ios");
    loading->gotoSceneWithLoading("Home", Table::of({{"barY", 250}}));
    EXPECT_DOUBLE_EQ(bar()->alpha(), 0);
    const auto frame = barPart(1);
    const auto track = barPart(2);
    const auto fill = barPart(3);
    // The frame is 4 wider than the track's 200, a rim of 2 on either side.
    EXPECT_EQ(frame->width(), 204);
    EXPECT_EQ(frame->height(), 20);
    EXPECT_EQ(frame->cornerRadius(), 8);
    EXPECT_EQ(frame->x(), 240);  // barX absent: centerX
    EXPECT_EQ(frame->y(), 250);
    EXPECT_EQ(track->width(), 200);
    EXPECT_DOUBLE_EQ(track->alpha(), 0.7);
    EXPECT_EQ(fill->width(), 10);
    // The fill's x starts at 142 and ends at 240 while its width goes from 10 to 200, so both have
    // to change together.
    EXPECT_EQ(fill->x(), 240 - 98);
    app.advance(300);
    EXPECT_DOUBLE_EQ(bar()->alpha(), 1);
    // No loadTime was given; 5300 ms in all has to outlast the default one.
    app.advance(5000);
    EXPECT_EQ(scenes.currentSceneName(), "Home");
    EXPECT_EQ(fill->width(), 200);
    EXPECT_EQ(fill->x(), 240);
}

TEST_F(LoadingFixture, TheMessageIsOneOfTheFifteenInSizeElevenAndGrey) {
    onDevice("ios");
    // Repeating the call samples several messages. With a loadTime of 10, advancing by 100 closes
    // the overlay before the next round; otherwise the next call would merely change the target of
    // the one still showing.
    for (int i = 0; i < 20; ++i) {
        loading->gotoSceneWithLoading("Home",
                                      Table::of({{"loadTime", 10}, {"textFont", "cartonsix"}}));
        const auto message = std::dynamic_pointer_cast<platform::Text>(bar()->child(4));
        ASSERT_TRUE(message);
        EXPECT_NE(std::find_if(GVLoadingScreen::kMessages.begin(), GVLoadingScreen::kMessages.end(),
                               [&](const char* m) { return message->text() == m; }),
                  GVLoadingScreen::kMessages.end());
        EXPECT_EQ(message->fontSize(), 11);
        EXPECT_EQ(message->font(), "cartonsix");
        EXPECT_EQ(message->colour(), platform::Colour::grey(75));
        app.advance(100);
    }
}

TEST_F(LoadingFixture, TheLaunchPictureIsTheFirstOfItsRowThatExists) {
    picture("Default@2x~iphone.png");
    onDevice("ios");
    // 960 by 640 pixels over 480 by 320 units is the double scale, which selects the row naming
    // the @2x file written above.
    app.setOutputSize(960, 640);  // two pixels per unit
    loading->gotoSceneWithLoading("Home");
    const auto image = std::dynamic_pointer_cast<platform::Image>(loading->overlay()->child(1));
    ASSERT_TRUE(image);
    // A portrait picture of 320 by 480, turned by -90 degrees about the centre, covers the 480 by
    // 320 landscape screen.
    EXPECT_EQ(image->width(), 320);
    EXPECT_EQ(image->height(), 480);
    EXPECT_EQ(image->rotation(), -90);
    EXPECT_EQ(image->x(), 240);
    EXPECT_EQ(image->y(), 160);
}

TEST_F(LoadingFixture, MissingPicturesLeaveOnlyTheBar) {
    onDevice("android");
    loading->gotoSceneWithLoading("Home", Table::of({{"loadTime", 100}}));
    EXPECT_EQ(loading->overlay()->numChildren(), 1u);
    app.advance(200);
    EXPECT_EQ(scenes.currentSceneName(), "Home");
}

TEST_F(LoadingFixture, LaunchPicturesFollowScreenAndDevice) {
    struct Case {
        const char* what;
        bool landscape, android, iPad;
        double width, height;
        bool doubleScale;
        // Candidate names in order of preference; comparing the vectors checks the order too.
        std::vector<std::string> files;
        double w, h, rotation;
    };
    // Phone pictures are portrait, so landscape rows keep the portrait size and turn it by -90,
    // while the iPad has landscape pictures and needs no turn. The "iPhone 568 portrait" row
    // passes no double scale and still expects the @2x names: the long side of 568 decides there.
    const Case cases[] = {
        {"Android landscape", true, true, false, 480, 320, true, {"Default.png"}, 320, 480, -90},
        {"Android portrait",
         false,
         true,
         false,
         320,
         480,
         false,
         {"Default.png", "Default~iphone.png"},
         320,
         480,
         0},
        {"iPhone 568 landscape",
         true,
         false,
         false,
         568,
         320,
         true,
         {"Default-568h@2x.png"},
         320,
         568,
         -90},
        {"iPhone double landscape",
         true,
         false,
         false,
         480,
         320,
         true,
         {"Default@2x~iphone.png"},
         320,
         480,
         -90},
        {"iPhone landscape",
         true,
         false,
         false,
         480,
         320,
         false,
         {"Default~iphone.png"},
         320,
         480,
         -90},
        {"iPhone 568 portrait",
         false,
         false,
         false,
         320,
         568,
         false,
         {"Default-568h@2x.png", "Default@2x~iphone.png"},
         320,
         568,
         0},
        {"iPad double landscape",
         true,
         false,
         true,
         480,
         360,
         true,
         {"Default-Landscape@2x~ipad.png"},
         480,
         360,
         0},
        {"iPad landscape",
         true,
         false,
         true,
         480,
         360,
         false,
         {"Default-Landscape~ipad.png"},
         480,
         360,
         0},
        {"iPad portrait",
         false,
         false,
         true,
         360,
         480,
         false,
         {"Default-Portrait~ipad.png", "Default~ipad.png", "Default~iphone.png"},
         360,
         480,
         0},
        {"iPad double portrait",
         false,
         false,
         true,
         360,
         480,
         true,
         {"Default-Portrait@2x~ipad.png", "Default@2x~ipad.png", "Default@2x~iphone.png"},
         360,
         480,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = GVLoadingScreen::launchImageFor(c.landscape, c.android, c.iPad, c.width,
                                                           c.height, c.doubleScale);
        EXPECT_EQ(image.files, c.files);
        EXPECT_EQ(image.width, c.w);
        EXPECT_EQ(image.height, c.h);
        EXPECT_EQ(image.rotation, c.rotation);
    }
}

TEST_F(LoadingFixture, ASecondCallWhileShowingOnlyChangesTheTarget) {
    auto other = std::make_shared<CountingScene>();
    app.runtime().modules().add("Other", [other] { return gv::Value(other); });
    onDevice("ios");
    loading->gotoSceneWithLoading("Home", Table::of({{"loadTime", 1000}}));
    const auto overlay = loading->overlay();
    loading->gotoSceneWithLoading("Other");
    // The same pointer shows that the running overlay was kept, not rebuilt.
    EXPECT_EQ(loading->overlay(), overlay);
    // 1100 ms passes the loadTime of 1000 from the first call, which still governs although the
    // second call gave none.
    app.advance(1100);
    EXPECT_EQ(scenes.currentSceneName(), "Other");
}
