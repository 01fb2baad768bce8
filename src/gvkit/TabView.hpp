#pragma once

#include <memory>
#include <vector>

#include "gvkit/StateButton.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// A row of tabs over a content area. The group holds two views: the content view (an optional
// background and the current content) and the button view (an optional background and the tabs).
// Each tab is a StateButton with the states false (its unselected look, which carries its release
// listener) and true (its selected look). The content callback is called with a tab's index and
// returns that tab's content, a new display object, or nothing (or false) to refuse the tab; it
// is read at every use, as is `ignoreReferencePoint`.
class TabView : public platform::Group {
public:
    // An empty tab view whose two views stand at those child positions (one beyond the children
    // appends), the content view inserted first.
    static std::shared_ptr<TabView> create(std::size_t contentPosition,
                                           std::size_t buttonPosition);

    const platform::GroupPtr& contentView() const { return contentView_; }
    const platform::GroupPtr& buttonView() const { return buttonView_; }
    const std::vector<std::shared_ptr<StateButton>>& buttons() const { return buttons_; }
    // Puts a tab at the end of the list (the tab view's builder does).
    void addTab(std::shared_ptr<StateButton> tab) { buttons_.push_back(std::move(tab)); }

    const Value& contentCallback() const { return contentCallback_; }
    void setContentCallback(Value callback) { contentCallback_ = std::move(callback); }
    bool ignoreReferencePoint() const { return ignoreReferencePoint_; }
    void setIgnoreReferencePoint(bool ignore) { ignoreReferencePoint_ = ignore; }

    // Asks the callback for the tab's content; when it delivers one, that tab becomes the selected
    // one and the content is shown. Without a callback nothing happens.
    void setContentIndex(const Value& index);
    // Every tab shows its unselected look but the one at the index (none for an index that matches
    // no tab), which shows its selected look drawn above the others.
    void deselectAllButtons(const Value& index = {});
    // The looks only, not the content.
    void selectButton(const Value& index) { deselectAllButtons(index); }
    // Shows the object as the content at the content view's origin, by its top-left corner unless
    // `ignoreReferencePoint` is set; the previous content is removed (and destroyed).
    void insertTabViewContent(const platform::DisplayObjectPtr& content);
    void removeTabViewContent();
    platform::DisplayObjectPtr getContent() const { return content_; }

    // "contentView", "buttonView", "buttons", "content", "contentCallback" and
    // "ignoreReferencePoint"; the last two can be written.
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

private:
    TabView() = default;
    std::shared_ptr<StateButton> tabAt(const Value& index) const;

    platform::GroupPtr contentView_;
    platform::GroupPtr buttonView_;
    std::vector<std::shared_ptr<StateButton>> buttons_;
    platform::DisplayObjectPtr content_;
    Value contentCallback_;
    bool ignoreReferencePoint_ = false;
};

}  // namespace gv
