/*
 * Builds the parts of a bar from an options table, puts them into the bar's group and runs tweens
 * on its fill images. makeFrame makes the pieces before any bar exists, and the finished frame
 * becomes the bar's state. The travel and the tween maker are left unset there, and startTween
 * dereferences the tween maker, so it must be filled in first. Script-style reads and writes by
 * name fall through to the group when the bar has no such field.
 */
#include "gvkit/FillBar.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

FillBar::Frame FillBar::makeFrame(GVStyle& style, const TablePtr& o,
                                  const std::vector<Value>& descriptors,
                                  platform::ReferencePoint point, platform::Point offset,
                                  const std::string& imageName, std::string_view module,
                                  std::string_view operation) {
    Frame frame;
    const auto centred = [&](const char* key) -> platform::DisplayObjectPtr {
        // An absent key is allowed and leaves a null part, while a key that is present must yield
        // an image.
        if (!o->has(key)) return nullptr;
        auto image = requiredImage(style, o->get(key), module, operation, key);
        image->setPosition(0, 0);
        return image;
    };
    frame.background = centred("backgroundImage");
    frame.fillGroup = platform::Group::create();
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        auto image = requiredImage(style, descriptors[i], module, operation,
                                   imageName + " " + std::to_string(i + 1));
        image->setReferencePoint(point);
        image->setPosition(0, 0);
        frame.fillGroup->insert(image);
        // The list keeps the same objects as the group, so a tween on an entry moves what the
        // group shows.
        frame.images.push_back(std::move(image));
    }
    if (const auto mask = o->string("mask")) frame.fillGroup->setMask(loadBitmapMask(*mask));
    frame.fillGroup->setReferencePoint(platform::ReferencePoint::Center);
    frame.fillGroup->setPosition(offset.x, offset.y);
    frame.foreground = centred("foregroundImage");
    frame.fillReferencePoint = point;
    frame.animation = o->get("animation");
    frame.orientation = o->table("orientation");
    frame.transition = o->stringOr("transition", "linear");
    return frame;
}

void FillBar::insertParts() {
    for (const auto& part :
         {frame_.background, platform::DisplayObjectPtr(frame_.fillGroup), frame_.foreground}) {
        // Background and foreground may be null, so only the parts that were made go in.
        if (part) insert(part);
    }
}

void FillBar::startTween(const platform::DisplayObjectPtr& image, const TweenParams& params,
                         const std::string& name) {
    auto tween = frame_.tweens->to(image, params);
    if (name.empty()) {
        transitions_->startTransition(tween);
    } else {
        transitions_->startTransition(name, tween);
    }
}

Value FillBar::get(std::string_view name) const {
    const auto& t = frame_.travel;
    if (name == "animation") return frame_.animation;
    if (name == "initialX") return t.initialX;
    if (name == "finalX") return t.finalX;
    if (name == "initialY") return t.initialY;
    if (name == "finalY") return t.finalY;
    if (name == "initialXScale") return t.initialXScale;
    if (name == "finalXScale") return t.finalXScale;
    if (name == "initialYScale") return t.initialYScale;
    if (name == "finalYScale") return t.finalYScale;
    return Group::get(name);
}

void FillBar::set(std::string_view name, const Value& value) {
    // Only the animation is caught here: writing "initialX" goes to the group and leaves the
    // travel as it was.
    if (name == "animation") {
        frame_.animation = value;
    } else {
        Group::set(name, value);
    }
}

}  // namespace gv
