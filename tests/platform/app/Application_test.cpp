/*
 * Turns lists of command words into launch options, then drives a whole headless run from options
 * set by hand. The first test compares parsed fields, or the exact error text for refused words.
 * The second lets the application run three fixed steps, with content created in the start
 * callback, and judges the result by the timer, the exit code and pixels read back from the
 * written image.
 */
#include "platform/app/Application.hpp"

#include <gtest/gtest.h>

#include "platform/display/Display.hpp"
#include "platform/render/Bitmap.hpp"
#include "support/TestApp.hpp"

using namespace platform;

namespace {

std::optional<LaunchOptions> parse(std::vector<std::string> words, std::string* error) {
    std::vector<char*> argv{const_cast<char*>("zorvane")};
    // These pointers lead into the by-value strings, so they are writable and stay valid until the
    // parser returns; argv[0] is a program name and no option.
    for (auto& w : words) argv.push_back(w.data());
    return parseLaunchOptions(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(Application, LaunchOptions) {
    std::string error;
    const auto options = parse({"--headless", "--frames", "2", "--screenshot", "out.png", "--size",
                                "800x600", "--fixed-step", "--data-dir", "d"},
                               &error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 2u);
    EXPECT_EQ(options->screenshot, "out.png");
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_TRUE(options->fixedStep);
    EXPECT_EQ(options->dataDir, "d");

    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    const Case bad[] = {
        {{"--frames", "x"}, "--frames needs a whole number"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(parse(c.words, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(Application, AHeadlessRunWritesItsLastFrame) {
    const auto file = testing_support::testOutputDirectory() / "application-last-frame.png";
    // A picture left by an earlier run would let the load below succeed even if this run wrote
    // nothing.
    std::filesystem::remove(file);
    LaunchOptions options;
    options.headless = true;
    options.frames = 3;
    options.fixedStep = true;
    options.screenshot = file.string();
    // Both 600 / 480 and 400 / 320 give 1.25, so the scaled stage fills the picture with no border
    // shifting the sampled points.
    options.width = 600;
    options.height = 400;
    Application application(options);
    std::uint64_t framesRun = 0;
    const int code = application.run([&](Application& app) {
        auto rect = display::newRect(nullptr, 0, 0, 240, 160);
        rect->setFillColour(255, 0, 0, 255);
        app.runtime().addFrameStep(FramePhase::EnterFrame, [&] { ++framesRun; });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(framesRun, 3u);
    EXPECT_NEAR(application.runtime().getTimer(), 3 * 1000.0 / 60, 1e-6);  // fixed steps
    const auto shot = Bitmap::load(file, nullptr);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 600);
    EXPECT_EQ(shot->height(), 400);
    // 600 x 400 holds the 480 x 320 stage at 1.25: the red quarter is the top-left 300 x 200.
    EXPECT_EQ(shot->pixel(10, 10), (Bitmap::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(shot->pixel(310, 10), (Bitmap::Pixel{0, 0, 0, 255}));
}
