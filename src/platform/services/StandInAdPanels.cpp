/*
 * Draws placeholder ads in the stage's native layer from shapes, labels and a button. A banner is
 * returned as a bare group that the caller has to remove. A full-screen panel is an object made by
 * open; the listeners on its card and its button both end in finish, which takes the group off the
 * stage and then runs the matching handler. Whether a panel is open is read from the group itself,
 * so there is no second flag to keep in step. The listeners hold the panel weakly, so the caller
 * must keep the pointer: letting go of it removes the panel.
 */
#include "platform/services/StandInAdPanels.hpp"

#include <array>
#include <cstdint>

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::standin {

namespace {

constexpr double kCardMargin = 36;
constexpr double kCloseSize = 34;

// Each network keeps one colour, so that a rotation from one to another shows.
Colour colourOf(const std::string& network) {
    static constexpr std::array<Colour, 6> kPalette{{
        {34, 116, 165, 255},
        {196, 69, 54, 255},
        {46, 139, 87, 255},
        {142, 68, 173, 255},
        {211, 128, 20, 255},
        {22, 160, 160, 255},
    }};
    // The unsigned hash wraps on overflow, which is well defined, and the cast stops bytes above
    // 127 from being sign-extended where char is signed. With six colours, two networks can still
    // share one.
    std::uint32_t hash = 2166136261u;
    for (const char c : network) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return kPalette[hash % kPalette.size()];
}

TextPtr label(const GroupPtr& parent, const std::string& text, const char* font, double size,
              double x, double y) {
    TextOptions options;
    options.text = text;
    options.font = font;
    options.fontSize = size;
    auto made = display::newText(parent, options);
    made->setPosition(x, y);
    return made;
}

// Both events need a listener that returns true, or one of them would pass to what lies beneath.
// Without an onTap the tap is swallowed and nothing else happens.
void takeTouches(const DisplayObjectPtr& object, std::function<void()> onTap = {}) {
    object->setHitTestable(true);
    const auto swallow = gv::makeFunction([](const gv::Args&) { return gv::Value(true); });
    object->addEventListener("touch", swallow);
    object->addEventListener("tap", gv::makeFunction([onTap = std::move(onTap)](const gv::Args&) {
                                 if (onTap) onTap();
                                 return gv::Value(true);
                             }));
}

const char* kindName(FullScreenPanel::Kind kind) {
    switch (kind) {
        case FullScreenPanel::Kind::Interstitial:
            return "Interstitial";
        case FullScreenPanel::Kind::MoreGames:
            return "More games";
        case FullScreenPanel::Kind::Rewarded:
            return "Rewarded video";
    }
    return "";
}

}  // namespace

GroupPtr drawBanner(Runtime& runtime, const Bounds& frame, const std::string& network) {
    auto& stage = runtime.service<Stage>();
    auto group = display::newGroup(stage.nativeLayer());
    auto panel =
        display::newRoundedRect(group, frame.xMin, frame.yMin, frame.width(), frame.height(), 6);
    panel->setFill(colourOf(network));
    panel->setStrokeColour(Colour::grey(245));
    panel->setStrokeWidth(2);
    takeTouches(panel);
    const double middle = frame.yMin + frame.height() / 2;
    label(group, network, kSystemFontBold, 18, frame.xMin + frame.width() / 2, middle);
    auto note = label(group, "stand-in ad", kSystemFont, 9, 0, 0);
    // The position is the text's centre, so half its measured size is taken off to tuck it into
    // the corner: with a right edge of 320 and a width of 50, x is 320 - 25 - 6 = 289. The width
    // is known only once the text exists, hence the first placing at 0, 0.
    note->setPosition(frame.xMax - note->width() / 2 - 6, frame.yMax - note->height() / 2 - 3);
    return group;
}

std::shared_ptr<FullScreenPanel> FullScreenPanel::open(Runtime& runtime, Kind kind,
                                                       const std::string& network,
                                                       Handlers handlers, bool closeButton) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<FullScreenPanel> panel(new FullScreenPanel());
    panel->handlers_ = std::move(handlers);
    auto& stage = runtime.service<Stage>();
    const auto& metrics = stage.metrics();
    const double left = metrics.screenOriginX;
    const double top = metrics.screenOriginY;
    const double width = metrics.actualContentWidth;
    const double height = metrics.actualContentHeight;

    // A dark screen that nothing beneath it hears through, and the ad's card on it.
    panel->group_ = display::newGroup(stage.nativeLayer());
    auto screen = display::newRect(panel->group_, left, top, width, height);
    screen->setFill(Colour{12, 14, 20, 255});
    screen->setAlpha(0.85);
    takeTouches(screen);

    // On a visible area of 480 by 320 at the origin the card runs from 36 to 444 across and from
    // 36 to 284 down.
    panel->card_ = Bounds::of(left + kCardMargin, top + kCardMargin, left + width - kCardMargin,
                              top + height - kCardMargin);
    const Bounds& card = panel->card_;
    auto face = display::newRoundedRect(panel->group_, card.xMin, card.yMin, card.width(),
                                        card.height(), 14);
    face->setFill(colourOf(network));
    face->setStrokeColour(Colour::grey(245));
    face->setStrokeWidth(3);
    // The panel owns the group, and the group's listeners would own the panel if they held it
    // strongly; that cycle would keep both alive.
    const std::weak_ptr<FullScreenPanel> weak = panel;
    takeTouches(face, [weak] {
        if (auto self = weak.lock()) self->finish(false);
    });

    const double centreX = card.xMin + card.width() / 2;
    const double centreY = card.yMin + card.height() / 2;
    label(panel->group_, network, kSystemFontBold, 30, centreX, centreY - 34);
    label(panel->group_, kindName(kind), kSystemFont, 18, centreX, centreY + 6);
    panel->caption_ = label(panel->group_, "stand-in ad", kSystemFont, 13, centreX, centreY + 40);

    auto options = gv::Table::of({{"label", "X"},
                                  {"width", kCloseSize},
                                  {"height", kCloseSize},
                                  {"fontSize", 16},
                                  {"defaultColor", gv::Table::list({30, 30, 30})},
                                  {"overColor", gv::Table::list({80, 80, 80})},
                                  {"strokeColor", gv::Table::list({245, 245, 245})},
                                  {"labelColor", gv::Table::list({245, 245, 245})}});
    options->set("onRelease", gv::makeFunction([weak](const gv::Args&) {
                     if (auto self = weak.lock()) self->finish(true);
                     return gv::Value(true);
                 }));
    panel->closeButton_ = PushButton::create(options);
    panel->group_->insert(panel->closeButton_);
    // The button's centre lies 17 + 8 = 25 units in from the card's right and top edges.
    panel->closeButton_->setPosition(card.xMax - kCloseSize / 2 - 8,
                                     card.yMin + kCloseSize / 2 + 8);
    // The button is built even when it starts hidden, so that showCloseButton has something to
    // reveal and finish can test its visibility.
    panel->closeButton_->setVisible(closeButton);
    panel->group_->toFront();
    return panel;
}

FullScreenPanel::~FullScreenPanel() {
    remove();
}

void FullScreenPanel::setCaption(const std::string& caption) {
    if (caption_) caption_->setText(caption);
}

void FullScreenPanel::showCloseButton() {
    if (closeButton_) closeButton_->setVisible(true);
}

void FullScreenPanel::remove() {
    // The test makes a second call harmless, as when the destructor runs after finish has already
    // removed the group.
    if (isOpen()) group_->removeSelf();
}

// The button passes true and a tap on the card passes false. Since an open group is required and
// is removed before the handler runs, at most one handler runs, and only once.
void FullScreenPanel::finish(bool closed) {
    if (!isOpen()) return;
    // A hidden close button still hears touches, but does not close; a panel without a click
    // handler ignores taps.
    if (closed && !closeButton_->isVisible()) return;
    if (!closed && !handlers_.onClick) return;
    // The handler may let go of the panel.
    const auto handler = closed ? handlers_.onClose : handlers_.onClick;
    remove();
    if (handler) handler();
}

}  // namespace platform::standin
