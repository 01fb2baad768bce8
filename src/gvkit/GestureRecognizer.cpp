/*
 * Turns the touches on a parent group into one named gesture per stroke. create builds the
 * listener, start and stop attach and detach it, and touchEventListener keeps a copy of each
 * finger's latest event in touches_, marked with the gesture its offset shows. After a move or a
 * lift, analiseGestures compares the marks. A report, or the end of every followed finger, clears
 * touches_ and startRecognizing_; moves and lifts are then not examined until another finger
 * begins inside the area.
 */
#include "gvkit/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gvkit/EventCopy.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"

namespace gv {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A stroke shorter than this along an axis did not move along it; one this long did.
constexpr double kStill = 10;
constexpr double kStroke = 50;

// The classification of a moved event: the rows exclude each other.
struct Row {
    const char* gesture;
    double dxMin, dxMax, dyMin, dyMax;
};
// Positive dy points down. Both limits of a range belong to it, and an offset strictly between
// kStill and kStroke on either axis fits no row.
constexpr Row kGestures[] = {
    {"kSwipeRight", kStroke, kInf, -kStill, kStill},
    {"kSwipeBottomRight", kStroke, kInf, kStroke, kInf},
    {"kSwipeUpperRight", kStroke, kInf, -kInf, -kStroke},
    {"kSwipeBottomLeft", -kInf, -kStroke, kStroke, kInf},
    {"kSwipeUpperLeft", -kInf, -kStroke, -kInf, -kStroke},
    {"kSwipeLeft", -kInf, -kStroke, -kStill, kStill},
    {"kSwipeDown", -kStill, kStill, kStroke, kInf},
    {"kSwipeUp", -kStill, kStill, -kInf, -kStroke},
};
constexpr const char* kTap = "kTap";

// Reads the phase from a stored copy; an event without a phase counts as still going on.
bool ended(const TablePtr& event) {
    const auto phase = event->stringOr("phase", "");
    return phase == "ended" || phase == "cancelled";
}

}  // namespace

// For example (60, 5) gives kSwipeRight and (60, 50) gives kSwipeBottomRight, while (60, 20) is
// neither still nor a stroke in y and gives the empty string.
std::string GestureRecognizer::classify(double dx, double dy) {
    for (const auto& row : kGestures) {
        if (dx >= row.dxMin && dx <= row.dxMax && dy >= row.dyMin && dy <= row.dyMax) {
            return row.gesture;
        }
    }
    return {};
}

std::shared_ptr<GestureRecognizer> GestureRecognizer::create(const TablePtr& options) {
    auto recognizer = std::make_shared<GestureRecognizer>(Private{}, options);
    // The recogniser owns listener_, so a strong pointer captured here would form a cycle and the
    // destructor would never run.
    const std::weak_ptr<GestureRecognizer> weak = recognizer;
    recognizer->listener_ = makeFunction([weak](const Args& args) {
        // The locked pointer keeps the recogniser alive until the call returns, even if the
        // callback drops the last other reference.
        const auto self = weak.lock();
        const auto event = arg(args, 0).toTable();
        return Value(self && event && self->touchEventListener(event));
    });
    return recognizer;
}

GestureRecognizer::GestureRecognizer(Private, const TablePtr& options) {
    const auto group =
        options ? options->get("group").toObject<platform::DisplayObject>() : nullptr;
    const auto parent =
        options ? options->get("parentGroup").toObject<platform::DisplayObject>() : nullptr;
    // Null options leave both pointers null and fail here, ahead of the dereference below.
    check(group && parent, "GVGestureRecognizer", "new", "group and parentGroup are required");
    group_ = group;
    parentGroup_ = parent;
    callback_ = options->get("callback");
}

GestureRecognizer::~GestureRecognizer() {
    if (const auto parent = parentGroup_.lock())
        parent->removeEventListener("touch", Value(listener_));
}

void GestureRecognizer::start() {
    platform::display::stage().touches().setMultitouch(true);
    if (const auto parent = parentGroup_.lock())
        parent->addEventListener("touch", Value(listener_));
    touches_.clear();
}

void GestureRecognizer::stop(bool keepMultitouch) {
    if (const auto parent = parentGroup_.lock())
        parent->removeEventListener("touch", Value(listener_));
    // The setting belongs to the stage's touch input, not to this recogniser, so it outlasts the
    // listener when it is kept.
    if (!keepMultitouch) platform::display::stage().touches().setMultitouch(false);
}

bool GestureRecognizer::insideArea(double x, double y) const {
    const auto group = group_.lock();
    if (!group) return false;
    const auto local = group->contentToLocal(platform::Point{x, y});
    // The area reaches a full width and height to both sides of the origin, limits excluded: with
    // a width of 100, a local x of -99 is inside and 100 is not.
    return local && std::abs(local->x) < group->width() && std::abs(local->y) < group->height();
}

void GestureRecognizer::clearFocus() {
    platform::display::stage().touches().setFocus(nullptr);
}

bool GestureRecognizer::touchEventListener(const TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    const int id = static_cast<int>(event->numberOr("id", 0));
    // The offset is measured from where the finger began, not from its previous event, so a slow
    // stroke adds up over many moves.
    const double dx = event->numberOr("x", 0) - event->numberOr("xStart", 0);
    const double dy = event->numberOr("y", 0) - event->numberOr("yStart", 0);
    // The recogniser keeps records of its own, so that what it notes on them stays with it.
    if (phase == "began") {
        if (insideArea(event->numberOr("x", 0), event->numberOr("y", 0))) {
            startRecognizing_ = true;
            // No gesture is set yet, so this finger holds back a report until it moves or lifts.
            touches_[id] = copyEvent(event);
        }
        const auto target = event->get("target").toObject<platform::DisplayObject>();
        // The focus is set for a finger outside the area too; without a target it goes to the
        // parent group.
        if (const auto focus = target ? target : parentGroup_.lock()) {
            platform::display::stage().touches().setFocus(focus);
        }
    } else if (phase == "moved" && startRecognizing_) {
        auto moved = copyEvent(event);
        if (const auto gesture = classify(dx, dy); !gesture.empty()) moved->set("gesture", gesture);
        // The new copy replaces the old one, so a finger that moves back to an unclear offset
        // loses its earlier gesture.
        touches_[id] = moved;
        analiseGestures();
    } else if (phase == "ended" || phase == "cancelled") {
        if (startRecognizing_) {
            auto lifted = copyEvent(event);
            // A lift is marked only as a tap; swipes are recognised during the moves.
            if (std::abs(dx) <= kStill && std::abs(dy) <= kStill) lifted->set("gesture", kTap);
            touches_[id] = lifted;
            analiseGestures();
        }
        clearFocus();
    }
    return true;
}

// With two fingers tapping, the first lift finds the other finger unmarked and reports nothing;
// the second lift finds two kTap marks and reports kTap with 2.
void GestureRecognizer::analiseGestures() {
    std::optional<std::string> agreed;
    bool agree = !touches_.empty();
    for (const auto& [id, event] : touches_) {
        const auto gesture = event->string("gesture");
        if (!gesture || (agreed && *agreed != *gesture)) {
            agree = false;
            break;
        }
        agreed = gesture;
    }
    if (!agree) {
        resetRecognitionIfNeeded();
        return;
    }
    // Cleared before the callback runs, whereas touches_ is emptied after it, so the callback can
    // still read the fingers.
    startRecognizing_ = false;
    const auto fingers = static_cast<double>(touches_.size());
    if (callback_.isFunction()) callback_.call({Value(*agreed), Value(fingers)});
    touches_.clear();
}

void GestureRecognizer::resetRecognitionIfNeeded() {
    // Also true for an empty map. While one finger is still down, the marks of the lifted ones
    // stay for the next comparison.
    if (!std::all_of(touches_.begin(), touches_.end(),
                     [](const auto& t) { return ended(t.second); })) {
        return;
    }
    startRecognizing_ = false;
    touches_.clear();
}

}  // namespace gv
