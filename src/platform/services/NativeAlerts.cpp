/*
 * Draws alerts as panels on the stage's native layer and routes a button press back to the
 * listener given with the alert. Each alert gets an id, under which open_ holds its group and
 * listener until choose or cancel takes it out. The recording version draws nothing: it lists the
 * alerts and lets a test press their buttons.
 */
#include "platform/services/NativeAlerts.hpp"

#include <algorithm>

#include "platform/core/Console.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/widget/PushButton.hpp"

namespace platform {

namespace {

constexpr double kMargin = 15;
constexpr double kButtonHeight = 32;
constexpr double kGap = 10;

// Only the width is fixed, so the text's height is known once it is made; show reads it to size
// the panel.
TextPtr panelText(const GroupPtr& parent, const std::string& text, const char* font, double size,
                  double width) {
    TextOptions options;
    options.text = text;
    options.font = font;
    options.fontSize = size;
    options.width = width;
    options.align = TextAlign::Center;
    auto made = display::newText(parent, options);
    made->setFillColour(30, 30, 30, 255);
    return made;
}

gv::TablePtr colour(double r, double g, double b) {
    return gv::Table::list({r, g, b});
}

// Swallows every touch and tap on what lies under the panel.
void blockTouches(const DisplayObjectPtr& object) {
    // Makes the object take part in hit testing whatever its look, so the listeners below get the
    // touches; returning true marks the event as handled.
    object->setHitTestable(true);
    const auto swallow = gv::makeFunction([](const gv::Args&) { return gv::Value(true); });
    object->addEventListener("touch", swallow);
    object->addEventListener("tap", swallow);
}

}  // namespace

std::shared_ptr<NativeAlerts> NativeAlerts::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopAlerts>(runtime);
}

int DesktopAlerts::show(const Alert& alert, Listener listener) {
    std::string buttons;
    for (const auto& button : alert.buttons) buttons += " [" + button + "]";
    print("Alert: " + alert.title + " - " + alert.message + buttons);

    const int id = nextId_++;
    auto& stage = runtime_.service<Stage>();
    const auto& metrics = stage.metrics();
    // In the native layer: no scene or overlay that arrives later covers the alert.
    auto group = display::newGroup(stage.nativeLayer());
    auto dimmer = display::newRect(group, metrics.screenOriginX, metrics.screenOriginY,
                                   metrics.actualContentWidth, metrics.actualContentHeight);
    dimmer->setFill(Colour{0, 0, 0, 255});
    dimmer->setAlpha(0.4);
    blockTouches(dimmer);

    // Title and message over the panel, the buttons in a row (two at most) or one under another.
    const double inner = kPanelWidth - 2 * kMargin;
    // The height of 100 is provisional. The panel must be made before the texts to lie beneath
    // them, but its real height depends on theirs.
    auto panel = display::newRoundedRect(group, 0, 0, kPanelWidth, 100, 10);
    panel->setFill(Colour::grey(240));
    blockTouches(panel);
    auto title = panelText(group, alert.title, kSystemFontBold, 16, inner);
    auto message = panelText(group, alert.message, kSystemFont, 13, inner);
    const std::size_t count = alert.buttons.size();
    const bool inRow = count <= 2;
    // Two buttons share the row with one gap between them: an inner width of 250 gives (250 - 10)
    // / 2 = 120 each. A single button, or each of three or more, takes the full inner width.
    const double buttonWidth = inRow && count == 2 ? (inner - kGap) / 2 : inner;
    const std::size_t rows = inRow ? (count > 0 ? 1 : 0) : count;
    // Each row brings its own gap below it. With a title 20 high, a message 40 high and one row of
    // buttons: 15 + 20 + 10 + 40 + 15 + 42 = 142.
    const double height = kMargin + title->height() + kGap + message->height() + kMargin +
                          static_cast<double>(rows) * (kButtonHeight + kGap);
    panel->setHeight(height);
    const double top = metrics.contentCenterY() - height / 2;
    const double centerX = metrics.contentCenterX();
    // Shapes and texts are placed by their centres, hence the halves of the heights added to each
    // top edge.
    panel->setPosition(centerX, metrics.contentCenterY());
    title->setPosition(centerX, top + kMargin + title->height() / 2);
    message->setPosition(centerX, top + kMargin + title->height() + kGap + message->height() / 2);
    const double buttonsTop = top + kMargin + title->height() + kGap + message->height() + kMargin;

    for (std::size_t i = 0; i < count; ++i) {
        // Listeners hear button numbers counted from 1, in the order of alert.buttons.
        const int index = static_cast<int>(i) + 1;
        auto options = gv::Table::of({{"label", alert.buttons[i]},
                                      {"width", buttonWidth},
                                      {"height", kButtonHeight},
                                      {"fontSize", 14},
                                      {"defaultColor", colour(255, 255, 255)},
                                      {"overColor", colour(200, 215, 235)},
                                      {"strokeColor", colour(120, 120, 120)},
                                      {"labelColor", colour(20, 80, 160)}});
        options->set("onRelease",
                     gv::makeFunction([weak = weak_from_this(), id, index](const gv::Args&) {
                         if (auto self = weak.lock()) self->choose(id, index);
                         return gv::Value(true);
                     }));
        auto button = PushButton::create(options);
        group->insert(button);
        const double row = inRow ? 0 : static_cast<double>(i);
        const double column = inRow && count == 2 ? static_cast<double>(i) : 0;
        // With an inner width of 250 and two buttons of 120, the left edges are centerX - 125 and
        // centerX + 5, so the centres lie 65 to either side of the middle. Stacked buttons stay in
        // column 0 and move down 42 a row.
        const double left = centerX - inner / 2 + column * (buttonWidth + kGap);
        button->setPosition(left + buttonWidth / 2,
                            buttonsTop + row * (kButtonHeight + kGap) + kButtonHeight / 2);
    }
    group->toFront();
    open_[id] = {group, std::move(listener)};
    return id;
}

GroupPtr DesktopAlerts::panel(int id) const {
    auto it = open_.find(id);
    return it == open_.end() ? nullptr : it->second.first;
}

// Closes the alert before telling the listener, which may therefore show another one at once. A
// second press on the same alert no longer finds its id and is ignored.
void DesktopAlerts::choose(int id, int button) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    // Moved out first, because erasing the entry destroys what it holds.
    auto [group, listener] = std::move(it->second);
    open_.erase(it);
    group->removeSelf();
    if (listener) listener(button);
}

// Takes the panel down without calling the listener. An id that is unknown or already closed is
// ignored.
void DesktopAlerts::cancel(int id) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    it->second.first->removeSelf();
    open_.erase(it);
}

int RecordingAlerts::show(const Alert& alert, Listener listener) {
    shown_.push_back(Shown{nextId_, alert, std::move(listener)});
    return nextId_++;
}

void RecordingAlerts::cancel(int id) {
    // The entry is only marked closed, so the record of shown alerts stays complete.
    for (auto& s : shown_) {
        if (s.id == id) s.open = false;
    }
}

// Searches from the newest, so with several alerts open it gives the one shown last, the same one
// press answers.
const RecordingAlerts::Shown* RecordingAlerts::openAlert() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (it->open) return &*it;
    }
    return nullptr;
}

bool RecordingAlerts::press(int index) {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (!it->open) continue;
        // Closed before the listener runs, so a press made from inside it reaches another alert.
        // The result is true even when the alert has no listener.
        it->open = false;
        auto listener = it->listener;  // the listener may show another alert
        if (listener) listener(index);
        return true;
    }
    return false;
}

}  // namespace platform
