#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/AutoAlignText.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// A text drawn twice: a group of a shadow copy (first, beneath) and the main text, both
// auto-aligned texts of one label. The group remembers its reference point like an auto-aligned
// text; a new text goes to both copies and the group's point is applied again with the group's
// position kept.
class ShadowText : public platform::Group {
public:
    // Takes the two copies, already placed; the shadow goes beneath.
    static std::shared_ptr<ShadowText> create(std::shared_ptr<AutoAlignText> main,
                                              std::shared_ptr<AutoAlignText> shadow);

    const std::shared_ptr<AutoAlignText>& main() const { return main_; }
    const std::shared_ptr<AutoAlignText>& shadow() const { return shadow_; }

    void setTextColor(double r, double g, double b, double a);
    void setShadowTextColor(double r, double g, double b, double a);

    void setReferencePoint(platform::ReferencePoint point) override;
    void oldSetReferencePoint(platform::ReferencePoint point) {
        DisplayObject::setReferencePoint(point);
    }
    const std::optional<platform::ReferencePoint>& referencePoint() const { return remembered_; }

    const std::string& text() const { return main_->text(); }
    void setText(const std::string& text);

    // "text", "main", "shadow" and "referencePoint" (a write does not apply it).
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

protected:
    ShadowText() = default;
    void adopt(std::shared_ptr<AutoAlignText> main, std::shared_ptr<AutoAlignText> shadow);

private:
    std::shared_ptr<AutoAlignText> main_;
    std::shared_ptr<AutoAlignText> shadow_;
    std::optional<platform::ReferencePoint> remembered_;
};

}  // namespace gv
