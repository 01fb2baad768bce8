/*
 * Turns the parameters of a finished round into the game-over view and handles its three buttons.
 * The create event clears the old visit, reads the score, counts the play, decides on the rating
 * request, logs the two analytics events and then builds the view. The score is kept in a member
 * because the share button needs it later, while best score and coins are only passed through. The
 * button handlers play the click sound first and then navigate or post.
 */
#include "Screens/ScreenGameOver/ScreenGameOver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Advertising.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/SceneSheet.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVFB.hpp"
#include "gvkit/GVRating.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenGameOver";
constexpr const char* kScreenName = "ScreenGameOver";
// Between the score's right edge and the share button.
constexpr double kScoreGap = 4;

// The lower bound of the value's band from 20 up: 20, 25, ... 50, then 100.
std::optional<int> bandOf(double value) {
    // The bounds run downwards, so the first one reached is the highest that fits: 47 gives 45, 75
    // gives 50 and 19.5 gives nothing.
    for (const int bound : {100, 50, 45, 40, 35, 30, 25, 20}) {
        if (value >= bound) return bound;
    }
    return std::nullopt;
}

// A stored number, or the number a stored text spells; nothing else counts.
std::optional<double> numberIn(const gv::Value& value) {
    if (const auto n = value.toNumber()) return n;
    const auto text = value.toString();
    if (!text) return std::nullopt;
    double n = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, n);
    // The whole text has to be a finite number: "12" counts, while "12x", an empty text and "inf"
    // do not. The parser accepts "inf" by itself, hence the separate test.
    if (error != std::errc{} || at != end || !std::isfinite(n)) return std::nullopt;
    return n;
}

// The search goes on behind the inserted text, so a replacement that contains `what` is not
// replaced again, which would never end. `what` must not be empty, since an empty text is found at
// every position.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

}  // namespace

// From 20 up the band is part of the event's name and there are no parameters; below that the
// exact amount goes along as a parameter. So 27 coins log "EndGame - EarnedCoins = 25+", and 7
// coins log "EndGame" with earnedCoins 7.
ScreenGameOver::AnalyticsEvent ScreenGameOver::coinsEvent(double coins) {
    if (const auto band = bandOf(coins)) {
        return {"EndGame - EarnedCoins = " + std::to_string(*band) + "+", nullptr};
    }
    return {"EndGame", gv::Table::of({{"earnedCoins", coins}})};
}

// Same scheme as coinsEvent: play 103 logs "TotalPlay = 100+", play 12 logs "TotalPlay" with
// totalPlays 12.
ScreenGameOver::AnalyticsEvent ScreenGameOver::playsEvent(double plays) {
    if (const auto band = bandOf(plays)) {
        return {"TotalPlay = " + std::to_string(*band) + "+", nullptr};
    }
    return {"TotalPlay", gv::Table::of({{"totalPlays", plays}})};
}

ScreenGameOver::ScreenGameOver() = default;

// Events and phases not named here are ignored, among them the "will" phase of show and the "did"
// phase of hide.
void ScreenGameOver::sceneEvent(const gv::TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    const std::string phase = event->stringOr("phase", "");
    if (name == "create") {
        create(event->table("params"));
    } else if (name == "show" && phase == "did") {
        advertising::showInterstitialIfNoCredits(kScreenName);
    } else if (name == "hide" && phase == "will") {
        advertising::ignorePendingInterstitial();
    } else if (name == "destroy") {
        reset();
    }
}

// Runs at the start of create as well as on destroy, so nothing from an earlier visit survives. An
// old blocker in particular would keep the retry button from making a new one.
void ScreenGameOver::reset() {
    score_ = 0;
    menu_.reset();
    retry_.reset();
    share_.reset();
    panel_.reset();
    retryBlocker_.reset();
}

void ScreenGameOver::create(const gv::TablePtr& params) {
    // Has to come before the score is read, since it sets the score to 0.
    reset();
    // Without parameters an empty table stands in, so score, best score and coins are all 0.
    const auto p = params ? params : gv::Table::make();
    score_ = p->numberOr("score", 0);
    const double highscore = p->numberOr("highscore", 0);
    const double coins = p->numberOr("coins", 0);

    // The count already includes this round; the rating test and the analytics event both use the
    // new value.
    const double plays = countPlay();
    const bool ratingPlay =
        std::find(kRatingPlays.begin(), kRatingPlays.end(), plays) != kRatingPlays.end();
    // Both conditions are needed: play 12 with 3 coins asks for a rating, play 12 with 2 coins or
    // play 13 with any amount does not.
    if (ratingPlay && coins > kRatingCoinsAbove) {
        if (const auto rating = gv::global<gv::GVRating>("GVRating")) {
            rating->displayRateAlert("show");
        }
    }
    for (const auto& event : {coinsEvent(coins), playsEvent(plays)}) {
        navigation::logEvent(event.name, event.parameters);
    }
    build(highscore, coins);
}

double ScreenGameOver::countPlay() {
    const auto settings = gv::global<gv::GVSettingsFile>("GVSettings");
    // Without the settings object each round counts as the first and nothing is stored.
    if (!settings) return 1;
    // A count that is not a number (a damaged document) starts again rather than stopping.
    const double plays = numberIn(settings->read("totalPlay")).value_or(0) + 1;
    // Written back as a number even if it was read as text: a stored "7" becomes 8.
    settings->write("totalPlay", plays);
    return plays;
}

void ScreenGameOver::build(double highscore, double coins) {
    const SceneSheet scene =
        SceneSheet::load(kModule, std::string(gameOverResourcesFolder) + "GameOver-sheet.png",
                         gv::Value(gv::GVUtil::scaledImageSheet(std::string(gameOverResourcesPath) +
                                                                "GameOver-sheet")));
    const auto& style = scene.style;
    const auto& sheet = scene.sheet;
    const auto& info = scene.info;
    const auto screen = game::screen();

    // Inserted first, so that it lies behind the buttons and the panel. If the picture cannot be
    // had, the scene is built without it.
    if (const auto background =
            gv::GVUtil::bgImageFromImageName(std::string(gameOverResourcesFolder) + "go_bg.jpg")) {
        view()->insert(background);
    }
    // Makes one button from its frame name; the pressed picture is the same name with "_down", as
    // in "buttongo_menu_down". The id may be null, and then the option is left out altogether, as
    // for the share button.
    const auto button = [&](const char* id, const char* frame, double x, double y,
                            void (ScreenGameOver::*release)()) {
        auto options = gv::Table::of({
            {"imageSheet", sheet},
            {"sheetInfo", info},
            {"defaultImage", frame},
            {"overImage", std::string(frame) + "_down"},
            {"x", x},
            {"y", y},
            {"onRelease", sceneProcedure(*this, release)},
        });
        if (id) options->set("id", id);
        return style->addButton(view(), options);
    };
    menu_ = button("btBack", "buttongo_menu", screen.right - 80, screen.centerY - 5,
                   &ScreenGameOver::menuButtonEvent);
    retry_ = button("btRestart", "buttongo_retry", screen.right - 80, screen.centerY + 103,
                    &ScreenGameOver::retryButtonEvent);
    share_ = button(nullptr, "buttongo_face", screen.centerX + 65, screen.centerY - 65,
                    &ScreenGameOver::shareButtonEvent);

    // A round that reached or beat the mode's best is cheered while the scene fades in.
    if (highscore <= score_) game::playSound(kNewHighscoreSound);
    // The best score passed in already contains this round, so a new record shows up as equality:
    // a score of 30 that sets the record arrives with a best of 30.
    panel_ = ScorePanel::create(sheet, info, score_, highscore, coins);
    panel_->setPosition(screen.centerX, screen.centerY);
    view()->insert(panel_);
    // Comes last because it needs the share button's bounds and the panel at its final position.
    // With the button's left edge at 300, the score may reach as far as 296.
    panel_->keepScoreLeftOf(share_->contentBounds().xMin - kScoreGap);
}

void ScreenGameOver::menuButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::gotoScene(homeScreenScriptFile, "crossFade", kMenuCrossFade);
}

void ScreenGameOver::retryButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::logEvent("retry");
    // A second call during the same visit finds the blocker in place and does not add another.
    if (!retryBlocker_ && view()) {
        // Invisible, yet it takes and consumes every touch while the fade runs.
        const auto screen = game::screen();
        retryBlocker_ = platform::display::newRect(view(), screen.left, screen.top, screen.width,
                                                   screen.height);
        retryBlocker_->setVisible(false);
        navigation::swallowTouches(*retryBlocker_);
    }
    platform::display::stage().touches().setFocus(nullptr);
    navigation::gotoScene(gameScreenScriptFile, "fade", kRetryFade);
}

void ScreenGameOver::shareButtonEvent() {
    game::playSound(kButtonSound1);
    // Logged before the checks below, so a tap counts even when nothing can be posted.
    navigation::logEvent("facebook-score");
    const auto facebook = gv::global<gv::GVFB>("GVFB");
    const auto config = gv::globalTable("configGVFB");
    const auto record = config ? config->table("shareScore") : nullptr;
    if (!facebook || !record) {
        gv::warn(kModule, "shareButtonEvent", "no share record in configGVFB");
        return;
    }
    // A copy: the configured record keeps its "%d" for the next share.
    auto post = gv::GVTable::copy(record);
    // Each "%d" in the description becomes the score with its fraction cut off: 12.7 is posted as
    // "12". A record without a description gets an empty one.
    post->set("description", replaceAll(record->stringOr("description", ""), "%d",
                                        std::to_string(static_cast<long long>(score_))));
    facebook->postToWall(post);
}

}  // namespace zorvane
