#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gvkit/AutoAlignText.hpp"
#include "gvkit/CountingText.hpp"
#include "gvkit/StyleHeader.hpp"
#include "gvkit/StyleHolder.hpp"
#include "gvkit/TiledImage.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Shape.hpp"
#include "platform/widget/PushButton.hpp"

namespace platform {
class ScrollView;
}

namespace gv {

class GVStateButton;
class GVText;
class GVUtil;
class LevelBar;
class PageMarker;
class Parallax;
class ScrollList;
class StateButton;
class StateImage;

// What a `style` option holds: a key of a section of a style sheet (any value but a table or a
// function; the constructors' default is 1), an inline style table, or a builder function called
// with no arguments at every construction, which returns the style table.
using StyleId = Value;

// What newImage takes wherever the toolkit takes an image: a builder function that returns a
// display object, or a table of `name` with `imageSheet` and `sheetInfo` (a frame of a sheet; the
// image file of the sheet and the descriptor's module path will do) or with `width` and `height`
// (an image file shown at that size), plus an optional fill `color` and `useTrimmedSize` (a
// trimmed frame then keeps its trimmed size).
using ImageDescriptor = Value;

// The toolkit's style-driven object factory. A style sheet is a table of sections (`text`,
// `cell`, `gradient`, `background`, `border`, `box`, `holder`, `buttons`, `header`, `levelBar`,
// `pageMarker`, `tableView`, `scrollView`, `parallax`), each a table of styles; it is given as a
// table or as a module path (a data module such as "assets.Sheets.main"). A constructor looks its
// style up in its `styleSheet` option, else in the default sheet: the one configured, else the
// global `configGVStyle` (kept once found). The section must exist even for an inline style or a
// builder. Styles nested in another style (a header's text, a box's background and border) are
// looked up in the default sheet.
//
// Every constructor takes one options table and completes it in place from its defaults (a
// default table is then shared by every object built without that key); defaults that name the
// screen metrics take the values of the moment the module loaded. Objects are placed by their
// reference point, the centre unless an option says otherwise, and what a constructor returns is
// on the stage until it is put elsewhere. Colours are lists {red, green, blue, alpha} of 0..255.
class GVStyle : public Module {
public:
    // Loads GVText and publishes the platform's widget library as the global `widget`.
    static std::shared_ptr<GVStyle> load();
    GVStyle(std::shared_ptr<GVUtil> util, std::shared_ptr<GVText> texts);

    // --- Style sheets ---

    // A table or a module path.
    void configureDefaultStyleSheet(const Value& sheet);
    // The configured sheet, else `configGVStyle` (kept from then on), else nothing.
    TablePtr defaultStyleSheet();
    // The section of a sheet given as a table, a module path, or absent for the default sheet.
    TablePtr styleSheetSection(const Value& styleSheet, const std::string& section);
    // The style an id names in a section, on behalf of an operation whose name the messages
    // carry. An optional lookup yields nothing for an absent id, and for a key that finds nothing
    // (with a warning).
    TablePtr resolveStyle(const StyleId& id, const TablePtr& section, const std::string& operation,
                          bool optional = false) const;
    // Both: the style of an id in the section of a sheet.
    TablePtr findStyle(const Value& styleSheet, const std::string& section, const StyleId& id,
                       const std::string& operation);

    // --- Images and texts ---

    // An image, the builder's result for a builder, or nothing (a table with neither key pair).
    platform::DisplayObjectPtr newImage(const ImageDescriptor& descriptor);
    // Width and height from `width` and `height`, else the untrimmed size of the frame `name` of
    // `sheetInfo`; nothing otherwise.
    static std::optional<std::pair<double, double>> getImageSize(const ImageDescriptor& descriptor);
    TablePtr getCellStyle(const StyleId& style, const Value& styleSheet = {});

    // Options: style [1], label [""], x, y [0], width, height, referencePoint ["center"],
    // styleSheet, shadowStyle and shadowOffset [the text style's], align ["left"; without a
    // shadow only]. A plain text, or a ShadowText when a shadow style applies.
    platform::DisplayObjectPtr newText(const TablePtr& options);
    // The same options but `align`: an AutoAlignText or a ShadowText.
    platform::DisplayObjectPtr newMultilineText(const TablePtr& options);
    // Never a shadow; a text box when `width` or `height` is given.
    std::shared_ptr<AutoAlignText> newAlignedText(const TablePtr& options);
    // Options as newText but `label` and `align`, plus value [0] and stringFormat ["%d"].
    std::shared_ptr<CountingText> newUpdatableText(const TablePtr& options);

    // --- Decorations ---

    // Options: image [an empty descriptor], tileOffsetX, tileOffsetY, width, height,
    // horizontalTiles, verticalTiles [0], constrainScale [false]. A row when there is a width or
    // a count across, a column when there is a height or a count down, a block when both.
    std::shared_ptr<TiledImage> newTiledImage(const TablePtr& options);
    // Options: sequenceName, sequenceData, imageSheet, tileOffsetX, tileOffsetY, width, height.
    std::shared_ptr<TiledSprite> newTiledSprite(const TablePtr& options);
    // Options: style [1], width [screenWidth], height [screenHeight], styleSheet.
    std::shared_ptr<platform::Rect> newGradient(const TablePtr& options);
    // The image scaled to cover the screen, the builder's result for a builder, or nothing.
    platform::DisplayObjectPtr newBackgroundImage(const ImageDescriptor& descriptor);
    // Options: style [1], styleSheet, width, height. A tiled image, an image, a filled rectangle
    // or nothing.
    platform::DisplayObjectPtr newBackground(const TablePtr& options);
    // Options: style [1], x [centerX], y [centerY], width [screenWidth], height [screenHeight],
    // styleSheet.
    platform::GroupPtr newBorder(const TablePtr& options);
    // The same options as newBorder.
    platform::GroupPtr newBox(const TablePtr& options);
    // Options: style [1], label [""], x [screenRight], y [screenTop], styleSheet.
    std::shared_ptr<StyleHolder> newHolder(const TablePtr& options);

    // --- Buttons and headers ---

    // The widget library's push-button parameters of a button style (a new table each call).
    TablePtr getButtonParamsForStyle(const StyleId& style, const Value& styleSheet = {});
    // Options: id ["bt"], style [1], styleSheet, label [""], labelWidth, labelHeight, onPress,
    // onRelease, onDrag, onEvent, x [centerX], y [centerY], labelReferencePoint (the caller's,
    // else the style's, else the centre).
    std::shared_ptr<platform::PushButton> newButton(const TablePtr& options);
    // Options: states [an empty list] of newButton options plus `state` (a name), initialState
    // [1], x, y [0]; the options' `states` then holds the parameter records.
    std::shared_ptr<StateButton> newStateButton(const TablePtr& options);
    // Options: style [an inline style of offsets only], label [""], x [centerX], y [screenTop],
    // styleSheet.
    std::shared_ptr<StyleHeader> newHeader(const TablePtr& options);

    // --- Level bar, page marker, state image and the styled views ---

    // Options: style [1], styleSheet, levelStringFormat ["LEVEL %02d"], initialLevel [1],
    // initialPercent [0], x [centerX], y [centerY], xOffset [5] (caption to bar), yOffset [-3]
    // (bar below the caption's middle), minX, maxX [0] (the fill's x at 0 % and at 100 %).
    std::shared_ptr<LevelBar> newLevelBar(const TablePtr& options);
    // Options: style [1], styleSheet, pageNumber [0], x [centerX], y [screenBottom],
    // xOffset [10], yOffset [0] (from one dot to the next).
    std::shared_ptr<PageMarker> newPageMarker(const TablePtr& options);
    // Options: imageSheet, sheetInfo, states (required: state to frame name), initialState.
    std::shared_ptr<StateImage> newStateImage(const TablePtr& options);
    // The item carousel of the style's orientation. Options: style [1], styleSheet, numItems [0],
    // itemCallback, initialFocus [1], disableFocus [false], x [centerX], y [centerY] and any of
    // the carousel's; the style's mask, spacing and borders replace the caller's.
    std::shared_ptr<ScrollList> newTableView(const TablePtr& options);
    // The widget library's scroll view. Options: style [1], styleSheet, top [screenTop],
    // left [screenLeft], width [screenWidth], height [screenHeight] and any of the view's; the
    // style's hideBackground, maskFile and bgColor replace the caller's.
    std::shared_ptr<platform::ScrollView> newScrollView(const TablePtr& options);
    // The parallax stack of a `parallax` style, on the stage; GVParallax completes the style table
    // itself in place. Options: style [1], styleSheet.
    std::shared_ptr<Parallax> newParallax(const TablePtr& options);

private:
    struct Screen {
        double centerX, centerY, screenLeft, screenRight, screenTop, screenBottom, screenWidth,
            screenHeight;
    };
    struct Defaults;
    struct TextParts;

    TablePtr sheetOfPath(const std::string& path, const std::string& operation);
    TextParts textParts(const TablePtr& options, const char* operation,
                        const std::string& shadowOperation);
    enum class Axis { Across, Down };
    platform::DisplayObjectPtr tile(const ImageDescriptor& image, const char* line);
    platform::GroupPtr tiledLine(const TablePtr& options, Axis axis, TiledImage& result);
    platform::GroupPtr tiledBlock(const TablePtr& options, TiledImage& result);
    void buildTiles(const TablePtr& options, TiledImage& result);
    platform::DisplayObjectPtr borderPiece(const TablePtr& piece);
    std::shared_ptr<GVStateButton> stateButtons();

    std::shared_ptr<GVUtil> util_;
    std::shared_ptr<GVText> texts_;
    std::shared_ptr<GVStateButton> stateButtons_;
    Screen screen_;
    std::shared_ptr<Defaults> defaults_;
    TablePtr configured_;
    TablePtr fallback_;  // configGVStyle once it was found
};

}  // namespace gv
