#pragma once

#include <memory>
#include <string>

#include "platform/display/Group.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/display/Text.hpp"

namespace zorvane {

// The game-over scene's panel: the prisoner picture with the round's score, the best badge with
// the mode's best score, the coins badge with the coins earned and a headline chosen by the
// score. Every text has a black copy drawn under its coloured copy (the coins line is black
// only). Offsets are from the group's origin.
class ScorePanel : public platform::Group {
public:
    // A text and the black copy under it.
    struct ShadowedText {
        platform::TextPtr shadow;
        platform::TextPtr text;
    };

    // The pictures come from the game-over sheet.
    static std::shared_ptr<ScorePanel> create(const platform::ImageSheetPtr& sheet,
                                              const gv::TablePtr& sheetInfo, double score,
                                              double highscore, double coins);

    // "Get back out there!" for nothing scored, then "Good job, officer" below 15,
    // "Great job, officer" below 30 and "Impressive!".
    static std::string headline(double score);

    // Draws the score smaller, from the same left edge, where it would reach past `right` (in
    // content coordinates): a long score in the wide font would cover the button beside it.
    void keepScoreLeftOf(double right);

    const ShadowedText& scoreText() const { return score_; }
    const ShadowedText& bestText() const { return best_; }
    const ShadowedText& headlineText() const { return headline_; }
    const platform::TextPtr& coinsText() const { return coins_; }

private:
    ScorePanel() = default;
    void build(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo, double score,
               double highscore, double coins);
    void addPicture(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo,
                    const char* frame, double width, double height, double x, double y);
    platform::TextPtr addText(const std::string& text, double size, double r, double g, double b);

    ShadowedText score_;
    ShadowedText best_;
    ShadowedText headline_;
    platform::TextPtr coins_;
};

}  // namespace zorvane
