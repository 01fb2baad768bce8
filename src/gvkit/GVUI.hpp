#pragma once

#include <memory>
#include <string>

#include "gvkit/ImageButton.hpp"
#include "gvkit/TextLabel.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/BitmapText.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Image.hpp"

namespace gv {

// The toolkit's basic pieces: the image button, the one-line label, the wrapped paragraph and the
// full-screen image by device family. Loading it publishes `GVUI` and installs newButton,
// newLabel, newParagraph and newImageAllRect in the display layer's table of constructors.
class GVUI : public Module {
public:
    static std::shared_ptr<GVUI> load();

    static std::shared_ptr<ImageButton> newButton(const TablePtr& options);
    // Without `bounds` an empty group.
    static std::shared_ptr<platform::Group> newLabel(const TablePtr& options);
    // Lines of at most `maxChars` bytes (a longer word stands alone), in a group whose field
    // `text` holds them joined. The options may be a size.
    static std::shared_ptr<platform::Group> newParagraph(const std::string& text, double maxChars,
                                                         const Value& optionsOrSize);
    // The file's variant for the device family, centred on the screen.
    static std::shared_ptr<platform::Image> newImageAllRect(const platform::GroupPtr& parent,
                                                            const std::string& fileName,
                                                            double width, double height);

    // A text in a bitmap font, spaced as `configGlyphwork` says for the font.
    static std::shared_ptr<platform::BitmapText> createGlyphwork(const std::string& fontName,
                                                                 double x, double y,
                                                                 const std::string& text);
    // Stores the font as the global of that name.
    static void registerGlobalFont(const Value& font, const std::string& name);
};

// A colour option {red, green, blue, alpha}; components that are absent or not numbers keep the
// fallback's.
platform::Colour colourOption(const Value& option, const platform::Colour& fallback);

}  // namespace gv
