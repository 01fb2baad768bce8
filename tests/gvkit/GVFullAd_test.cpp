/*
 * Follows GVFullAd from choosing a banner to showing and closing it. init loads a JSON document,
 * takes the first entry meant for this application and gets its picture from the cache or the
 * server; whatever fails on the way leads to the configured default. showFullAd then puts a
 * dimming rectangle, a close image and the banner picture on a layer that a tap takes away. The
 * fixture serves document and picture from a loopback server, and its init helper runs frames
 * until the requests are answered, so tests can check the choice right after it.
 */
#include "gvkit/GVFullAd.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Fixtures.hpp"
#include "platform/display/Shape.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/SystemServices.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::GVFullAd;
using gv::Table;
using gv::Value;

namespace {

constexpr const char* kBundle = "com.example.zorvane";
// Seconds since the epoch. With the app's clock started at a known moment, tests can give cached
// files an exact age.
constexpr std::int64_t kNow = 1'800'000'000;

// The house banner of a game whose banner document and pictures come from a loopback server; the
// temporary folder is also the resource folder, where the default banner lies.
struct FullAdFixture : ::testing::Test {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    std::shared_ptr<GVFullAd> fullAd;

    FullAdFixture() {
        // The library's close button goes along into the test's resource folder.
        const std::string close = "gvkit/GVAssets/GVClose_button.png";
        const auto& folders = app.runtime().service<platform::Folders>();
        // The path has to be taken before useTemporaryResources() changes the resource folder; the
        // same lookup two lines on then gives the place to copy to.
        const auto button = folders.pathForFile(close, platform::Folders::Base::Resource);
        app.useTemporaryResources();
        const auto copy = folders.pathForFile(close, platform::Folders::Base::Resource);
        // copy_file does not create missing folders, so the target's parents are made first.
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(button, copy);
        app.clock().setEpochStart(kNow);
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."},
                                             {"libAssetsFolder", "gvkit/GVAssets/"},
                                             {"androidBundle", kBundle}}));
        // Two different defaults, so a test can tell from the picture's name which platform was
        // assumed.
        gv::setGlobal(
            "configGVFullAd",
            Table::of({{"androidDefault", Table::of({{"img", "android-banner.png"},
                                                     {"url", "https://android.example/"}})},
                       {"iosDefault",
                        Table::of({{"img", "ios-banner.png"}, {"url", "https://ios.example/"}})}}));
        platform::require("gvkit.GVScreenDimensions");
        platform::require("gvkit.GVAnalytics");
        app.runtime().service<platform::Analytics>().init("key");
        // Green inside a yellow frame, 64 x 64: the banner's picture.
        fixtures::writePng(app.temporaryDirectory() / "picture.png", 64, 64, [](int x, int y) {
            // The frame is 4 pixels wide on each side: columns and rows 0 to 3 and 60 to 63.
            const bool frame = x < 4 || y < 4 || x >= 60 || y >= 60;
            return frame ? platform::Bitmap::Pixel{240, 200, 30, 255}
                         : platform::Bitmap::Pixel{20, 160, 60, 255};
        });
        // The bytes are those of the PNG written above, although the address ends in .jpg; tests
        // compare the downloaded file with them byte for byte.
        server.answer("/img/house.jpg", {200, picture(), "image/jpeg"});
        fullAd = platform::requireAs<GVFullAd>("gvkit.GVFullAd");
    }
    // Reads the file the constructor wrote and dereferences the result directly, so it must not be
    // called before that file exists.
    std::string picture() const {
        return *platform::Files::readText(app.temporaryDirectory() / "picture.png");
    }
    // Builds one member of the document as raw JSON. apps must bring its own quotation marks,
    // extra its own leading comma, and name is not escaped, so JSON escapes in it take effect when
    // the document is parsed.
    std::string entry(const std::string& name, const std::string& apps,
                      const std::string& extra = "") const {
        return "\"" + name + "\": {\"apps\": [" + apps + "], \"img\": \"" +
               server.url("/img/house.jpg") + "\", \"url\": \"https://house.example/" + name +
               "\"" + extra + "}";
    }
    void serve(const std::string& document, int status = 200) {
        server.answer("/fullbanner.json", {status, document, "application/json"});
    }
    // Runs init until every request it made has been answered.
    void init(const std::optional<std::string>& url) {
        // Without an address no request is pending afterwards, so the wait below ends at once.
        fullAd->init(url);
        auto& http = app.runtime().service<platform::HttpClient>();
        app.runUntil([&] { return http.pendingCount() == 0; });
    }
    void initFromServer() { init(server.url("/fullbanner.json")); }
    // Counts from the start of the server, so a test with several rounds has to compare against an
    // earlier count.
    std::size_t pictureRequests() const {
        std::size_t n = 0;
        for (const auto& r : server.received()) n += r.path == "/img/house.jpg" ? 1u : 0u;
        return n;
    }
    // Sets the cached picture's modification time, in seconds since the epoch.
    void cachePicture(const std::string& file, std::int64_t modified) {
        const auto path = app.temporaryDirectory() / file;
        fixtures::writeText(path, picture());
        // Access and modification time get the same whole second, with no nanoseconds that could
        // blur the limit of one hour.
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    double metric(const char* name) const { return gv::globals()->get(name).asNumber(); }
};

}  // namespace

TEST_F(FullAdFixture, TheBannerForTheApplicationIsChosenAndItsPictureDownloadedOnce) {
    // The first entry is for another application, the second names this one as the last of two,
    // and the third fits too but comes later. The choice depends on the order in the document.
    serve("{" + entry("other", "\"com.example.other\"") + ", " +
          entry("house", "\"com.example.x\", \"" + std::string(kBundle) + "\"") + ", " +
          entry("later", "\"" + std::string(kBundle) + "\"") + "}");
    initFromServer();
    ASSERT_TRUE(fullAd->isInitialised());
    EXPECT_FALSE(fullAd->usingDefault());
    EXPECT_EQ(fullAd->banner()->img, "house.jpg") << "the first entry of the document that fits";
    EXPECT_EQ(fullAd->banner()->url, "https://house.example/house");
    // The document itself is kept in the temporary folder too, under a fixed name.
    EXPECT_TRUE(platform::Files::exists(app.temporaryDirectory() / "fullbanner-info.json"));
    EXPECT_EQ(platform::Files::readText(app.temporaryDirectory() / "house.jpg"), picture());
    EXPECT_EQ(pictureRequests(), 1u);
}

TEST_F(FullAdFixture, ACachedPictureIsUsedForAnHourUnlessPurged) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> modified;  // none: no file
        const char* extra;
        bool downloads;
    };
    // The limit is inclusive: a picture aged 3600 s is still used, one aged 3601 s is fetched
    // again. Purging takes the text "true"; the JSON boolean has no effect.
    const Case cases[] = {
        {"no file", std::nullopt, "", true},
        {"modified exactly 3600 s ago", kNow - 3600, "", false},
        {"modified 3601 s ago", kNow - 3601, "", true},
        {"purged", kNow - 10, ", \"purge\": \"true\"", true},
        {"purge that is not the text \"true\"", kNow - 10, ", \"purge\": true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous round downloaded or cached, so that the age set here is the
        // one that counts.
        std::filesystem::remove(app.temporaryDirectory() / "house.jpg");
        if (c.modified) cachePicture("house.jpg", *c.modified);
        serve("{" + entry("house", "\"" + std::string(kBundle) + "\"", c.extra) + "}");
        // The request count grows over all rounds, so the number for this round is the difference
        // from here.
        const auto before = pictureRequests();
        initFromServer();
        ASSERT_TRUE(fullAd->isInitialised());
        EXPECT_FALSE(fullAd->usingDefault());
        EXPECT_EQ(fullAd->banner()->img, "house.jpg");
        EXPECT_EQ(pictureRequests() - before, c.downloads ? 1u : 0u);
    }
}

TEST_F(FullAdFixture, EveryFailureFallsBackToTheDefaultWithItsLine) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the table can hold the preparation for each case
        // and the loop runs it when its turn comes.
        std::function<void(FullAdFixture&)> arrange;
        bool withAddress;
        const char* line;
    };
    const std::string bundle = "\"" + std::string(kBundle) + "\"";
    const Case cases[] = {
        {"no address", [](FullAdFixture&) {}, false,
         "WARNING: No json url specified, using default"},
        {"the document cannot be had", [](FullAdFixture& f) { f.serve("", 404); }, true,
         "WARNING: Fullbanner Info Download failed, using default"},
        {"the document is no JSON object", [](FullAdFixture& f) { f.serve("[1, 2"); }, true,
         "WARNING: Fullbanner Info Download failed, using default"},
        {"no banner for this application",
         [](FullAdFixture& f) { f.serve("{" + f.entry("house", "\"com.example.other\"") + "}"); },
         true, "WARNING: No fullbanner for this app, using default"},
        {"the picture cannot be had",
         [bundle](FullAdFixture& f) {
             // Replaces the good answer for the picture and stays in place, which is why this case
             // stands at the end of the table.
             f.server.answer("/img/house.jpg", {404, "", "text/plain"});
             f.serve("{" + f.entry("house", bundle) + "}");
         },
         true, "WARNING: Fullbanner Img Download failed, using default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears earlier output: two cases expect the same line, and the second must not pass on
        // the line printed for the first.
        app.clearPrinted();
        c.arrange(*this);
        init(c.withAddress ? std::optional<std::string>(server.url("/fullbanner.json"))
                           : std::nullopt);
        EXPECT_TRUE(app.printedLine(c.line));
        ASSERT_TRUE(fullAd->isInitialised());
        EXPECT_TRUE(fullAd->usingDefault());
        EXPECT_EQ(fullAd->banner()->img, "ios-banner.png") << "not an Android device";
    }
    // On Android the Android default; without any default nothing is chosen.
    gv::setGlobal("platform", Table::of({{"android", true}}));
    init(std::nullopt);
    EXPECT_EQ(fullAd->banner()->img, "android-banner.png");
    EXPECT_EQ(fullAd->banner()->url, "https://android.example/");
    // An empty table counts as no default, even though the key for the platform is there.
    gv::setGlobal("configGVFullAd", Table::of({{"androidDefault", Table::make()}}));
    // The fixture's object already holds a banner from the rounds above, so a new one is needed to
    // see that nothing gets chosen.
    auto fresh = std::make_shared<GVFullAd>();
    fresh->init(std::nullopt);
    EXPECT_FALSE(fresh->isInitialised());
}

TEST_F(FullAdFixture, BannerNamesThatAreNoPlainFileNamesAreSkipped) {
    const std::string bundle = "\"" + std::string(kBundle) + "\"";
    const std::string unsafe[] = {
        "", "/", "\\\\", "..", "../up", "a/b", "a\\u0000b", ".hidden", std::string(65, 'n')};
    std::string document = "{";
    for (const auto& name : unsafe) document += entry(name, bundle) + ", ";
    // The one acceptable name, exactly 64 characters long, comes last, so it is reached only if
    // the others are skipped without ending the search.
    document += entry(std::string(64, 'n'), bundle) + "}";
    serve(document);
    initFromServer();
    ASSERT_TRUE(fullAd->isInitialised());
    // The local file is named after the entry, with the extension of the picture's address: the
    // picture itself is still fetched from /img/house.jpg.
    EXPECT_EQ(fullAd->banner()->img, std::string(64, 'n') + ".jpg");
    std::size_t warnings = 0;
    for (const auto& line : app.printed()) {
        warnings += line.ends_with("skipped: its name is not a plain file name") ? 1u : 0u;
    }
    EXPECT_EQ(warnings, std::size(unsafe));
    EXPECT_EQ(pictureRequests(), 1u);
    // If the name "../up" were used, its picture would land one folder above the temporary one.
    EXPECT_FALSE(platform::Files::exists(app.temporaryDirectory().parent_path() / "up.jpg"));
}

TEST_F(FullAdFixture, ShowingBeforeAChoiceOnlyWarns) {
    // No init has run, so there is no banner to show; the call must print its warning and build no
    // layer.
    fullAd->showFullAd();
    EXPECT_TRUE(app.printedLine("WARNING: GVFullAd not initiated yet, call init first"));
    EXPECT_FALSE(fullAd->layer());
}

TEST_F(FullAdFixture, TheBannerRisesOverADimmedScreenAndATapOpensItsAddress) {
    serve("{" + entry("house", "\"" + std::string(kBundle) + "\"") + "}");
    initFromServer();
    fullAd->showFullAd();
    const auto layer = fullAd->layer();
    ASSERT_TRUE(layer);
    // Children count from 1 and later ones lie on top: the dimming rectangle, then the close
    // image, then the picture.
    const auto dim = std::dynamic_pointer_cast<platform::Rect>(layer->child(1));
    ASSERT_TRUE(dim);
    EXPECT_EQ(std::get<platform::Colour>(dim->fill()), (platform::Colour{255, 255, 255, 255}));
    EXPECT_DOUBLE_EQ(dim->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(dim->contentBounds().width(), metric("screenWidth"));
    // The rectangle reports the touch as handled, so the covered screen does not react to it.
    EXPECT_TRUE(dim->dispatchEvent(Table::of({{"name", "touch"}, {"phase", "began"}})));
    const auto close = layer->child(2);
    // The image is 44 units wide, so with its centre 22 units in from the right and the top it
    // sits exactly in the corner.
    EXPECT_DOUBLE_EQ(close->x(), metric("screenRight") - 22);
    EXPECT_DOUBLE_EQ(close->y(), metric("screenTop") + 22);
    EXPECT_DOUBLE_EQ(close->contentWidth(), 44);
    const auto picture = fullAd->picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(layer->child(3), picture) << "above the close image";
    EXPECT_DOUBLE_EQ(picture->contentWidth(), 320);
    EXPECT_DOUBLE_EQ(picture->x(), metric("centerX"));
    // The square picture is scaled to 320 units, so a centre 160 below the bottom edge puts its
    // upper edge right on that line.
    EXPECT_DOUBLE_EQ(picture->y(), metric("screenBottom") + 160) << "just below the screen";
    const auto& events = app.analytics().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "fullbanner-impression");

    // 100 of the 250 ms have passed: y grows downwards, so a value above centerY means the picture
    // is still on its way up.
    app.advance(100);
    EXPECT_GT(picture->y(), metric("centerY"));
    // 270 ms in total, past the end of the movement, so the position must be exact.
    app.advance(170);
    EXPECT_DOUBLE_EQ(picture->y(), metric("centerY")) << "risen in 250 ms";

    app.tap(picture->x(), picture->y());
    EXPECT_EQ(app.system().openedURLs(), std::vector<std::string>{"https://house.example/house"});
    EXPECT_FALSE(fullAd->layer());
    EXPECT_TRUE(picture->isRemoved());
    // The test still holds the picture, so it can check that closing took the touch listener off
    // as well as removing the picture from the screen.
    EXPECT_FALSE(picture->hasEventListener("touch"));
}

TEST_F(FullAdFixture, TheCloseImageClosesWithoutOpeningAnything) {
    init(std::nullopt);
    // The file is written after init, which needs just the default's name, but before showFullAd,
    // which loads the picture.
    fixtures::writePng(app.temporaryDirectory() / "ios-banner.png", 64, 64,
                       fixtures::solid(0, 0, 255));
    fullAd->showFullAd();
    ASSERT_TRUE(fullAd->picture()) << "the default's picture from the resources";
    // Taps the centre of the close image. The layer has to go while the list of opened addresses
    // stays empty.
    app.tap(metric("screenRight") - 22, metric("screenTop") + 22);
    EXPECT_FALSE(fullAd->layer());
    EXPECT_TRUE(app.system().openedURLs().empty());
}

TEST_F(FullAdFixture, ThePictureOfTheFullBanner) {
    app.enableDisplay(960, 640);
    // A backdrop of known colour lets the dimmed pixels further down be calculated.
    auto backdrop = platform::display::newRect(nullptr, 0, 0, 480, 320);
    backdrop->setFillColour(30, 30, 90, 255);
    serve("{" + entry("house", "\"" + std::string(kBundle) + "\"") + "}");
    initFromServer();
    fullAd->showFullAd();
    // Longer than the 250 ms of the rise, so the picture stands still in the centre when the frame
    // is taken.
    app.advance(300);
    app.writeFrame("full-banner.png");
    // The middle of the 480 x 320 area, inside the green part; 8 steps of tolerance per channel
    // allow for drawing differences.
    const auto p = app.pixelAt(240, 160);
    EXPECT_NEAR(p[0], 20, 8);
    EXPECT_NEAR(p[1], 160, 8);
    EXPECT_NEAR(p[2], 60, 8);
    // 64 pixels drawn over 320 units make each pixel 5 units wide. The picture starts at 240 - 160
    // = 80, so its 4-pixel frame covers 80 to 100.
    const auto frame = app.pixelAt(85, 160);
    EXPECT_NEAR(frame[0], 240, 8) << "its frame at the banner's left edge, 320 units wide";
    EXPECT_NEAR(frame[2], 30, 8);
    // Left of the picture's edge at 80, so this is backdrop under white at alpha 0.5: red (30 +
    // 255) / 2 = 142, blue (90 + 255) / 2 = 172.
    const auto dimmed = app.pixelAt(40, 160);
    EXPECT_NEAR(dimmed[0], (30 + 255) / 2, 8) << "the screen under half-white";
    EXPECT_NEAR(dimmed[2], (90 + 255) / 2, 8);
    // With the right edge at 480, the button's centre is at 458 and this point lies 12 units to
    // its left, clear of the picture, which ends at 400.
    const auto corner = app.pixelAt(446, 22);
    // The dimmed backdrop has more blue than red, 172 against 142, so a clear surplus of red can
    // come only from the button.
    EXPECT_GT(corner[0], corner[2] + 40) << "the red close button";
}
