/*
 * Builds a group of pictures and texts at fixed offsets and can shrink the score afterwards. The
 * create method makes the group and fills it through build, which inserts from back to front, so
 * each black copy goes in before the text it lies under. The caller then places the panel and may
 * call keepScoreLeftOf, which measures in content coordinates and so has to come after the
 * placing.
 */
#include "Screens/ScreenGameOver/ScorePanel.hpp"

#include <cmath>

#include "Screens/Style.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScorePanel";

// A whole number as "%d" prints it.
std::string whole(double n) {
    // The fraction is cut off, not rounded: 12.9 gives "12" and -12.9 gives "-12".
    return std::to_string(static_cast<long long>(std::trunc(n)));
}

}  // namespace

std::shared_ptr<ScorePanel> ScorePanel::create(const platform::ImageSheetPtr& sheet,
                                               const gv::TablePtr& sheetInfo, double score,
                                               double highscore, double coins) {
    auto panel = std::shared_ptr<ScorePanel>(new ScorePanel());
    panel->build(sheet, sheetInfo, score, highscore, coins);
    return panel;
}

void ScorePanel::keepScoreLeftOf(double right) {
    const auto bounds = score_.text->contentBounds();
    // With the left edge at 100, a limit of 220 and a width of 160, the room is 120 and both
    // copies are scaled by 0.75. A score that fits is left alone, and so is one with no room at
    // all, where the factor would be zero or negative.
    const double room = right - bounds.xMin;
    if (bounds.width() <= room || room <= 0) return;
    const double scale = room / bounds.width();
    for (const auto& text : {score_.shadow, score_.text}) text->scale(scale, scale);
}

std::string ScorePanel::headline(double score) {
    if (score <= 0) return "Get back out there!";
    if (score < 15) return "Good job, officer";
    if (score < 30) return "Great job, officer";
    return "Impressive!";
}

void ScorePanel::addPicture(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo,
                            const char* frame, double width, double height, double x, double y) {
    auto image =
        gv::GVUtil::imageFromImageSheet(gv::Value(sheet), gv::Value(sheetInfo), gv::Value(frame));
    // A missing frame is reported by its name here, before the image is used.
    gv::check(image != nullptr, kModule, "new", std::string("no frame \"") + frame + "\"");
    image->setWidth(width);
    image->setHeight(height);
    image->setPosition(x, y);
    insert(image);
}

platform::TextPtr ScorePanel::addText(const std::string& text, double size, double r, double g,
                                      double b) {
    platform::TextOptions options;
    options.text = text;
    options.font = Style::defaultFont;
    options.fontSize = size;
    auto made = platform::Text::create(std::move(options));
    made->setFillColour(r, g, b, 255);
    insert(made);
    return made;
}

void ScorePanel::build(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo,
                       double score, double highscore, double coins) {
    // The prisoner, with the score beside it: left edge 5 units right of the picture.
    addPicture(sheet, sheetInfo, "go_prisoner", 156, 100, -115, -50);
    // This comes to -32. Both copies of the score are anchored at their left edge there, so more
    // digits extend the text to the right, away from the picture.
    const double scoreLeft = -115 + 156.0 / 2 + 5;
    score_.shadow = addText(whole(score), 80, 0, 0, 0);
    score_.text = addText(whole(score), 80, 255, 255, 255);
    // The black copy sits 4 units lower than the white one, and both share the same left edge.
    for (const auto& [text, centreY] : {std::pair{score_.shadow, -41.0}, {score_.text, -45.0}}) {
        text->setReferencePoint(platform::ReferencePoint::CenterLeft);
        text->setPosition(scoreLeft, centreY);
    }

    addPicture(sheet, sheetInfo, "go_best", 195, 88, -135, 32);
    best_.shadow = addText("Best:" + whole(highscore), 30, 0, 0, 0);
    best_.shadow->setPosition(-138, 36);
    best_.text = addText("Best:" + whole(highscore), 30, 206, 206, 206);
    best_.text->setPosition(-138, 32);

    addPicture(sheet, sheetInfo, "go_coins", 129, 70, -145, 87);
    coins_ = addText("+ " + gv::formatNumber(coins), 25, 0, 0, 0);
    // Anchored at the left, the plus sign stays in place however long the amount gets.
    coins_->setReferencePoint(platform::ReferencePoint::CenterLeft);
    coins_->setPosition(-148, 88);

    // The headline is chosen from the unrounded score: 14.5 still counts as below 15.
    headline_.shadow = addText(headline(score), 30, 0, 0, 0);
    headline_.shadow->setPosition(0, -130);
    headline_.text = addText(headline(score), 30, 255, 255, 255);
    headline_.text->setPosition(0, -135);
}

}  // namespace zorvane
