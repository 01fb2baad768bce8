#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Geometry.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Text.hpp"
#include "platform/widget/PushButton.hpp"

namespace platform {

class Runtime;

// The look of the desktop's stand-in ads, drawn in the stage's native layer: a banner panel and
// full-screen panels, each labelled with its network's name and in a colour of that name.
namespace standin {

// A banner panel over the content rectangle; it takes the touches inside it.
GroupPtr drawBanner(Runtime& runtime, const Bounds& frame, const std::string& network);

// A full-screen ad over the whole visible area: the network's name, the kind of ad and a caption
// on a card, a close button at the card's corner. A tap on the card is a click when the panel
// has a click handler; either takes the panel away before its handler runs.
class FullScreenPanel {
public:
    enum class Kind { Interstitial, MoreGames, Rewarded };
    struct Handlers {
        std::function<void()> onClick;
        std::function<void()> onClose;
    };

    static std::shared_ptr<FullScreenPanel> open(Runtime& runtime, Kind kind,
                                                 const std::string& network, Handlers handlers,
                                                 bool closeButton = true);
    ~FullScreenPanel();

    void setCaption(const std::string& caption);
    void showCloseButton();
    // Takes the panel away without a callback.
    void remove();
    bool isOpen() const { return group_ && !group_->isRemoved(); }

    const GroupPtr& group() const { return group_; }
    const std::shared_ptr<PushButton>& closeButton() const { return closeButton_; }
    // The card's rectangle in content units.
    const Bounds& card() const { return card_; }

private:
    FullScreenPanel() = default;
    void finish(bool closed);

    GroupPtr group_;
    TextPtr caption_;
    std::shared_ptr<PushButton> closeButton_;
    Bounds card_;
    Handlers handlers_;
};

}  // namespace standin

}  // namespace platform
