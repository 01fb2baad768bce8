#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Text.hpp"

namespace gv {

// A reference point option of the toolkit: the display layer's name of an anchor ("center",
// "centerRight", "topLeft" ...). Anything else, absent included, is the centre.
platform::ReferencePoint referencePointOption(const Value& option);
// The name of an anchor, as options hold it.
std::string referencePointName(platform::ReferencePoint point);

// A text that keeps its anchor when its text changes: setReferencePoint remembers the point in
// `referencePoint`, and a new text applies the remembered point again (the centre while none was
// set) with the position kept, so the named point (the right edge's middle, say) stays where it
// was. The display layer's own operation stays reachable as oldSetReferencePoint.
class AutoAlignText : public platform::Text {
public:
    static std::shared_ptr<AutoAlignText> create(platform::TextOptions options);

    void setReferencePoint(platform::ReferencePoint point) override;
    void oldSetReferencePoint(platform::ReferencePoint point) {
        DisplayObject::setReferencePoint(point);
    }
    // The remembered point, absent until one is set.
    const std::optional<platform::ReferencePoint>& referencePoint() const { return remembered_; }

    void setText(const std::string& text) override;

    // "referencePoint" reads and writes the remembered point (a write does not apply it).
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

protected:
    AutoAlignText() = default;
    // Takes the text, font, size, box and alignment of the options.
    void applyOptions(const platform::TextOptions& options);

private:
    std::optional<platform::ReferencePoint> remembered_;
};

// Applies a point again while keeping the object's position: what a changed text needs.
void reapplyReferencePoint(platform::DisplayObject& object, platform::ReferencePoint point);

}  // namespace gv
