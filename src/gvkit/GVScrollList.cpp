/*
 * Builds horizontal and vertical scroll lists from an options table. The positional forms write
 * their arguments into that table and then continue as the table forms do, and those differ only
 * in the axis they pass to the shared builder. The builder checks the required options, creates
 * the content and its list, and calls the caller's callbacks to make headers and items along a
 * running position. Mask and focus come last, because focusing needs the items to be in place.
 */
#include "gvkit/GVScrollList.hpp"

#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// Tests the optional and not the number in it, so an option set to 0 counts as present and the
// fallback key is not read. A null orElse means there is no fallback, and the result is then
// empty.
std::optional<double> firstOf(const TablePtr& options, const char* key, const char* orElse) {
    if (auto value = options->number(key)) return value;
    return orElse ? options->number(orElse) : std::nullopt;
}

}  // namespace

std::shared_ptr<ScrollList> GVScrollList::newHorizontalScrollList(const TablePtr& options) {
    return build(options, {1, 0});
}

std::shared_ptr<ScrollList> GVScrollList::newVerticalScrollList(const TablePtr& options) {
    return build(options, {0, 1});
}

void GVScrollList::writePositional(const TablePtr& options, const Value& numItems,
                                   const Value& itemCallback, const Value& scrollMaskFile,
                                   const Value& disableFocus) {
    checkMessage(options != nullptr, "Error: missing input arguments!");
    // These writes replace entries of the same name that the table already holds, so the
    // positional arguments win over the options.
    options->set("numItems", numItems);
    options->set("itemCallback", itemCallback);
    options->set("scrollMaskFile", scrollMaskFile);
    options->set("disableFocus", disableFocus);
}

std::shared_ptr<ScrollList> GVScrollList::newHorizontalScrollList(const Value& numItems,
                                                                  const Value& itemCallback,
                                                                  const Value& scrollMaskFile,
                                                                  const TablePtr& options,
                                                                  const Value& disableFocus) {
    writePositional(options, numItems, itemCallback, scrollMaskFile, disableFocus);
    return newHorizontalScrollList(options);
}

std::shared_ptr<ScrollList> GVScrollList::newVerticalScrollList(const Value& numItems,
                                                                const Value& itemCallback,
                                                                const Value& scrollMaskFile,
                                                                const TablePtr& options,
                                                                const Value& disableFocus) {
    writePositional(options, numItems, itemCallback, scrollMaskFile, disableFocus);
    return newVerticalScrollList(options);
}

std::shared_ptr<ScrollList> GVScrollList::build(const TablePtr& options,
                                                ScrollListContent::Axis axis) {
    // The null test comes first because the other tests read through the pointer.
    checkMessage(options && options->get("numItems").isNumber() &&
                     options->get("itemCallback").isFunction() &&
                     options->get("centerX").isNumber() && options->get("centerY").isNumber(),
                 "Error: missing input arguments!");
    options->set("orientation", Table::of({{"x", axis.x}, {"y", axis.y}}));
    const bool horizontal = axis.x != 0;
    const bool friction = options->truthy("disableFocus");
    // The drag borders come only from the pair that matches the axis. The glide borders below take
    // left and right first on either axis and fall back to top and bottom: a vertical list with
    // just topBorder 50 uses 50 for both.
    const ScrollListContent::Borders dragBorders{
        options->number(horizontal ? "leftBorder" : "topBorder"),
        options->number(horizontal ? "rightBorder" : "bottomBorder")};
    const ScrollListContent::Borders glideBorders{firstOf(options, "leftBorder", "topBorder"),
                                                  firstOf(options, "rightBorder", "bottomBorder")};
    const double centerX = options->numberOr("centerX", 0);
    const double centerY = options->numberOr("centerY", 0);
    auto content =
        ScrollListContent::create(axis, centerX, centerY, friction, dragBorders, glideBorders);
    auto list = ScrollList::create(content);
    // Must run before axisOffset is read below, so that the layout uses the caller's offsets.
    content->setOffsets(options->numberOr("xOffset", 0), options->numberOr("yOffset", 0));

    // Lay the items out along the axis from a running position.
    double p = 0;
    const double offset = content->axisOffset();
    const Value itemCallback = options->get("itemCallback");
    // Captures p by reference, so items and section headers advance the same running position.
    // With offset 5 and items of extent 100, the first is centred at 0 + 50 + 5 = 55 and leaves p
    // at 110; the second is centred at 165, which leaves a gap of 10 between them.
    auto buildItem = [&](double index, double section) {
        auto item = itemCallback.call({index, section}).toObject<platform::DisplayObject>();
        // A callback result that is no display object is skipped without moving p, so it leaves no
        // hole, and the content can hold fewer items than numItems.
        if (!item) return;
        content->insert(item);
        const double extent = content->extentOf(*item);
        const double position = p + extent / 2 + offset;
        p = position + extent / 2 + offset;
        // The axis holds a 1 and a 0, so the multiplication places the item along one direction
        // and leaves the other coordinate at 0.
        item->setPosition(position * axis.x, position * axis.y);
        content->recordPosition(*item);
        setItemPlace(*item, index, section);
    };
    const double count = options->numberOr("numItems", 0);
    const Value headerCallback = options->get("sectionHeaderCallback");
    const Value sizeCallback = options->get("sectionSizeCallback");
    // With both callbacks present, numItems counts sections and not items, and indexes restart at
    // 1 in each section. For numItems 2 and sizes 3 and 1, the item callback receives (1, 1), (2,
    // 1), (3, 1) and (1, 2).
    if (headerCallback.isFunction() && sizeCallback.isFunction()) {
        const double before = options->numberOr("headerPreviousOffSet", 0);
        const double after = options->numberOr("headerNextOffSet", 0);
        for (double section = 1; section <= count; ++section) {
            const auto header = headerCallback.call({section}).toObject<platform::DisplayObject>();
            // A size that is not a number counts as 0, so such a section can show a header but
            // gets no items.
            const double size = sizeCallback.call({section}).toNumber().value_or(0);
            if (header) {
                content->headerGroup()->insert(header);
                const double extent = content->extentOf(*header);
                const double position = p + extent / 2 + before;
                header->setPosition(position * axis.x, position * axis.y);
                p += extent + after;
            }
            for (double index = 1; index <= size; ++index) buildItem(index, section);
        }
    } else {
        for (double index = 1; index <= count; ++index) buildItem(index, 1);
    }
    content->insert(content->headerGroup());
    content->makeTouchSurface();
    // Items were placed relative to the content, so moving it shifts them together: an item at 55
    // with centerX 160 appears at 215 in the list.
    content->setPosition(centerX, centerY);

    if (const auto maskFile = options->string("scrollMaskFile")) {
        // The mask is set on the list and not on the content, so it does not move with the
        // content. If no mask can be made, the list stays unmasked.
        if (auto mask = platform::display::newMask(*maskFile)) {
            list->setMask(mask);
            list->setMaskX(centerX);
            list->setMaskY(centerY);
        }
    }

    // An explicit initialFocus applies in friction mode too and is set without animation; the cast
    // drops a fraction, so 2.7 means item 2. Without it, friction mode focuses nothing, and the
    // item count is tested so that an empty list is not asked for item 1.
    if (const auto initial = options->number("initialFocus")) {
        content->focusOnItem(static_cast<std::size_t>(*initial), false);
    } else if (!friction && content->itemCount() > 0) {
        content->focusOnItem(std::size_t{1}, true);
    }
    return list;
}

}  // namespace gv
