/*
 * Builds scrolling lists in which a small pool of rows is refilled with other items as the content
 * moves, and drives dragging, momentum, spring-back and pinned category headers. newList turns the
 * data into items with fixed offsets, makes the view the live one and fills the pool. Touches
 * enter through rowTouch: a press starts the speed and header handlers, a release hands over to
 * scrollList, and that may hand over to a tween watched by afterTweens. Whatever moves listItems
 * has to be followed by updateRender and moveCat. Recycling relies on the pool's rows standing in
 * item order with consecutive ids.
 */
#include "gvkit/GVTableView.hpp"

#include <algorithm>
#include <cmath>

#include "gvkit/GVEasing.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVTableView";

platform::TouchInput& touches() {
    return platform::display::stage().touches();
}

// The event's own time drives the speed arithmetic; an event without one counts as time 0.
double frameTime(const Args& args) {
    const auto event = arg(args, 0).toTable();
    return event ? event->numberOr("time", 0) : 0;
}

// A white text of a value in the bold system font, its left edge `left` units in and its
// centre `y` units down.
platform::TextPtr boldText(const platform::GroupPtr& parent, const Value& value, double size,
                           double left, double y) {
    // The text is created before it is placed because its width is known only then. Positions
    // refer to the centre, so a width of 50 with `left` 20 gives x = 25 + 20 = 45.
    platform::TextOptions options;
    options.text = value.describe();
    options.font = platform::kSystemFontBold;
    options.fontSize = size;
    auto text = platform::display::newText(parent, options);
    text->setFillColour(255, 255, 255, 255);
    text->setPosition(std::floor(text->width() / 2) + left, y);
    return text;
}

platform::DisplayObjectPtr defaultContent(const Value& data) {
    return boldText(nullptr, data, 16, 20, 24);
}

std::shared_ptr<platform::Image> rowImage(const TablePtr& params, const char* key) {
    const auto file = params->string(key);
    // A missing file name is a normal case: the row then simply has no image for that look.
    if (!file) return nullptr;
    const double width = params->numberOr("bgWidth", 0);
    const double height = params->numberOr("bgHeight", 0);
    auto image = platform::display::newImageRect(nullptr, *file, width, height);
    // Left edge at offsetX, centred vertically on the row's origin.
    if (image) image->setPosition(params->numberOr("offsetX", 0) + width / 2, 0);
    return image;
}

}  // namespace

GVTableView::GVTableView() : runtime_(&platform::Runtime::current()) {
    // Rows are recycled after the tweens have moved the content, in the same frame; the tween
    // service's own step must therefore come first.
    runtime_->service<platform::TweenService>();
    // The step captures a bare `this`, so it must be removed before the module goes away; the
    // destructor does that.
    tweenStep_ = runtime_->addFrameStep(platform::FramePhase::Tweens, [this] { afterTweens(); });
}

GVTableView::~GVTableView() {
    // runtime_ is a raw pointer, so it is used only while it is still the current runtime; after a
    // change of runtime the pointer may no longer be valid.
    if (platform::Runtime::currentOrNull() == runtime_) runtime_->removeFrameStep(tweenStep_);
}

// A linear search over the values, whatever their keys. A null table contains nothing.
bool GVTableView::in_table(const Value& value, const TablePtr& table) {
    if (!table) return false;
    for (const auto& [key, entry] : table->entries()) {
        if (entry == value) return true;
    }
    return false;
}

// --- Building ---

std::vector<TableItem> GVTableView::itemsOf(const TablePtr& options, double rowSize) {
    // newList has already checked that `data` is there, so it is used without a test here.
    const auto data = options->table("data");
    std::vector<TableItem> items;
    const Value cat = options->get("cat");
    if (cat.isNil()) {
        // Table positions count from 1 but offsets from 0: with a rowSize of 60, row 3 starts at
        // 120.
        for (std::size_t i = 1; i <= data->length(); ++i) {
            items.push_back({data->at(i), TableItem::kData, 0,
                             static_cast<double>(i - 1) * rowSize, rowSize});
        }
        return items;
    }
    // Categories in the caller's order, then the ones found in the data as they come.
    auto order = options->table("order");
    if (!order) {
        order = Table::make();
        // Storing the new table in the options lets the caller see the order that was found.
        options->set("order", order);
    }
    std::vector<Value> categories(data->length());
    Value previous;
    for (std::size_t i = 1; i <= data->length(); ++i) {
        const auto row = data->at(i).toTable();
        const Value category = row ? row->get(cat) : Value();
        // Nil marks the ungrouped case above, so a row without a category, or one that is no
        // table, is refused rather than dropped from the list.
        check(!category.isNil(), kModule, "newList",
              "data row " + std::to_string(i) + " has no category under " +
                  GVUtil::injectiveToString(cat));
        // Comparing with the previous row first spares the search for runs of the same category.
        // The categories A, A, B, A append A and B once each.
        if ((i == 1 || category != previous) && !in_table(category, order)) order->append(category);
        previous = category;
        categories[i - 1] = category;
    }
    // One pass over the data per category, so rows keep their data order inside a section even
    // when the categories are interleaved. With A, B, A and rows of 60, the header of A is at 0,
    // its rows follow at one header height and 60 further, and the header of B comes 120 below the
    // end of the first header. A category in `order` that no row has still gets its header.
    double y = 0;
    for (std::size_t k = 1; k <= order->length(); ++k) {
        const Value category = order->at(k);
        items.push_back({category, TableItem::kHeader, 0, y, TableView::kHeaderHeight});
        y += TableView::kHeaderHeight;
        for (std::size_t i = 1; i <= data->length(); ++i) {
            if (categories[i - 1] != category) continue;
            items.push_back({data->at(i), TableItem::kData, 0, y, rowSize});
            y += rowSize;
        }
    }
    return items;
}

TableViewPtr GVTableView::newList(const TablePtr& options) {
    check(options && options->table("data"), kModule, "newList",
          "the option data is required (a list of data rows)");
    const double rowSize = options->numberOr("rowSize", 60);
    // The pool size below is a division by the row size, and recycling needs offsets that
    // increase.
    check(rowSize > 0, kModule, "newList", "rowSize must be above 0");
    // The frame handlers are made once, on the first list, and reused by later ones. They cannot
    // be made in the constructor, where shared_from_this does not work yet.
    if (!momentum_) {
        // A weak reference, so that a handler registered with the runtime does not keep the module
        // alive.
        const std::weak_ptr<GVTableView> weak =
            std::static_pointer_cast<GVTableView>(shared_from_this());
        const auto handler = [weak](void (GVTableView::*step)(double)) {
            return makeProcedure([weak, step](const Args& args) {
                if (const auto self = weak.lock()) (self.get()->*step)(frameTime(args));
            });
        };
        momentum_ = handler(&GVTableView::scrollList);
        tracking_ = handler(&GVTableView::trackVelocity);
        highlight_ = handler(&GVTableView::showHighlight);
        sticky_ = makeProcedure([weak](const Args&) {
            const auto self = weak.lock();
            const auto view = self ? self->current_.lock() : nullptr;
            if (view) self->moveCat(*view);
        });
    }
    // The previous view stops moving: this one takes over the module's state.
    if (const auto previous = current_.lock()) {
        // The handlers and the speed belong to the module, so left running they would go on to
        // move the new view.
        stopHandlers();
        runtime_->service<platform::TweenService>().cancel(previous->tween);
        previous->tween.reset();
    }

    auto view = TableView::create(std::static_pointer_cast<GVTableView>(shared_from_this()));
    view->top = options->numberOr("top", 20);
    view->bottom = options->numberOr("bottom", 48);
    view->rowSize = rowSize;
    view->itemData = itemsOf(options, rowSize);
    view->setY(view->top);
    const auto& metrics = platform::display::stage().metrics();
    // The height left between the margins: 480 units of content with the default margins of 20 and
    // 48 leave 412.
    view->viewSize = metrics.actualContentHeight - view->top - view->bottom;
    // With categories the pool must also fill a view of nothing but headers.
    const bool grouped = options->has("cat");
    const double step = grouped ? std::min(rowSize, TableView::kHeaderHeight) : rowSize;
    const std::size_t count = view->itemData.size();
    // Two rows more than fit: one for the rows cut at both edges, one in reserve. A view of 412
    // with rows of 60 gives 7 + 2 = 9. The lower bound of 0 keeps a negative height from reaching
    // the unsigned cast.
    const double wanted = std::max(0.0, std::ceil(view->viewSize / step) + 2);
    // At least two rows when there are two items, because updateRender looks at the second last
    // row; no more rows than items, because createRender gives each row its own item. Without data
    // both bounds are 0.
    view->numRender = std::clamp(static_cast<std::size_t>(wanted), std::min<std::size_t>(2, count),
                                 count);
    // Kept with the view because recycling needs the same options long after newList has returned.
    view->renderParams = Table::of({
        {"default", options->get("default")},
        {"over", options->get("over")},
        {"onRelease", options->get("onRelease")},
        {"top", view->top},
        {"bgWidth", options->get("bgWidth")},
        {"bgHeight", options->get("bgHeight")},
        {"bottom", view->bottom},
        {"offsetX", options->numberOr("offsetX", 0)},
        {"backgroundColor", options->get("backgroundColor")},
        {"callback", options->get("callback")},
    });

    // This must come before createRender: render reads renderParams through current_ and would
    // otherwise miss the options.
    current_ = view;
    createRender(*view);
    if (grouped) {
        // These headers are extra copies for pinning at the top edge, apart from the header rows
        // that scroll with the list. The list of copies and headerOffsets run in parallel, so both
        // are filled in the same step.
        const double width = options->numberOr("bgWidth", platform::display::stage().contentWidth());
        for (const auto& item : view->itemData) {
            if (!item.isHeader()) continue;
            auto header = newHeader(item.objectData, width);
            view->insert(header);
            view->c.push_back(std::move(header));
            view->headerOffsets.push_back(item.yInit);
        }
        // Sets the visibility and position of the copies before the first frame; until then they
        // would all show on top of one another.
        moveCat(*view);
    }
    platform::display::stageGroup()->insert(view);
    return view;
}

platform::GroupPtr GVTableView::newHeader(const Value& category, double width) {
    auto header = platform::Group::create();
    auto plate = platform::display::newRect(header, 0, 0, width, TableView::kHeaderHeight);
    plate->setFillColour(40, 40, 48, 255);
    boldText(header, category, 14, 10, TableView::kHeaderHeight / 2);
    return header;
}

// Chooses by the kind of item: a header look, the caller's callback, or plain text when there is
// no callback. Both new and refilled rows get their content here.
platform::DisplayObjectPtr GVTableView::contentFor(const TableItem& item, const TablePtr& params) {
    if (item.isHeader()) {
        return newHeader(item.objectData,
                         params->numberOr("bgWidth", platform::display::stage().contentWidth()));
    }
    const Value callback = params->get("callback");
    if (!callback.isFunction()) return defaultContent(item.objectData);
    const Value made = callback.call({item.objectData});
    auto content = made.toObject<platform::DisplayObject>();
    // A callback that forgets to return its object is caught here, with the data row named in the
    // message, before a null content reaches the row.
    check(content != nullptr, kModule, "render",
          "the callback returned " + GVUtil::injectiveToString(made) + " for the data row " +
              GVUtil::injectiveToString(item.objectData) + ", expected a display object");
    return content;
}

TableRowPtr GVTableView::newListItem(const TablePtr& params) {
    check(params && params->get("callback").isFunction(), kModule, "newListItem",
          "the option callback is required");
    TableItem item;
    item.objectData = params->get("data");
    auto content = contentFor(item, params);

    TableRow::Looks looks;
    looks.normal = rowImage(params, "default");
    looks.pressed = rowImage(params, "over");
    auto row = TableRow::create(looks, std::move(content));
    // Made after the row because it takes the row's finished width and height. The channels are
    // read from positions 1 to 3, a missing one counting as 0.
    if (const auto colour = params->table("backgroundColor")) {
        auto background = platform::display::newRect(nullptr, 0, 0, row->width(), row->height());
        background->setFillColour(colour->numberOr(1, 0), colour->numberOr(2, 0),
                                  colour->numberOr(3, 0), 255);
        row->setBackground(background);
    }
    row->onRelease = params->get("onRelease");
    row->top = params->numberOr("top", 0);
    row->bottom = params->numberOr("bottom", 0);
    row->offsetX = params->numberOr("offsetX", 0);
    // A negative id is raised to 0 first, since converting a negative number to an unsigned type
    // is undefined.
    row->setId(static_cast<std::size_t>(std::max(0.0, params->numberOr("id", 0))));

    const std::weak_ptr<GVTableView> weakModule =
        std::static_pointer_cast<GVTableView>(shared_from_this());
    // The row owns this listener, so a strong reference to the row would form a cycle and keep
    // both alive.
    const std::weak_ptr<TableRow> weakRow = row;
    row->addEventListener("touch", Value(makeFunction([weakModule, weakRow](const Args& args) {
                              const auto self = weakModule.lock();
                              const auto target = weakRow.lock();
                              const auto event = arg(args, 0).toTable();
                              if (!self || !target || !event) return Value();
                              return self->rowTouch(target, event);
                          })));
    return row;
}

TableRowPtr GVTableView::render(const TableRowPtr& row, const TableItem& item, std::size_t index) {
    TableRowPtr target = row;
    if (!target) {
        const auto view = current_.lock();
        auto params = Table::make();
        if (view && view->renderParams) {
            // A copy, because data, id and perhaps callback are set per row below and must not end
            // up in the options shared by the whole view.
            for (const auto& [key, value] : view->renderParams->entries()) params->set(key, value);
        }
        // newListItem insists on a callback, so the default look is supplied as one.
        if (!params->get("callback").isFunction()) {
            params->set("callback", makeFunction([](const Args& args) {
                            return Value(defaultContent(arg(args, 0)));
                        }));
        }
        params->set("data", item.objectData);
        params->set("id", index);
        if (item.isHeader()) {
            // The header look in place of the callback's content.
            const double width =
                params->numberOr("bgWidth", platform::display::stage().contentWidth());
            // newListItem knows only the data, not the kind of item, so the header is passed in
            // disguise as a callback. It is called before newListItem returns, which makes
            // capturing `this` by pointer sufficient.
            params->set("callback", makeFunction([this, category = item.objectData,
                                                  width](const Args&) {
                            return Value(newHeader(category, width));
                        }));
        }
        target = newListItem(params);
    } else {
        const auto view = current_.lock();
        // A refill swaps the content only; the images, background, release listener and touch
        // handler stay with the row.
        target->replaceContent(contentFor(item, view ? view->renderParams : Table::make()));
    }
    target->setId(index);
    target->setShowsHeader(item.isHeader());
    return target;
}

// Row i starts with item i, and the rows are inserted in that order. Needs numRender to be no
// larger than the number of items, as newList ensures.
void GVTableView::createRender(TableView& view) {
    for (std::size_t i = 1; i <= view.numRender; ++i) {
        const auto& item = view.itemData[i - 1];
        auto row = render(nullptr, item, i);
        row->setPosition(item.xInit, item.yInit);
        view.listItems->insert(row);
    }
    // The rest position that springBack returns to.
    view.listItemsYInit = view.listItems->y();
}

// --- Recycling ---

void GVTableView::updateRender(TableView& view) {
    const auto rows = view.rows();
    const std::size_t count = view.itemData.size();
    // When the pool already covers the items there is nothing to recycle. This also rules out a
    // single row, for which the second last would not exist.
    if (rows.empty() || rows.size() >= count) return;
    const double o = view.listItems->y();
    const std::size_t first = rows.front()->id();
    const std::size_t last = rows.back()->id();
    const auto& secondLast = *rows[rows.size() - 2];
    // Items adjoin, so the bottom of the second last row is the top of the last one: the test asks
    // whether the last row has started to come into view. With rows of 60, a view of 412, 9 rows
    // from item 1 and an offset of -100, that is 480 < 512, so the pool moves on to item 10, which
    // starts at 540.
    const double secondLastBottom = secondLast.y() + view.itemData[secondLast.id() - 1].height;
    if (secondLastBottom < view.viewSize - o && last < count) {
        // The rows move down to the first item that starts below the view area (or the end).
        const std::size_t newLast = std::min(count, view.firstItemFrom(view.viewSize - o));
        shiftRows(view, first, first + (newLast - last));
    } else if (rows.front()->y() > -o && first > 1) {
        // A gap at the top: the rows move up to the last item that starts above the view area.
        const std::size_t newFirst = std::max<std::size_t>(1, view.lastItemUpTo(-o));
        // With an offset of -100 and item 3 (at 120) in front, the last item starting by 100 is
        // item 2, so the pool moves up by one.
        shiftRows(view, first, newFirst);
    }
}

// `from` and `to` are the item indices of the first row before and after. The pool size stays the
// same, and the caller has to keep the new range within the items.
void GVTableView::shiftRows(TableView& view, std::size_t from, std::size_t to) {
    if (from == to) return;
    // A snapshot: moveChild below changes the order of the children, while these indices must keep
    // meaning the old order.
    const auto rows = view.rows();
    const std::size_t size = rows.size();
    const auto place = [&](const TableRowPtr& row, std::size_t index) {
        const auto& item = view.itemData[index - 1];
        render(row, item, index);
        row->setPosition(item.xInit, item.yInit);
    };
    // The indices are unsigned, so the smaller is taken from the larger.
    const std::size_t distance = to > from ? to - from : from - to;
    // Happens on long jumps, such as scrollTo without a time. Going step by step would refill rows
    // repeatedly and run past the end of `rows`.
    if (distance >= size) {
        // Every row leaves: each is refilled once, in place.
        for (std::size_t i = 0; i < size; ++i) place(rows[i], to + i);
        return;
    }
    const std::size_t last = from + size - 1;
    for (std::size_t j = 0; j < distance; ++j) {
        if (to > from) {
            const auto& row = rows[j];
            place(row, last + 1 + j);
            // The moved row becomes the last child, matching its new index. From 1 to 3 with 9
            // rows, the rows of items 1 and 2 become 10 and 11.
            view.listItems->moveChild(*row, view.listItems->numChildren());
        } else {
            const auto& row = rows[size - 1 - j];
            place(row, from - 1 - j);
            // The rows are taken from the end and put in front one by one: from 4 to 2, the last
            // row becomes 3, then the one before it becomes 2, which leaves 2, 3, 4 in order.
            view.listItems->moveChild(*row, 1);
        }
    }
}

// --- Touches ---

Value GVTableView::rowTouch(const TableRowPtr& row, const TablePtr& event) {
    const auto view = current_.lock();
    if (!view) return Value();
    const Value phase = event->get("phase");
    if (phase == Value("began")) {
        touchBegan(*view, row, event);
    } else if (phase == Value("moved")) {
        // Without the focus the finger went down elsewhere and merely slid over this row, so the
        // list does not react.
        if (row->isFocus) touchMoved(*view, row, event);
    } else if (phase == Value("ended") || phase == Value("cancelled")) {
        if (row->isFocus) return touchEnded(*view, row, event);
    }
    return true;
}

void GVTableView::touchBegan(TableView& view, const TableRowPtr& row, const TablePtr& event) {
    // Focus keeps the touch with this row after the finger has left it, which a drag soon does.
    if (const auto id = event->number("id")) touches().setFocus(row, static_cast<int>(*id));
    row->isFocus = true;
    startPos_ = prevPos_ = event->numberOr("y", 0);
    delta_ = 0;
    velocity_ = 0;
    // The finger takes over from a running spring-back or momentum; otherwise both would set the
    // offset at once.
    runtime_->service<platform::TweenService>().cancel(view.tween);
    view.tween.reset();
    removeFrameHandler(momentum_);
    addFrameHandler(tracking_);
    addFrameHandler(sticky_);
    if (row->hasPressedLook() && !row->showsHeader()) {
        pending_ = row;
        // The look is not shown yet: showHighlight waits for the press to last, so a quick flick
        // does not flash the row.
        pressTime_ = runtime_->getTimer();
        addFrameHandler(highlight_);
    }
}

void GVTableView::touchMoved(TableView& view, const TableRowPtr& row, const TablePtr& event) {
    // Any movement ends the wait for the pressed look, so that a drag does not highlight the row.
    removeFrameHandler(highlight_);
    if (row->hasPressedLook() && !selectedMode_) row->showPressed(false);
    const double y = event->numberOr("y", 0);
    delta_ = y - prevPos_;
    prevPos_ = y;
    const auto rows = view.rows();
    if (rows.empty()) return;
    const double o = view.listItems->y();
    // Past either end the content follows the finger at half its pace.
    const bool pastEnd = (rows.front()->id() == 1 && o > view.top) ||
                         (rows.back()->id() == view.itemData.size() && o < view.bottom);
    view.listItems->translate(0, pastEnd ? delta_ / 2 : delta_);
    // Recycling follows in the same event, so no gap shows before the next frame.
    updateRender(view);
}

Value GVTableView::touchEnded(TableView&, const TableRowPtr& row, const TablePtr& event) {
    // Momentum measures its first step from the release, not from the end of some earlier scroll.
    momentumClock_ = event->numberOr("time", runtime_->getTimer());
    removeFrameHandler(tracking_);
    // scrollList places the pinned headers itself, so the separate handler is not needed while it
    // runs.
    removeFrameHandler(sticky_);
    addFrameHandler(momentum_);
    Value result = true;
    const platform::Point point{event->numberOr("x", 0), event->numberOr("y", 0)};
    // Only the vertical distance from the start counts: from 200, an end at 209 is still a tap, at
    // 210 no longer. Sideways movement matters only through the bounds check below.
    const bool still = std::abs(point.y - startPos_) < kTapDistance;
    if (!row->showsHeader() && still && row->contentBounds().contains(point)) {
        const auto other = highlighted_.lock();
        if (row->hasPressedLook() && other && other != row) {
            row->showPressed(true);
            other->showPressed(false);
            highlighted_ = row;
        }
        // The listener's answer becomes the answer to the touch event; without a listener it is
        // true.
        if (row->onRelease.isFunction()) result = row->onRelease.call({Value(event)});
    }
    if (row->hasPressedLook() && !selectedMode_) row->showPressed(false);
    removeFrameHandler(highlight_);
    if (const auto id = event->number("id")) {
        // The release listener may have given the focus to another object, which must keep it.
        if (touches().focus(static_cast<int>(*id)) == row) {
            touches().setFocus(nullptr, static_cast<int>(*id));
        }
    }
    row->isFocus = false;
    return result;
}

// --- Per-frame handlers ---

void GVTableView::showHighlight(double) {
    if (runtime_->getTimer() - pressTime_ <= kHighlightDelayMs) return;
    // The old row is cleared before the new one is set, so pressing the highlighted row again
    // leaves it highlighted.
    if (const auto previous = highlighted_.lock()) previous->showPressed(false);
    if (const auto pressed = pending_.lock()) {
        pressed->showPressed(true);
        highlighted_ = pressed;
    }
    removeFrameHandler(highlight_);
}

void GVTableView::trackVelocity(double time) {
    const auto view = current_.lock();
    if (!view) return;
    const double dt = time - trackingClock_;
    trackingClock_ = time;
    // The first sample has nothing to compare with and only records the offset. After that, 12
    // units in 16 ms give 0.75 units per ms.
    const double o = view->listItems->y();
    // A frame that took no time says nothing about the speed.
    if (lastOffset_ && dt != 0) velocity_ = (o - *lastOffset_) / dt;
    lastOffset_ = o;
}

void GVTableView::scrollList(double time) {
    const auto view = current_.lock();
    if (!view) {
        removeFrameHandler(momentum_);
        return;
    }
    // Below the limit the handler is removed, yet this last frame still runs to the end, so a list
    // let go past its end without speed still reaches springBack.
    if (std::abs(velocity_) < kStopVelocity) {
        velocity_ = 0;
        removeFrameHandler(momentum_);
    }
    const double dt = time - momentumClock_;
    momentumClock_ = time;
    // Friction applies per frame, whatever its length: from 0.75 it takes 41 frames to fall below
    // 0.01. The offset is rounded down to whole units: -100 plus 0.675 * 16 gives -90.
    velocity_ *= kFriction;
    const double o = std::floor(view->listItems->y() + velocity_ * dt);
    view->listItems->setY(o);
    moveCat(*view);
    // Recycling comes before springBack, which decides by the ids of the first and last rows.
    updateRender(*view);
    springBack(*view, o);
}

void GVTableView::springBack(TableView& view, double o) {
    const auto rows = view.rows();
    if (rows.empty()) return;
    std::optional<double> target;
    if (rows.front()->id() == 1 && o > 0) {
        target = view.listItemsYInit;
    } else if (rows.back()->id() == view.itemData.size() && o < 0) {
        const double length = view.contentLength();
        // Half a row of slack is left alone. With 1200 units of content, a view of 412 and rows of
        // 60, the end lies at -788; the list springs back there only from below -818.
        if (length > view.viewSize && o < view.viewSize - length - view.rowSize / 2) {
            target = std::ceil(view.viewSize - length);
        } else if (length < view.viewSize) {
            target = view.listItemsYInit;
        }
    }
    if (!target) return;
    // Momentum must stop first, or scrollList would overwrite the offset the tween sets.
    stopMomentum();
    platform::TweenParams params;
    params.properties = {{"y", *target}};
    params.time = kSpringBackMs;
    params.transition = GVEasing::function("outQuad");
    view.tween = runtime_->service<platform::TweenService>().to(view.listItems, params);
}

void GVTableView::stopMomentum() {
    velocity_ = 0;
    removeFrameHandler(momentum_);
    addFrameHandler(sticky_);
}

void GVTableView::moveCat(TableView& view) {
    if (view.c.empty()) return;
    const double o = view.listItems->y();
    // The section under the top edge, the last whose header has reached it.
    std::optional<std::size_t> current;
    // The offsets increase, so the last match wins. A list pulled down has no match, and the
    // copies are hidden while the real first header is visible.
    for (std::size_t k = 0; k < view.headerOffsets.size(); ++k) {
        if (view.headerOffsets[k] + o <= 0) current = k;
    }
    for (std::size_t k = 0; k < view.c.size(); ++k) view.c[k]->setVisible(current == k);
    if (!current) return;
    double y = 0;
    if (*current + 1 < view.headerOffsets.size()) {
        const double nextTop = view.headerOffsets[*current + 1] + o;
        // The next header pushes the pinned one out: with its top 5 units below the edge, y is 5
        // minus the header height, so the two just touch.
        if (nextTop < TableView::kHeaderHeight) y = nextTop - TableView::kHeaderHeight;
    }
    view.c[*current]->setY(y);
}

// Recycles while a spring-back or an animated scrollTo moves the live view. The tween is dropped
// only after this pass, so its final position is handled too.
void GVTableView::afterTweens() {
    const auto view = current_.lock();
    if (!view || !view->tween) return;
    updateRender(*view);
    moveCat(*view);
    if (!view->tween->isActive()) view->tween.reset();
}

// --- Scrolling and cleaning up ---

void GVTableView::scrollTo(TableView& view, double y, double time) {
    // `y` is the distance from the top of the content. Animation is followed up, and rows are
    // refilled, through current_, so the view should be the live one.
    if (view.itemData.empty()) return;
    view.yVal = y;
    velocity_ = 0;
    removeFrameHandler(momentum_);
    auto& tweens = runtime_->service<platform::TweenService>();
    tweens.cancel(view.tween);
    view.tween.reset();
    const double length = view.contentLength();
    const double end = length > view.viewSize ? std::ceil(view.viewSize - length) : 0;
    // With 1200 units of content in a view of 412, y = 300 gives -300 and y = 1000 stops at -788.
    // Content that fits stays at 0.
    const double target = std::clamp(-y, end, 0.0);
    // Written as a negation so that a time that is not a number also jumps at once.
    if (!(time > 0)) {
        view.listItems->setY(target);
        updateRender(view);
        moveCat(view);
        return;
    }
    platform::TweenParams params;
    params.properties = {{"y", target}};
    params.time = time;
    params.transition = GVEasing::function("outQuad");
    view.tween = tweens.to(view.listItems, params);
}

void GVTableView::stopHandlers() {
    for (const auto& handler : {momentum_, tracking_, highlight_, sticky_}) {
        removeFrameHandler(handler);
    }
}

void GVTableView::cleanUp(TableView& view) {
    // This stops the module's shared handlers, so whatever the live view was doing stops as well.
    stopHandlers();
    runtime_->service<platform::TweenService>().cancel(view.tween);
    view.tween.reset();
    while (view.numChildren() > 0) view.removeChild(view.numChildren());
    view.c.clear();
}

void GVTableView::addFrameHandler(const FunctionPtr& handler) {
    // The handler is null until the first newList. Adding and removing pass the same stored
    // function, so the listener can be found again.
    if (handler) runtime_->events().addEventListener("enterFrame", Value(handler));
}

void GVTableView::removeFrameHandler(const FunctionPtr& handler) {
    if (handler) runtime_->events().removeEventListener("enterFrame", Value(handler));
}

}  // namespace gv
