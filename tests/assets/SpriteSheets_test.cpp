// Every sprite-sheet descriptor against the frame catalogue the scenes rely on: names, indexes in
// character-code order, sizes, trimmed-frame sources, the "-ipad" twins, the atlas images, the
// padding of every frame with its own edge pixels and the animation runs that reach into their
// neighbours.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A hand-written catalogue states which frames each sheet must hold, and the parameterized tests
// run once per sheet, reading its JSON descriptor and PNG from disk and comparing them with the
// catalogue, with the twin or with each other. Small builders expand numbered and equally sized
// frames so that the catalogue stays short. A second table lists animation runs, each a first
// frame and a count, and is checked against the descriptors' own indexes. Both parts rest on one
// rule: a frame's index is its place, counted from 1, among the sheet's names sorted by character
// code.
struct Source {
    int x, y, width, height;
};

// source is set only for trimmed frames and gives the frame's offset within its untrimmed picture,
// followed by that picture's size. Its presence also decides whether the descriptor entry must
// have eight fields or four.
struct Frame {
    std::string name;
    int width, height;
    std::optional<Source> source;
};

struct Atlas {
    std::string folder;  // under assets/
    // The shared stem of the descriptor and image files, with "-ipad" added for the twin. It also
    // serves as the test's name and as the key by which runs find their sheet, so it must be
    // unique in the catalogue.
    std::string name;
    std::vector<Frame> frames;
};

// Shown by gtest in place of the raw bytes of the case.
[[maybe_unused]] void PrintTo(const Atlas& atlas, std::ostream* os) {
    *os << atlas.folder << "/" << atlas.name;
}

std::string numbered(const std::string& prefix, int i) {
    // Pads to two digits, so 7 gives "07" and 12 gives "12". The padding keeps the order by
    // character code equal to the order by number, without which a run would not have consecutive
    // indexes.
    return prefix + (i < 10 ? "0" : "") + std::to_string(i);
}

// "prefix00" .. "prefixNN", all of one size.
std::vector<Frame> run(const std::string& prefix, int first, int last, int w, int h) {
    std::vector<Frame> frames;
    // Both ends are included: first 3 and last 4 with the prefix "bomb" give bomb03 and bomb04.
    for (int i = first; i <= last; ++i) frames.push_back({numbered(prefix, i), w, h, std::nullopt});
    return frames;
}

std::vector<Frame> same(const std::vector<std::string>& names, int w, int h) {
    std::vector<Frame> frames;
    for (const auto& n : names) frames.push_back({n, w, h, std::nullopt});
    return frames;
}

std::vector<Frame> join(std::initializer_list<std::vector<Frame>> parts) {
    std::vector<Frame> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The parameter h is the height of the idle and walking frames; the caught frame has a size of its
// own. bystander(5, 59, 62, 64, 46, 46) gives npc5_caught at 62 by 64 and three more frames at 46
// by 59.
std::vector<Frame> bystander(int n, int h, int caughtW, int caughtH, int idleW, int walkW) {
    const std::string id = "npc" + std::to_string(n);
    return {{id + "_caught", caughtW, caughtH, std::nullopt},
            {id + "_idle", idleW, h, std::nullopt},
            {id + "_walk00", walkW, h, std::nullopt},
            {id + "_walk01", walkW, h, std::nullopt}};
}

const std::vector<Atlas>& catalogue() {
    // Built on first use, so the list is ready when the suite below is registered during static
    // initialization. Entries may stand in any order, because the test sorts a copy before it
    // derives indexes. In the first trimmed frame, 100 by 145 pixels are kept from a picture of
    // 170 by 178, starting at 36, 17.
    static const std::vector<Atlas> atlases = {
        {"ScreenCredits", "Credits-sheet", same({"button_back_down", "button_back_up"}, 62, 45)},
        {"ScreenGame",
         "Boss-sheet",
         {{"buzapper_00", 100, 145, Source{36, 17, 170, 178}},
          {"buzapper_01", 170, 178, Source{0, 0, 170, 178}},
          {"buzapper_02", 148, 152, Source{14, 13, 170, 178}}}},
        {"ScreenGame", "Buffs",
         join({same({"badgeman_fly"}, 18, 62), run("badgeman_get", 0, 3, 34, 77),
               same({"badgeman_idle"}, 37, 55), run("badgeman_walk", 0, 1, 57, 67),
               run("clockman_get", 0, 4, 88, 88),
               same({"clockman_idle", "clockman_walk00", "clockman_walk01"}, 53, 65),
               run("markerman_get", 0, 3, 63, 152), same({"markerman_idle"}, 54, 91),
               same({"markerman_marking"}, 26, 96), run("markerman_walk", 0, 1, 54, 91)})},
        {"ScreenGame", "Enemies-sheet",
         join({same({"manhole", "manhole_prisoner00", "manhole_prisoner01", "manhole_worker00",
                     "manhole_worker01"},
                    55, 22),
               same({"manhole_worker_caught"}, 55, 43), same({"marker"}, 61, 69),
               same({"moth00", "moth01", "mothdead"}, 114, 120), bystander(1, 83, 51, 83, 51, 51),
               bystander(2, 67, 42, 67, 42, 42), bystander(3, 76, 49, 76, 49, 49),
               bystander(4, 97, 69, 105, 69, 69), bystander(5, 59, 62, 64, 46, 46),
               bystander(6, 61, 41, 61, 41, 41), bystander(7, 78, 77, 78, 64, 66),
               run("prisonercaught", 0, 6, 95, 145), same({"prisonerfly"}, 30, 120),
               same({"prisoneridle", "prisonerwalk00", "prisonerwalk01"}, 44, 70),
               same({"trashcan", "trashcan_cat00", "trashcan_cat01", "trashcan_prisoner00",
                     "trashcan_prisoner01"},
                    61, 63)})},
        {"ScreenGame", "Enemies2-sheet",
         join({run("bomb", 0, 2, 63, 32), run("bomb", 3, 4, 326, 238),
               same({"bomb_tap", "bomb_tap_down"}, 50, 71), run("bombhold", 0, 8, 52, 75)})},
        {"ScreenGame",
         "Game-sheet",
         {{"timesup", 132, 139, std::nullopt}, {"toomanymistakes", 146, 172, std::nullopt}}},
        {"ScreenGame", "Hud-sheet",
         join({same({"bt_pause_notpressed", "bt_pause_pressed"}, 37, 37),
               same({"button_marker", "button_marker_down"}, 46, 53), same({"catches"}, 61, 41),
               same({"error_off", "error_on"}, 25, 29), run("timer", 0, 12, 48, 48)})},
        {"ScreenGame", "Pause-sheet",
         join({same({"button_exit", "button_exit_down", "button_restart", "button_restart_down",
                     "button_resume", "button_resume_down"},
                    126, 65),
               same({"pause_title"}, 268, 92)})},
        {"ScreenGameOver", "GameOver-sheet",
         join(
             {same({"buttongo_face", "buttongo_face_down"}, 82, 75),
              same({"buttongo_menu", "buttongo_menu_down", "buttongo_retry", "buttongo_retry_down"},
                   126, 65),
              same({"go_best"}, 195, 89), same({"go_coins"}, 129, 70),
              same({"go_prisoner"}, 157, 100)})},
        {"ScreenHome",
         "home",
         {{"button_fb_down", 99, 71, Source{0, 4, 102, 75}},
          {"button_fb_up", 102, 75, Source{0, 0, 102, 75}},
          {"button_more_down", 82, 55, Source{0, 14, 97, 77}},
          {"button_more_up", 97, 78, Source{0, 0, 97, 77}},
          {"button_options_down", 157, 65, Source{8, 14, 179, 87}},
          {"button_options_up", 180, 87, Source{0, 0, 179, 87}},
          {"button_play_down", 173, 84, Source{0, 6, 177, 90}},
          {"button_play_up", 177, 90, Source{0, 0, 177, 90}},
          {"mainmenubg", 480, 320, std::nullopt}}},
        {"ScreenOptions", "Options-sheet",
         join({same({"button_back_down", "button_back_up"}, 62, 45),
               same({"button_credits", "button_credits_down", "button_off", "button_on"}, 126,
                    65)})},
        {"ScreenPregame", "pregame",
         join({same({"button_back_down", "button_back_up"}, 62, 45),
               same({"button_coinbuy_down", "button_coinbuy_up"}, 110, 58),
               same({"button_howto", "button_howto_down"}, 77, 38),
               same({"button_play_down", "button_play_up"}, 87, 43), same({"coins"}, 75, 34),
               same({"counter_bombdisarmer"}, 19, 42), same({"counter_marker"}, 12, 43),
               same({"item_daytime"}, 112, 150), same({"item_disarmer"}, 150, 158),
               same({"item_endless"}, 145, 152), same({"item_marker"}, 129, 150),
               same({"item_normal"}, 140, 150), same({"item_zapper"}, 88, 149),
               same({"itempanel"}, 244, 256), same({"toggle_off", "toggle_on"}, 63, 57)})},
    };
    return atlases;
}

std::string assetPath(const std::string& relative) {
    return std::string(ZORVANE_SOURCE_DIR) + "/assets/" + relative;
}

json readJson(const std::string& file) {
    std::ifstream in(file);
    // A missing file throws, as does text that does not parse; gtest reports the exception as a
    // failure of the test that asked for it.
    if (!in) throw std::runtime_error("missing " + file);
    return json::parse(in);
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the 4-byte length and 4-byte type of its first
    // chunk, so the width lies at offset 16 and the height at 20. These 24 bytes are enough
    // without decoding the image.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), 24);
    // A missing or shorter file leaves the stream in a failed state. The -1 pair matches no real
    // sheet size, so the caller's comparison fails.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {-1, -1};
    auto word = [&](int at) {
        // The numbers are big-endian: bytes 00 00 01 E0 give 1 * 256 + 224 = 480. Each byte is
        // widened to an unsigned type first, so that shifting the top one by 24 cannot reach a
        // sign bit.
        return static_cast<int>(
            (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
            (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]});
    };
    return {word(16), word(20)};
}

class SpriteSheet : public ::testing::TestWithParam<Atlas> {};

TEST_P(SpriteSheet, NamesIndexesSizesAndSourcesMatchTheCatalogue) {
    const Atlas& atlas = GetParam();
    const json d = readJson(assetPath(atlas.folder + "/" + atlas.name + ".json"));
    std::vector<Frame> expected = atlas.frames;
    // std::string compares by character code, and a name that is the beginning of another comes
    // first: "manhole" stands before "manhole_prisoner00". Digits come before the underscore and
    // the underscore before small letters.
    std::sort(expected.begin(), expected.end(),
              [](const Frame& a, const Frame& b) { return a.name < b.name; });

    ASSERT_EQ(d.size(), 2u) << "a descriptor holds sheet and frameIndex only";
    const json& frames = d.at("sheet").at("frames");
    // The counts must agree before the loop starts, since it uses one position for both lists.
    // Together with the lookup by name, this also rules out extra frames.
    ASSERT_EQ(frames.size(), expected.size());
    ASSERT_EQ(d.at("frameIndex").size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Frame& f = expected[i];
        SCOPED_TRACE(f.name);
        // Has to stop the test here: the const operator[] on the next line requires that the key
        // exists.
        ASSERT_TRUE(d["frameIndex"].contains(f.name));
        // Position 0 in the sorted list has index 1. In Credits-sheet, button_back_down is 1 and
        // button_back_up is 2.
        EXPECT_EQ(d["frameIndex"][f.name].get<int>(), static_cast<int>(i) + 1);
        const json& r = frames[i];
        EXPECT_EQ(r.at("width").get<int>(), f.width);
        EXPECT_EQ(r.at("height").get<int>(), f.height);
        EXPECT_EQ(r.contains("sourceX"), f.source.has_value());
        // Four fields are x, y, width and height; a trimmed frame adds sourceX, sourceY,
        // sourceWidth and sourceHeight. Checking the count catches a field that nobody expects.
        EXPECT_EQ(r.size(), f.source ? 8u : 4u);
        if (f.source) {
            EXPECT_EQ(r.at("sourceX").get<int>(), f.source->x);
            EXPECT_EQ(r.at("sourceY").get<int>(), f.source->y);
            EXPECT_EQ(r.at("sourceWidth").get<int>(), f.source->width);
            EXPECT_EQ(r.at("sourceHeight").get<int>(), f.source->height);
        }
    }
}

TEST_P(SpriteSheet, FramesLieInsideTheAtlasWithoutOverlapping) {
    const Atlas& atlas = GetParam();
    const json d = readJson(assetPath(atlas.folder + "/" + atlas.name + ".json"));
    const int w = d["sheet"]["sheetContentWidth"].get<int>();
    const int h = d["sheet"]["sheetContentHeight"].get<int>();
    const auto [pngW, pngH] = pngSize(assetPath(atlas.folder + "/" + atlas.name + ".png"));
    // The descriptor's stated size must be the image's real one, because the bounds checks below
    // measure frames against the descriptor only.
    EXPECT_EQ(pngW, w);
    EXPECT_EQ(pngH, h);
    const json& frames = d["sheet"]["frames"];
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const json& a = frames[i];
        const int ax = a["x"], ay = a["y"], aw = a["width"], ah = a["height"];
        EXPECT_GE(ax, 0);
        EXPECT_GE(ay, 0);
        EXPECT_LE(ax + aw, w);
        EXPECT_LE(ay + ah, h);
        // Starting at i + 1 compares each pair once and never a frame with itself.
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const json& b = frames[j];
            const int bx = b["x"], by = b["y"], bw = b["width"], bh = b["height"];
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. The right and bottom edges are exclusive, so a frame at x 0 with width 10 and
            // one at x 10 do not overlap.
            const bool apart = ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay;
            EXPECT_TRUE(apart) << "frames " << i + 1 << " and " << j + 1 << " overlap";
        }
    }
}

TEST_P(SpriteSheet, TwinIsExactlyTwiceTheBase) {
    const Atlas& atlas = GetParam();
    const json base = readJson(assetPath(atlas.folder + "/" + atlas.name + ".json"));
    const json twin = readJson(assetPath(atlas.folder + "/" + atlas.name + "-ipad.json"));
    // With equal index tables a name leads to the same position in both sheets, which is what lets
    // the loop below pair the frames by position.
    EXPECT_EQ(twin["frameIndex"], base["frameIndex"]);
    EXPECT_EQ(twin["sheet"]["sheetContentWidth"].get<int>(),
              2 * base["sheet"]["sheetContentWidth"].get<int>());
    EXPECT_EQ(twin["sheet"]["sheetContentHeight"].get<int>(),
              2 * base["sheet"]["sheetContentHeight"].get<int>());
    ASSERT_EQ(twin["sheet"]["frames"].size(), base["sheet"]["frames"].size());
    for (std::size_t i = 0; i < base["sheet"]["frames"].size(); ++i) {
        const json& b = base["sheet"]["frames"][i];
        const json& t = twin["sheet"]["frames"][i];
        // Equal field counts, together with the lookup of each base field in the twin, mean that
        // both entries have the same fields. Position, size and any source fields are all doubled:
        // a width of 62 must become 124.
        ASSERT_EQ(t.size(), b.size());
        for (const auto& [key, value] : b.items())
            EXPECT_EQ(t.at(key).get<int>(), 2 * value.get<int>()) << key;
    }
    const auto [pngW, pngH] = pngSize(assetPath(atlas.folder + "/" + atlas.name + "-ipad.png"));
    EXPECT_EQ(pngW, twin["sheet"]["sheetContentWidth"].get<int>());
    EXPECT_EQ(pngH, twin["sheet"]["sheetContentHeight"].get<int>());
}

// Frames are drawn from their whole rectangle, so filtering at their edges reads half a texel
// beyond them: every frame is framed by copies of its edge pixels, one base pixel wide (two in the
// twin), the corners by its corner pixels.
TEST_P(SpriteSheet, EveryFrameIsPaddedWithItsOwnEdgePixels) {
    const Atlas& atlas = GetParam();
    for (const std::string suffix : {"", "-ipad"}) {
        SCOPED_TRACE(atlas.name + suffix);
        const std::string base = atlas.folder + "/" + atlas.name + suffix;
        const json d = readJson(assetPath(base + ".json"));
        using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
        const Surface raw(IMG_Load(assetPath(base + ".png").c_str()), SDL_FreeSurface);
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        // The conversion gives four bytes per pixel whatever the PNG's own format is, which the
        // address arithmetic and the 32-bit comparison below depend on.
        const Surface png(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0),
                          SDL_FreeSurface);
        ASSERT_NE(png, nullptr);
        // Rows are stepped by pitch, as a surface may have unused bytes at the end of a row. All
        // four bytes are compared, so a difference in alpha alone counts too.
        const auto pixel = [&](int x, int y) {
            std::uint32_t value = 0;
            std::memcpy(&value,
                        static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + x * 4, 4);
            return value;
        };
        const int border = suffix.empty() ? 1 : 2;
        // Mismatches are counted and reported once per image, as one bad border could otherwise
        // print a failure for each of its pixels.
        int wrong = 0;
        for (const json& f : d["sheet"]["frames"]) {
            const int x = f["x"], y = f["y"], w = f["width"], h = f["height"];
            for (int py = y - border; py < y + h + border; ++py) {
                for (int px = x - border; px < x + w + border; ++px) {
                    const bool inside = px >= x && px < x + w && py >= y && py < y + h;
                    if (inside) continue;
                    // Clamping finds the nearest pixel inside the frame. With x 10 and w 5 the
                    // columns are 10 to 14, so column 9 is compared with 10 and column 15 with 14;
                    // at a corner both axes are clamped, which leads to the frame's corner pixel.
                    const int ex = std::clamp(px, x, x + w - 1), ey = std::clamp(py, y, y + h - 1);
                    if (pixel(px, py) != pixel(ex, ey)) ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SpriteSheet, ::testing::ValuesIn(catalogue()),
                         [](const ::testing::TestParamInfo<Atlas>& param) {
                             std::string n = param.param.name;
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "Enemies2-sheet" becomes "Enemies2_sheet".
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// A run is a first frame and a count of consecutive indexes; these are the runs the characters,
// the zapper and the head-up display are built from, with the names each must cover.
struct SpriteRun {
    // Must equal the name of a sheet in the catalogue, because the test looks up the index table
    // by it.
    std::string atlas;
    std::string first;
    int count;
    std::vector<std::string> covers;
};

// Uses the same padding as the catalogue's frames, with both ends included, so names("bombhold",
// 0, 8) yields nine names.
std::vector<std::string> names(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(numbered(prefix, i));
    return out;
}

std::vector<SpriteRun> runs() {
    // Some runs cross from one group of names to the next and hold only because of the sort order:
    // moth00 with a count of 3 reaches mothdead, since digits come before letters. A new frame
    // whose name sorts in between would shift such a run.
    std::vector<SpriteRun> all = {
        {"Enemies-sheet", "prisoneridle", 1, {"prisoneridle"}},
        {"Enemies-sheet", "prisonerwalk00", 2, {"prisonerwalk00", "prisonerwalk01"}},
        {"Enemies-sheet", "prisonercaught00", 6, names("prisonercaught", 0, 5)},
        {"Enemies-sheet", "prisonerfly", 1, {"prisonerfly"}},
        {"Enemies-sheet", "trashcan", 1, {"trashcan"}},
        {"Enemies-sheet", "trashcan_prisoner00", 2, {"trashcan_prisoner00", "trashcan_prisoner01"}},
        {"Enemies-sheet", "trashcan_cat00", 2, {"trashcan_cat00", "trashcan_cat01"}},
        {"Enemies-sheet", "manhole", 1, {"manhole"}},
        {"Enemies-sheet", "manhole_prisoner00", 2, {"manhole_prisoner00", "manhole_prisoner01"}},
        {"Enemies-sheet", "manhole_worker00", 2, {"manhole_worker00", "manhole_worker01"}},
        {"Enemies-sheet", "manhole_worker_caught", 1, {"manhole_worker_caught"}},
        {"Enemies-sheet", "moth00", 3, {"moth00", "moth01", "mothdead"}},
        {"Enemies-sheet", "mothdead", 1, {"mothdead"}},
        {"Enemies-sheet", "marker", 1, {"marker"}},
        {"Enemies2-sheet", "bomb00", 3, {"bomb00", "bomb01", "bomb02"}},
        {"Enemies2-sheet", "bomb03", 2, {"bomb03", "bomb04"}},
        {"Enemies2-sheet", "bombhold00", 9, names("bombhold", 0, 8)},
        {"Enemies2-sheet", "bomb_tap", 2, {"bomb_tap", "bomb_tap_down"}},
        {"Buffs", "clockman_idle", 1, {"clockman_idle"}},
        {"Buffs", "clockman_walk00", 2, {"clockman_walk00", "clockman_walk01"}},
        {"Buffs", "clockman_get00", 2, {"clockman_get00", "clockman_get01"}},
        {"Buffs", "clockman_get02", 3, {"clockman_get02", "clockman_get03", "clockman_get04"}},
        {"Buffs", "badgeman_idle", 1, {"badgeman_idle"}},
        {"Buffs", "badgeman_walk00", 2, {"badgeman_walk00", "badgeman_walk01"}},
        {"Buffs", "badgeman_get00", 4, names("badgeman_get", 0, 3)},
        {"Buffs", "badgeman_fly", 1, {"badgeman_fly"}},
        {"Buffs", "markerman_idle", 1, {"markerman_idle"}},
        {"Buffs", "markerman_walk00", 2, {"markerman_walk00", "markerman_walk01"}},
        {"Buffs", "markerman_get00", 4, names("markerman_get", 0, 3)},
        {"Buffs", "markerman_marking", 1, {"markerman_marking"}},
        {"Boss-sheet", "buzapper_00", 1, {"buzapper_00"}},
        {"Boss-sheet", "buzapper_01", 2, {"buzapper_01", "buzapper_02"}},
        {"Hud-sheet", "error_on", 1, {"error_on"}},
        {"Hud-sheet", "error_off", 1, {"error_off"}},
    };
    // The peeking prisoner's capture runs on into the flying frame.
    std::vector<std::string> peek = names("prisonercaught", 0, 6);
    // Seven capture frames, 00 to 06, and prisonerfly make the count of 8. They are neighbours
    // because "prisonerc" sorts before "prisonerf" and no other name of the sheet falls between
    // them.
    peek.push_back("prisonerfly");
    all.push_back({"Enemies-sheet", "prisonercaught00", 8, peek});
    for (int n = 1; n <= 7; ++n) {
        const std::string id = "npc" + std::to_string(n);
        all.push_back({"Enemies-sheet", id + "_idle", 1, {id + "_idle"}});
        all.push_back({"Enemies-sheet", id + "_walk00", 2, {id + "_walk00", id + "_walk01"}});
        all.push_back({"Enemies-sheet", id + "_caught", 1, {id + "_caught"}});
    }
    for (int i = 0; i <= 12; ++i)
        all.push_back({"Hud-sheet", numbered("timer", i), 1, {numbered("timer", i)}});
    return all;
}

TEST(SpriteSheetRuns, EveryRunCoversTheNamesItIsBuiltFor) {
    std::map<std::string, json> indexes;
    for (const Atlas& atlas : catalogue()) {
        // The base sheets are enough here, as the twin test demands identical index tables. Each
        // file is read once, although many runs share a sheet.
        indexes[atlas.name] =
            readJson(assetPath(atlas.folder + "/" + atlas.name + ".json"))["frameIndex"];
    }
    for (const SpriteRun& r : runs()) {
        SCOPED_TRACE(r.atlas + " " + r.first + " x " + std::to_string(r.count));
        // at() throws if a run names a sheet that is not in the catalogue, so a misspelt name
        // fails the test instead of adding an empty table to the map.
        const json& index = indexes.at(r.atlas);
        ASSERT_TRUE(index.contains(r.first));
        std::map<int, std::string> byIndex;
        // The table is turned round from name to index into index to name, so that consecutive
        // indexes can be followed from the first frame.
        for (const auto& [name, i] : index.items()) byIndex[i.get<int>()] = name;
        const int first = index[r.first].get<int>();
        std::vector<std::string> covered;
        for (int i = first; i < first + r.count; ++i)
            covered.push_back(byIndex.count(i) ? byIndex[i] : "<none>");
        EXPECT_EQ(covered, r.covers);
    }
}

TEST(SpriteSheetRuns, IndexesFollowCharacterCodesNotCase) {
    const json options = readJson(assetPath("ScreenOptions/Options-sheet.json"))["frameIndex"];
    // The sorted names begin with button_back_down and button_back_up, which puts button_credits
    // at 3. Being the beginning of button_credits_down, it comes directly before it.
    EXPECT_EQ(options["button_credits"].get<int>(), 3);
    EXPECT_EQ(options["button_credits_down"].get<int>(), 4);
    const json credits = readJson(assetPath("ScreenCredits/Credits-sheet.json"))["frameIndex"];
    // The spelling matters for the order too: a capital B has a lower code than a small one and
    // would move the name ahead of button_back_down.
    EXPECT_FALSE(credits.contains("Button_back_up"));
    EXPECT_TRUE(credits.contains("button_back_up"));
}

}  // namespace
