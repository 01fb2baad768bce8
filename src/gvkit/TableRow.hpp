#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// One row of a table view's pool. Its children, from the bottom: an optional background
// rectangle, the optional normal and pressed images and the content, which refilling replaces.
// A row that shows a category header shows its content alone.
class TableRow : public platform::Group {
public:
    struct Looks {
        std::shared_ptr<platform::DisplayObject> background;
        std::shared_ptr<platform::DisplayObject> normal;   // the `default` image
        std::shared_ptr<platform::DisplayObject> pressed;  // the `over` image
    };
    static std::shared_ptr<TableRow> create(Looks looks, platform::DisplayObjectPtr content);

    // The index of the item the row shows.
    std::size_t id() const { return id_; }
    void setId(std::size_t id) { id_ = id; }
    const platform::DisplayObjectPtr& content() const { return content_; }
    // Removes (and destroys) the previous content and puts this one on top.
    void replaceContent(platform::DisplayObjectPtr content);
    const Looks& looks() const { return looks_; }
    // Puts the background rectangle under everything else.
    void setBackground(platform::DisplayObjectPtr background);
    bool hasPressedLook() const { return looks_.pressed != nullptr; }
    // The pressed image instead of the normal one, or back.
    void showPressed(bool pressed);
    bool showsPressed() const { return pressed_; }
    // A header row hides its background and images.
    void setShowsHeader(bool header);
    bool showsHeader() const { return header_; }

    // Copied from the options the row was built from.
    Value onRelease;
    double top = 0, bottom = 0, offsetX = 0;
    // True while the row holds a touch.
    bool isFocus = false;

    // "id", "isFocus", "onRelease", "top", "bottom", "offsetX", "default", "over" and
    // "content".
    Value get(std::string_view name) const override;

private:
    TableRow() = default;
    void showLooks();

    Looks looks_;
    platform::DisplayObjectPtr content_;
    std::size_t id_ = 0;
    bool pressed_ = false;
    bool header_ = false;
};

using TableRowPtr = std::shared_ptr<TableRow>;

}  // namespace gv
