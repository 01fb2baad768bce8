#pragma once

#include <memory>
#include <string>

#include "platform/display/Group.hpp"

namespace gv {

// A screen header: a background image with a title over it.
class StyleHeader : public platform::Group {
public:
    static std::shared_ptr<StyleHeader> create(platform::DisplayObjectPtr background,
                                               platform::DisplayObjectPtr title);

    const platform::DisplayObjectPtr& background() const { return background_; }
    const platform::DisplayObjectPtr& title() const { return title_; }
    void setText(const std::string& text);

    // "background" and "title".
    Value get(std::string_view name) const override;

private:
    StyleHeader() = default;

    platform::DisplayObjectPtr background_;
    platform::DisplayObjectPtr title_;
};

}  // namespace gv
