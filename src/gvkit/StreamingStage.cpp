/*
 * Streams items on and off a display group. Records wait in a buffer until their trigger rectangle
 * meets the insert frame, then become items; an item goes once its bounds lie outside both the
 * insert and the remove frame. Each update runs queued removals, then departed items, then the
 * buffer refill, then the waiting records. Buffer and item list hold the newest entry first. Any
 * named operation can be replaced by a function stored as a field, and the methods call each other
 * through these replaceable entry points, so a replacement also changes the operations built on
 * it.
 */
#include "gvkit/StreamingStage.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVStage";

using Operation = StreamingStage::Operation;

// The order must match the Operation enum, because operationNamed casts a position in this array
// straight to an Operation. A swapped pair would install replacements for the wrong operation.
constexpr std::array<std::string_view, StreamingStage::kOperationCount> kOperationNames{
    "init",
    "finish",
    "update",
    "setConfiguration",
    "clearBuffer",
    "addParamsToBuffer",
    "removeParamsFromBuffer",
    "updateBuffer",
    "firstItem",
    "lastItem",
    "addItem",
    "addItemToStage",
    "addItemFromBuffer",
    "removeItem",
    "removeItemOnUpdate",
    "removeItemFromStage",
    "removeItemsFromStage",
    "removeAllItemsFromStage",
    "getItemParamsRect",
    "getInsertFrameAbsolute",
    "getRemoveFrameAbsolute",
    "getInsertFrame",
    "getRemoveFrame",
    "rectIsInFrame",
    "rectIsOutOfFrame",
    "shouldInsertItemWithParams",
    "shouldRemoveItemParams",
    "shouldRemoveItem",
    "getStageOffset",
    "dispatchStageEvent",
    "dispatchLowBufferItemStageEvent",
    "dispatchAddItemStageEvent",
    "dispatchRemoveItemStageEvent",
    "dispatchDidRemoveItemStageEvent",
};

// A missing item reaches scripts as nil, not as an object value around a null pointer.
Value itemValue(const StreamingStage::ItemPtr& item) {
    return item ? Value(item) : Value();
}

StreamingStage::ItemPtr itemOf(const Value& value) {
    return value.toObject<platform::DisplayObject>();
}

TablePtr itemList(const StreamingStage::Items& items) {
    auto list = Table::make();
    for (const auto& item : items) list->append(itemValue(item));
    return list;
}

RectBounds rectOfBounds(const platform::Bounds& b) {
    // RectBounds takes left, right, top, bottom, so both x limits come before the y limits.
    return {b.xMin, b.xMax, b.yMin, b.yMax};
}

// A number field of the configuration; a missing or wrong one is the caller's error.
double requiredNumber(const Value& value, const std::string& key, std::string_view operation) {
    const auto n = value.toNumber();
    check(n.has_value(), kModule, operation, key + " must be a number, got " + value.describe());
    return *n;
}

std::optional<double> optionalNumber(const Value& value, const std::string& key,
                                     std::string_view operation) {
    // Nil is legal here: it leaves the exit side unset, and the remove frame then uses the insert
    // frame's side.
    if (value.isNil()) return std::nullopt;
    return requiredNumber(value, key, operation);
}

}  // namespace

std::optional<Operation> StreamingStage::operationNamed(std::string_view name) {
    for (std::size_t i = 0; i < kOperationNames.size(); ++i) {
        if (kOperationNames[i] == name) return static_cast<Operation>(i);
    }
    return std::nullopt;
}

std::shared_ptr<StreamingStage> StreamingStage::create(platform::GroupPtr group, FunctionPtr refill,
                                                       const TablePtr& configuration) {
    const auto stage = std::shared_ptr<StreamingStage>(new StreamingStage());
    // Done after construction because configuring may run the refill function and listeners. They
    // receive the stage through shared_from_this, which needs an owning shared_ptr to exist.
    stage->configure(std::move(group), std::move(refill), configuration);
    return stage;
}

StreamingStage::~StreamingStage() = default;

void StreamingStage::configure(platform::GroupPtr group, FunctionPtr refill,
                               const TablePtr& configuration) {
    group_ = std::move(group);
    // Set before setConfiguration, which ends by checking the buffer and may call this function at
    // once.
    refill_ = std::move(refill);
    tick_ = 0;
    setConfiguration(configuration);
}

Value StreamingStage::self() {
    return Value(std::static_pointer_cast<StreamingStage>(shared_from_this()));
}

Value StreamingStage::callReplacement(Operation operation, Args args) {
    // The stage itself becomes the first argument, ahead of the operation's own.
    args.insert(args.begin(), self());
    // Callers must have tested replacement(operation) first, as the function is dereferenced here
    // unchecked.
    return (*replacement(operation))(args);
}

Value StreamingStage::field(const Value& key) const {
    return fields_->get(key);
}

void StreamingStage::setField(const Value& key, const Value& value) {
    applyField(key, value, "setField");
}

void StreamingStage::applyField(const Value& key, const Value& value, std::string_view operation) {
    // Stored before it is interpreted, so field() can also read back keys that mean nothing to the
    // stage.
    fields_->set(key, value);
    if (!key.isString()) return;
    const std::string& name = key.asString();
    // Only a function takes an operation's slot; any other value under such a name is merely
    // stored.
    if (const auto op = operationNamed(name); op && value.isFunction()) {
        replacements_[static_cast<std::size_t>(*op)] = value.asFunction();
        return;
    }
    if (name == "shouldAddItemOnUpdate") {
        shouldAddItemOnUpdate_ = value.truthy();
    } else if (name == "minimumBufferSize") {
        // Nil is refused for this and the four insert frame sides, since they have no fallback.
        minimumBufferSize_ = requiredNumber(value, name, operation);
    } else if (name == "stageOffsetLeft") {
        frame_.left = requiredNumber(value, name, operation);
    } else if (name == "stageOffsetRight") {
        frame_.right = requiredNumber(value, name, operation);
    } else if (name == "stageOffsetTop") {
        frame_.top = requiredNumber(value, name, operation);
    } else if (name == "stageOffsetBottom") {
        frame_.bottom = requiredNumber(value, name, operation);
    } else if (name == "stageExitOffsetLeft") {
        frame_.exitLeft = optionalNumber(value, name, operation);
    } else if (name == "stageExitOffsetRight") {
        frame_.exitRight = optionalNumber(value, name, operation);
    } else if (name == "stageExitOffsetTop") {
        frame_.exitTop = optionalNumber(value, name, operation);
    } else if (name == "stageExitOffsetBottom") {
        frame_.exitBottom = optionalNumber(value, name, operation);
    } else if (name == "onFinish") {
        onFinish_ = value.toFunction();
    }
}

void StreamingStage::init() {
    if (replacement(Operation::init)) return void(callReplacement(Operation::init, {}));
    // On a fresh stage this takes the tick from 0 to 1.
    update();
}

void StreamingStage::finish() {
    if (replacement(Operation::finish)) return void(callReplacement(Operation::finish, {}));
    // Called while the items are still on the stage, so the listener can read them before they go.
    if (onFinish_) (*onFinish_)({self()});
    removeAllItemsFromStage();
}

void StreamingStage::update(std::optional<double> tick) {
    if (replacement(Operation::update)) {
        return void(callReplacement(Operation::update, {tick ? Value(*tick) : Value()}));
    }
    ownUpdate(tick);
}

void StreamingStage::ownUpdate(std::optional<double> tick) {
    // A given tick replaces the count and later updates go on from it: update(10) followed by
    // update() gives 11.
    tick_ = tick.value_or(tick_ + 1);

    // The removal queue, last queued first; what is queued meanwhile waits for the next update.
    removeItemsFromStage(std::exchange(itemsToRemove_, {}));

    // Items that have left both frames, oldest first. Listeners may take items off meanwhile.
    const Items listed = items_;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        // The stage test comes first so that an item taken off by an earlier listener is not
        // measured.
        if (isOnStage(*it) && shouldRemoveItem(*it)) removeItemFromStage(*it);
    }

    // Runs after the removals and before the buffer is copied, so a record supplied by the refill
    // can still be placed in this same update.
    updateBuffer();

    // Buffered records, oldest first. A record that a listener took out is skipped; one that a
    // listener buffered waits for the next update.
    const Records waiting = buffer_;
    // The test lowers i before the body runs, so 3 records give i = 2, 1, 0 and the unsigned
    // counter never indexes below 0.
    for (std::size_t i = waiting.size(); i-- > 0;) {
        const auto& params = waiting[i];
        // Taking out an older record leaves the positions of newer ones alone, so i + 1 normally
        // still holds. A listener that buffers one record shifts them all by one, and the search
        // then finds the new place.
        const auto position = bufferPosition(params, i + 1);
        if (!position) continue;
        // With adding switched off the insert test is not run at all, so no record starts its tick
        // count; removable records can still expire.
        if (shouldAddItemOnUpdate_ && shouldInsertItemWithParams(params)) {
            addItemFromBuffer(*position);
        } else if (shouldRemoveItemParams(params)) {
            removeParamsFromBuffer(*position);
        }
    }
}

std::optional<std::size_t> StreamingStage::bufferPosition(const TablePtr& params,
                                                          std::size_t likely) const {
    // The likely place is tried first to save a search; positions count from 1 throughout.
    if (likely >= 1 && likely <= buffer_.size() && buffer_[likely - 1] == params) return likely;
    const auto it = std::find(buffer_.begin(), buffer_.end(), params);
    if (it == buffer_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - buffer_.begin()) + 1;
}

void StreamingStage::setConfiguration(const TablePtr& configuration) {
    if (replacement(Operation::setConfiguration)) {
        return void(callReplacement(Operation::setConfiguration, {Value(configuration)}));
    }
    // Old records go, but fields that the new configuration does not name keep their values.
    buffer_.clear();
    if (configuration) {
        for (const auto& [key, value] : configuration->entries()) {
            applyField(key, value, "setConfiguration");
        }
    }
    // Checked only after all fields are applied, so the minimum size and any replacements count
    // whatever order the entries come in.
    updateBuffer();
}

void StreamingStage::clearBuffer() {
    if (replacement(Operation::clearBuffer)) {
        return void(callReplacement(Operation::clearBuffer, {}));
    }
    buffer_.clear();
}

void StreamingStage::addParamsToBuffer(const TablePtr& params) {
    if (replacement(Operation::addParamsToBuffer)) {
        return void(callReplacement(Operation::addParamsToBuffer, {Value(params)}));
    }
    check(params != nullptr, kModule, "addParamsToBuffer", "item params must be a table");
    // Buffering A, B, C gives C, B, A: position 1 is the newest record and the oldest stands at
    // the end.
    buffer_.insert(buffer_.begin(), params);
}

void StreamingStage::removeParamsFromBuffer(std::size_t position) {
    if (replacement(Operation::removeParamsFromBuffer)) {
        return void(callReplacement(Operation::removeParamsFromBuffer, {Value(position)}));
    }
    if (position < 1 || position > buffer_.size()) return;
    buffer_.erase(buffer_.begin() + static_cast<std::ptrdiff_t>(position - 1));
}

// Shares its replacement with the overload above, so a replacement must accept either a position
// or a record.
void StreamingStage::removeParamsFromBuffer(const TablePtr& params) {
    if (replacement(Operation::removeParamsFromBuffer)) {
        return void(callReplacement(Operation::removeParamsFromBuffer, {Value(params)}));
    }
    const auto it = std::find(buffer_.begin(), buffer_.end(), params);
    if (it != buffer_.end()) buffer_.erase(it);
}

void StreamingStage::updateBuffer() {
    if (replacement(Operation::updateBuffer)) {
        return void(callReplacement(Operation::updateBuffer, {}));
    }
    // A minimum of 3 asks for more at 2 records but not at 3, and a minimum of 0 never asks. The
    // refill is called once, not until the minimum is reached, so a short supply is topped up at
    // the next check.
    if (minimumBufferSize_ > static_cast<double>(buffer_.size())) {
        dispatchLowBufferItemStageEvent();
        if (refill_) (*refill_)({self()});
    }
}

StreamingStage::ItemPtr StreamingStage::firstItem() {
    if (replacement(Operation::firstItem)) {
        return itemOf(callReplacement(Operation::firstItem, {}));
    }
    // New items go in at the front, so the one placed first is at the back.
    return items_.empty() ? nullptr : items_.back();
}

StreamingStage::ItemPtr StreamingStage::lastItem() {
    if (replacement(Operation::lastItem)) {
        return itemOf(callReplacement(Operation::lastItem, {}));
    }
    return items_.empty() ? nullptr : items_.front();
}

StreamingStage::ItemPtr StreamingStage::addItem(const TablePtr& params) {
    if (replacement(Operation::addItem)) {
        return itemOf(callReplacement(Operation::addItem, {Value(params)}));
    }
    return ownAddItem(params);
}

StreamingStage::ItemPtr StreamingStage::ownAddItem(const TablePtr& params) {
    check(group_ != nullptr, kModule, "addItem", "the stage has no group to add items to");
    const auto make = params ? params->function("newItem") : nullptr;
    check(make != nullptr, kModule, "addItem", "item params have no newItem operation");
    // The record is passed to its own newItem, which can therefore read its position and other
    // fields from it.
    auto item = itemOf((*make)({Value(params)}));
    check(item != nullptr, kModule, "addItem", "newItem returned no display object");
    group_->insert(item);
    return item;
}

StreamingStage::ItemPtr StreamingStage::addItemToStage(const TablePtr& params) {
    if (replacement(Operation::addItemToStage)) {
        return itemOf(callReplacement(Operation::addItemToStage, {Value(params)}));
    }
    // Goes through addItem so that a replacement of it takes effect; it must still return an item,
    // as the bookkeeping below needs one.
    auto item = addItem(params);
    check(item != nullptr, kModule, "addItemToStage", "addItem returned no item");
    // Both registrations come before the "add" event, so a listener can find the new item or
    // remove it right away. present_ holds bare pointers and relies on items_ to keep the objects
    // alive.
    items_.insert(items_.begin(), item);
    present_.insert(item.get());
    dispatchAddItemStageEvent(item);
    return item;
}

void StreamingStage::addItemFromBuffer(std::size_t position) {
    if (replacement(Operation::addItemFromBuffer)) {
        return void(callReplacement(Operation::addItemFromBuffer, {Value(position)}));
    }
    if (position < 1 || position > buffer_.size()) return;
    // A copy, not a reference: listeners may change the buffer while the item is being added,
    // which would leave a reference dangling. The record stays buffered until they are done.
    const TablePtr params = buffer_[position - 1];
    addItemToStage(params);
    // The "add" listeners may have changed the buffer: take out this record, wherever it is now.
    if (const auto now = bufferPosition(params, position)) {
        buffer_.erase(buffer_.begin() + static_cast<std::ptrdiff_t>(*now - 1));
    }
}

void StreamingStage::removeItem(const ItemPtr& item) {
    if (replacement(Operation::removeItem)) {
        return void(callReplacement(Operation::removeItem, {itemValue(item)}));
    }
    ownRemoveItem(item);
}

void StreamingStage::ownRemoveItem(const ItemPtr& item) {
    if (item) item->removeSelf();
}

void StreamingStage::removeItemOnUpdate(const ItemPtr& item) {
    if (replacement(Operation::removeItemOnUpdate)) {
        return void(callReplacement(Operation::removeItemOnUpdate, {itemValue(item)}));
    }
    // Queuing an item twice does no harm, because removeItemFromStage ignores one that is no
    // longer on the stage.
    itemsToRemove_.push_back(item);
}

void StreamingStage::removeItemFromStage(const ItemPtr& item) {
    if (replacement(Operation::removeItemFromStage)) {
        return void(callReplacement(Operation::removeItemFromStage, {itemValue(item)}));
    }
    if (!item || !isOnStage(item)) return;
    // From here on the item is leaving: a listener that asks for its removal again is ignored.
    present_.erase(item.get());
    // The argument may refer to an element of a list that is about to change, so this copy keeps
    // the item valid and alive through the last event.
    const ItemPtr keep = item;
    // Sent while the item is still in the list and the group; "didRemove" follows once it is out
    // of the list and removeItem has been called.
    dispatchRemoveItemStageEvent(keep);
    // Searched only after the event, since listeners may have shifted or removed entries.
    if (const auto it = std::find(items_.begin(), items_.end(), keep); it != items_.end()) {
        items_.erase(it);
    }
    removeItem(keep);
    dispatchDidRemoveItemStageEvent(keep);
}

void StreamingStage::removeItemsFromStage(const Items& items) {
    if (replacement(Operation::removeItemsFromStage)) {
        return void(callReplacement(Operation::removeItemsFromStage, {Value(itemList(items))}));
    }
    // The copy is essential: removeAllItemsFromStage passes items_ itself, which shrinks with
    // every removal. Walking it backwards takes the oldest item first.
    const Items snapshot = items;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) removeItemFromStage(*it);
}

void StreamingStage::removeAllItemsFromStage() {
    if (replacement(Operation::removeAllItemsFromStage)) {
        return void(callReplacement(Operation::removeAllItemsFromStage, {}));
    }
    // Removal events run before the other lists are emptied, so their listeners can still see the
    // buffer. Waiting records are then dropped without an event.
    removeItemsFromStage(items_);
    items_.clear();
    present_.clear();
    itemsToRemove_.clear();
    buffer_.clear();
}

RectBounds StreamingStage::getItemParamsRect(const TablePtr& params) {
    if (replacement(Operation::getItemParamsRect)) {
        return GVMath::rectOf(callReplacement(Operation::getItemParamsRect, {Value(params)}));
    }
    check(params != nullptr, kModule, "getItemParamsRect", "item params must be a table");
    // The trigger point is the centre of the rectangle: triggerX 100 and triggerWidth 40 span 80
    // to 120 in the group's coordinates. Missing fields count as 0.
    const double x = params->numberOr("triggerX", 0), y = params->numberOr("triggerY", 0);
    const double w = params->numberOr("triggerWidth", 0), h = params->numberOr("triggerHeight", 0);
    // Records are placed in the group's coordinates and frames in content coordinates, so moving
    // the group is what carries waiting records towards the frame.
    const platform::Affine toContent = group_ ? group_->contentTransform() : platform::Affine{};
    const auto topLeft = toContent.apply(platform::Point{x - w / 2, y - h / 2});
    const auto bottomRight = toContent.apply(platform::Point{x + w / 2, y + h / 2});
    return {topLeft.x, bottomRight.x, topLeft.y, bottomRight.y};
}

RectBounds StreamingStage::getInsertFrameAbsolute() {
    if (replacement(Operation::getInsertFrameAbsolute)) {
        return GVMath::rectOf(callReplacement(Operation::getInsertFrameAbsolute, {}));
    }
    return {frame_.left, frame_.right, frame_.top, frame_.bottom};
}

RectBounds StreamingStage::getRemoveFrameAbsolute() {
    if (replacement(Operation::getRemoveFrameAbsolute)) {
        return GVMath::rectOf(callReplacement(Operation::getRemoveFrameAbsolute, {}));
    }
    // Each side falls back on its own: with left 0 and only an exit left of -100 set, the remove
    // frame reaches 100 units further left and matches the insert frame elsewhere.
    return {frame_.exitLeft.value_or(frame_.left), frame_.exitRight.value_or(frame_.right),
            frame_.exitTop.value_or(frame_.top), frame_.exitBottom.value_or(frame_.bottom)};
}

RectBounds StreamingStage::toLocal(const RectBounds& content) const {
    if (!group_) return content;
    const auto inverse = group_->contentTransform().inverse();
    // A transform without an inverse, such as a scale of 0, leaves the frame in content
    // coordinates, as does a stage without a group.
    if (!inverse) return content;
    const auto topLeft = inverse->apply(platform::Point{content.left, content.top});
    const auto bottomRight = inverse->apply(platform::Point{content.right, content.bottom});
    return {topLeft.x, bottomRight.x, topLeft.y, bottomRight.y};
}

RectBounds StreamingStage::getInsertFrame() {
    if (replacement(Operation::getInsertFrame)) {
        return GVMath::rectOf(callReplacement(Operation::getInsertFrame, {}));
    }
    // For callers that work in the group's coordinates; the stage's own tests use the absolute
    // frames.
    return toLocal(getInsertFrameAbsolute());
}

RectBounds StreamingStage::getRemoveFrame() {
    if (replacement(Operation::getRemoveFrame)) {
        return GVMath::rectOf(callReplacement(Operation::getRemoveFrame, {}));
    }
    return toLocal(getRemoveFrameAbsolute());
}

bool StreamingStage::rectIsInFrame(const RectBounds& rect) {
    if (replacement(Operation::rectIsInFrame)) {
        return callReplacement(Operation::rectIsInFrame, {Value(GVMath::rectTable(rect))}).truthy();
    }
    // The rectangle must be in content coordinates, as getItemParamsRect and contentBounds give
    // it.
    return GVMath::rectIntersectsRect(getInsertFrameAbsolute(), rect);
}

bool StreamingStage::rectIsOutOfFrame(const RectBounds& rect) {
    if (replacement(Operation::rectIsOutOfFrame)) {
        return callReplacement(Operation::rectIsOutOfFrame, {Value(GVMath::rectTable(rect))})
            .truthy();
    }
    // Missing the remove frame is not enough. With an insert frame from 0 to 320 and a remove
    // frame from 50 to 270, an item at 10 to 40 stays, because it still meets the insert frame.
    return !GVMath::rectIntersectsRect(getRemoveFrameAbsolute(), rect) &&
           !GVMath::rectIntersectsRect(getInsertFrameAbsolute(), rect);
}

bool StreamingStage::shouldInsertItemWithParams(const TablePtr& params) {
    if (replacement(Operation::shouldInsertItemWithParams)) {
        return callReplacement(Operation::shouldInsertItemWithParams, {Value(params)}).truthy();
    }
    const bool inside = rectIsInFrame(getItemParamsRect(params));
    const auto triggerTick = params->number("triggerTick");
    // Without a triggerTick the record goes in as soon as its rectangle meets the frame.
    if (!triggerTick) return inside;
    if (!inside) return false;
    // The first sighting counts, even after the record has left the frame and come back.
    if (!params->has("startingTick")) params->set("startingTick", tick_);
    // With a triggerTick of 3 and a first sighting at tick 10, the record is refused at 10, 11 and
    // 12 and accepted at 13, provided it is in the frame then.
    return tick_ - params->numberOr("startingTick", tick_) >= *triggerTick;
}

bool StreamingStage::shouldRemoveItemParams(const TablePtr& params) {
    if (replacement(Operation::shouldRemoveItemParams)) {
        return callReplacement(Operation::shouldRemoveItemParams, {Value(params)}).truthy();
    }
    check(params != nullptr, kModule, "shouldRemoveItemParams", "item params must be a table");
    // Records must opt in with true; without it they wait until inserted or taken out. A removable
    // record outside both frames goes at once, even if it has never been inside one.
    if (params->get("isRemovable") != Value(true)) return false;
    return rectIsOutOfFrame(getItemParamsRect(params));
}

bool StreamingStage::shouldRemoveItem(const ItemPtr& item) {
    if (replacement(Operation::shouldRemoveItem)) {
        return callReplacement(Operation::shouldRemoveItem, {itemValue(item)}).truthy();
    }
    check(item != nullptr, kModule, "shouldRemoveItem", "the item must be a display object");
    // Uses the item's real bounds, not its trigger rectangle, so an item drawn far from its
    // trigger can be taken off at the next update.
    return rectIsOutOfFrame(rectOfBounds(item->contentBounds()));
}

platform::Point StreamingStage::getStageOffset() {
    if (replacement(Operation::getStageOffset)) {
        const auto pair = callReplacement(Operation::getStageOffset, {}).toTable();
        // A replacement returns a table with x at 1 and y at 2; anything else gives a zero offset,
        // and a missing number counts as 0.
        if (!pair) return {};
        return {pair->numberOr(1, 0), pair->numberOr(2, 0)};
    }
    if (!group_) return {};
    // This is the content origin seen from inside the group: a group merely moved by -200 along x
    // gives an offset of 200.
    return group_->contentToLocal(platform::Point{}).value_or(platform::Point{});
}

void StreamingStage::dispatchStageEvent(const TablePtr& event) {
    if (replacement(Operation::dispatchStageEvent)) {
        return void(callReplacement(Operation::dispatchStageEvent, {Value(event)}));
    }
    // Name and target are written into the caller's table, replacing what it held there. The same
    // table goes to the group's listeners first and then to the runtime's, so the latter see
    // changes made by the former.
    event->set("name", "stage");
    event->set("target", self());
    // Keep the group while its listeners run: one of them may drop the stage's hold on it.
    if (const auto group = group_) group->dispatchEvent(event);
    platform::Runtime::current().events().dispatchEvent(event);
}

void StreamingStage::dispatchPhase(const char* phase, const ItemPtr& item) {
    auto event = Table::make();
    event->set("phase", phase);
    // Left out for "lowBuffer", so listeners must not expect an item in every phase.
    if (item) event->set("item", Value(item));
    dispatchStageEvent(event);
}

void StreamingStage::dispatchLowBufferItemStageEvent() {
    if (replacement(Operation::dispatchLowBufferItemStageEvent)) {
        return void(callReplacement(Operation::dispatchLowBufferItemStageEvent, {}));
    }
    dispatchPhase("lowBuffer", nullptr);
}

void StreamingStage::dispatchAddItemStageEvent(const ItemPtr& item) {
    if (replacement(Operation::dispatchAddItemStageEvent)) {
        return void(callReplacement(Operation::dispatchAddItemStageEvent, {itemValue(item)}));
    }
    dispatchPhase("add", item);
}

void StreamingStage::dispatchRemoveItemStageEvent(const ItemPtr& item) {
    if (replacement(Operation::dispatchRemoveItemStageEvent)) {
        return void(callReplacement(Operation::dispatchRemoveItemStageEvent, {itemValue(item)}));
    }
    dispatchPhase("remove", item);
}

void StreamingStage::dispatchDidRemoveItemStageEvent(const ItemPtr& item) {
    if (replacement(Operation::dispatchDidRemoveItemStageEvent)) {
        return void(callReplacement(Operation::dispatchDidRemoveItemStageEvent, {itemValue(item)}));
    }
    // The item no longer counts as on stage here, so a listener that asks for its removal again
    // has no effect.
    dispatchPhase("didRemove", item);
}

}  // namespace gv
