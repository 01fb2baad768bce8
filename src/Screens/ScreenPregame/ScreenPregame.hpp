#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Screens/BackKeyHandler.hpp"
#include "Screens/ScreenPregame/ItemCell.hpp"
#include "Screens/StyleCoinsHolder.hpp"
#include "gvkit/ScrollList.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Text.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The pre-game scene: the player picks the mode of the next round and buys items and modes with
// coins. Its carousel holds the marker, bomb disarmer and bug zapper cells, then the normal,
// daytime and endless mode cells; one mode is ticked at a time and ticking one stores it as
// "selectedGame" at once. Around it: back (home), play, how-to (tutorial), the coins held, the
// counts of markers and disarmers and the name of the chosen mode. Every visit builds all of it
// afresh from the settings and credits. From "entered" to "left" it hears the back key and the
// shop's outcomes.
class ScreenPregame : public platform::Scene {
public:
    static constexpr double kBackFade = 400;
    // The counts are laid out while holding this text, so the layout does not depend on them.
    static constexpr const char* kCountLayoutText = "x999";

    ScreenPregame();
    ~ScreenPregame() override;

    // The mode label's text for a stored "selectedGame".
    static std::string modeName(double mode);

    void backButtonEvent();
    void playButtonEvent();
    void howToButtonEvent();
    // The back key's listener: its release acts as the back button. Consumes nothing.
    void backKey(const gv::TablePtr& event);
    // The shop bought a product: sound, cells, balance and counts follow.
    void didBuy(const gv::TablePtr& product);
    void refreshCounts();

    // Of the current visit.
    const std::shared_ptr<gv::ScrollList>& carousel() const { return carousel_; }
    std::vector<std::shared_ptr<ItemCell>> cells() const;
    const std::shared_ptr<platform::PushButton>& backButton() const { return back_; }
    const std::shared_ptr<platform::PushButton>& playButton() const { return play_; }
    const std::shared_ptr<platform::PushButton>& howToButton() const { return howTo_; }
    const std::shared_ptr<StyleCoinsHolder>& coinsHolder() const { return coinsHolder_; }
    const platform::TextPtr& markerCount() const { return markerCount_; }
    const platform::TextPtr& disarmerCount() const { return disarmerCount_; }
    // The view's field `gameModeText`.
    platform::TextPtr modeLabel() const;

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();
    void buildCarousel(const platform::ImageSheetPtr& sheet, const gv::TablePtr& info);
    void buildCounters(const platform::ImageSheetPtr& sheet, const gv::TablePtr& info);
    void listenToShop(bool on);
    void showStoredMode();
    gv::FunctionPtr modeCallback(int mode);
    void reset();

    BackKeyHandler backKey_;
    gv::FunctionPtr didBuyListener_;
    gv::FunctionPtr ignoreListener_;
    bool listeningToShop_ = false;
    std::shared_ptr<gv::ScrollList> carousel_;
    std::shared_ptr<platform::PushButton> back_;
    std::shared_ptr<platform::PushButton> play_;
    std::shared_ptr<platform::PushButton> howTo_;
    std::shared_ptr<StyleCoinsHolder> coinsHolder_;
    platform::TextPtr markerCount_;
    platform::TextPtr disarmerCount_;
};

}  // namespace zorvane
