#pragma once

#include <memory>

#include "gvkit/AutoAlignText.hpp"
#include "gvkit/CountingText.hpp"
#include "gvkit/ShadowText.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Text.hpp"

namespace gv {

class GVTimer;

// The toolkit's four ways of showing a text, loaded by the module path "gvkit.GVText". Every
// constructor completes the caller's options table in place and puts what it makes on the
// stage.
//
// Text options: `label` (a text or a number), `left` and `top` [0] (where the text's top-left
// corner goes), `width` and `height` (a text box; without both a single line), `font` and `size`
// (the display layer's defaults when absent). Shadow texts also take `shadowFont` [the font],
// `shadowSize` [the size] and `shadowOffset` [{x = 0, y = 0}, one table shared by every text made
// without one]. Counting texts take `value` [0] and `stringFormat` ["%d"] in place of `label`,
// which they write into the options; given one side of a box only, the other becomes 0.
class GVText : public Module {
public:
    GVText();

    platform::TextPtr newText(const TablePtr& options);
    std::shared_ptr<AutoAlignText> newAutoAlignText(const TablePtr& options);
    std::shared_ptr<ShadowText> newShadowText(const TablePtr& options);
    std::shared_ptr<UpdatableText> newUpdatableText(const TablePtr& options);
    std::shared_ptr<UpdatableShadowText> newUpdatableShadowText(const TablePtr& options);

private:
    using Copies = std::pair<std::shared_ptr<AutoAlignText>, std::shared_ptr<AutoAlignText>>;
    Copies shadowCopies(const TablePtr& options);
    void completeCounting(const TablePtr& options);
    // The timers of counting texts, loaded with the first of them.
    std::shared_ptr<GVTimer> timers();

    TablePtr textDefaults_;
    TablePtr shadowDefaults_;
    TablePtr countingDefaults_;
    std::shared_ptr<GVTimer> timers_;
};

}  // namespace gv
