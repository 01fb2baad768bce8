#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "gvkit/GVMath.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// Keeps a display group stocked with items made on demand from a buffer of item params, so that
// only the items near the screen exist. Made by GVStage.
//
// Item params are tables: `triggerX`, `triggerY` (centre of the trigger rectangle, in the group's
// coordinates), `triggerWidth`, `triggerHeight` (0 when absent), optional `triggerTick` (ticks
// the record must have spent inside the insert frame), `isRemovable` (the record may be dropped
// once outside both frames) and `newItem` (called with the record, returns the display object);
// the stage writes `startingTick`. Items are display objects, listed newest first.
//
// Two fixed frames in content coordinates, {left, right, top, bottom}: the insert frame
// (`stageOffsetLeft` ...) and the remove frame (`stageExitOffsetLeft` ..., each unset edge the
// insert frame's). Touching edges count as meeting. Each change is announced as {name = "stage",
// target = the stage, phase = "lowBuffer" | "add" | "remove" | "didRemove", item} on the group,
// then engine-wide, from inside the operation that makes it.
//
// Every key of the configuration is kept as a field of the stage; a key named after one of the
// operations below and holding a function replaces that operation for this stage: the function
// is called with the stage first and the operation's arguments (rectangles and lists as tables)
// and its result is taken as the operation's.
class StreamingStage : public Object {
public:
    // The stage's operations by name, for replacements.
    enum class Operation {
        init,
        finish,
        update,
        setConfiguration,
        clearBuffer,
        addParamsToBuffer,
        removeParamsFromBuffer,
        updateBuffer,
        firstItem,
        lastItem,
        addItem,
        addItemToStage,
        addItemFromBuffer,
        removeItem,
        removeItemOnUpdate,
        removeItemFromStage,
        removeItemsFromStage,
        removeAllItemsFromStage,
        getItemParamsRect,
        getInsertFrameAbsolute,
        getRemoveFrameAbsolute,
        getInsertFrame,
        getRemoveFrame,
        rectIsInFrame,
        rectIsOutOfFrame,
        shouldInsertItemWithParams,
        shouldRemoveItemParams,
        shouldRemoveItem,
        getStageOffset,
        dispatchStageEvent,
        dispatchLowBufferItemStageEvent,
        dispatchAddItemStageEvent,
        dispatchRemoveItemStageEvent,
        dispatchDidRemoveItemStageEvent,
    };
    static constexpr std::size_t kOperationCount =
        static_cast<std::size_t>(Operation::dispatchDidRemoveItemStageEvent) + 1;
    static std::optional<Operation> operationNamed(std::string_view name);

    using ItemPtr = platform::DisplayObjectPtr;
    using Items = std::vector<ItemPtr>;
    using Records = std::vector<TablePtr>;

    // A stage on the group (which may be set later), with a refill operation (called with the
    // stage) and its configuration, already complete. Applying the configuration ends with the
    // low-buffer check.
    static std::shared_ptr<StreamingStage> create(platform::GroupPtr group, FunctionPtr refill,
                                                  const TablePtr& configuration);
    ~StreamingStage() override;

    const platform::GroupPtr& group() const { return group_; }
    void setGroup(platform::GroupPtr group) { group_ = std::move(group); }
    const FunctionPtr& addItemParamsToBuffer() const { return refill_; }
    void setAddItemParamsToBuffer(FunctionPtr refill) { refill_ = std::move(refill); }
    // Items on the stage, newest first; records waiting, newest first; the removal queue.
    const Items& items() const { return items_; }
    const Records& itemParamsBuffer() const { return buffer_; }
    const Items& itemsToRemove() const { return itemsToRemove_; }
    double tick() const { return tick_; }

    // A field copied from the configuration (or written with setField), nil when unset.
    Value field(const Value& key) const;
    // Writes one field as setConfiguration writes each key, without emptying the buffer.
    void setField(const Value& key, const Value& value);

    // --- Operations ---

    // Runs update once.
    void init();
    // Calls onFinish with the stage, when there is one, then removes every item.
    void finish();
    // One step: the tick (the given one, else the previous one plus 1), the removal queue, items
    // that have left both frames (oldest first), the low-buffer check, then each buffered record
    // (oldest first) is inserted when it passes the insert test, else dropped when removable and
    // outside. Listeners may change the stage meanwhile: what they removed is skipped, what they
    // added waits for the next update.
    void update(std::optional<double> tick = std::nullopt);
    // Empties the buffer, writes every key of the table, then runs the low-buffer check.
    void setConfiguration(const TablePtr& configuration);
    void clearBuffer();
    // Puts the record at position 1 of the buffer (the oldest record is last).
    void addParamsToBuffer(const TablePtr& params);
    // By 1-based position, or the record itself; nothing when there is no such record.
    void removeParamsFromBuffer(std::size_t position);
    void removeParamsFromBuffer(const TablePtr& params);
    // When fewer than minimumBufferSize records wait: "lowBuffer", then the refill operation.
    void updateBuffer();
    // The oldest and the newest item; null when the stage is empty.
    ItemPtr firstItem();
    ItemPtr lastItem();
    // Makes the record's item (its newItem) and inserts it on top of the group.
    ItemPtr addItem(const TablePtr& params);
    // addItem, then lists the item first and announces "add".
    ItemPtr addItemToStage(const TablePtr& params);
    // addItemToStage with the record at that position, then takes the record out of the buffer.
    void addItemFromBuffer(std::size_t position);
    // Takes the item off the display.
    void removeItem(const ItemPtr& item);
    // Queues the item for the next update.
    void removeItemOnUpdate(const ItemPtr& item);
    // For an item on the stage: "remove", unlisted, removeItem, "didRemove". Others are ignored.
    void removeItemFromStage(const ItemPtr& item);
    // removeItemFromStage for each, from the last to the first.
    void removeItemsFromStage(const Items& items);
    // Every item, then empty item, queue and buffer lists.
    void removeAllItemsFromStage();
    // The record's trigger rectangle in content coordinates.
    RectBounds getItemParamsRect(const TablePtr& params);
    RectBounds getInsertFrameAbsolute();
    RectBounds getRemoveFrameAbsolute();
    // The frames in the group's coordinates (each corner converted).
    RectBounds getInsertFrame();
    RectBounds getRemoveFrame();
    // Whether the rectangle meets the insert frame; whether it meets neither frame.
    bool rectIsInFrame(const RectBounds& rect);
    bool rectIsOutOfFrame(const RectBounds& rect);
    // The insert test: inside the insert frame and, with triggerTick, for that many ticks since
    // the record was first seen inside.
    bool shouldInsertItemWithParams(const TablePtr& params);
    bool shouldRemoveItemParams(const TablePtr& params);
    bool shouldRemoveItem(const ItemPtr& item);
    // The content origin in the group's coordinates.
    platform::Point getStageOffset();
    // Sets name "stage" and the target, dispatches on the group, then engine-wide.
    void dispatchStageEvent(const TablePtr& event);
    void dispatchLowBufferItemStageEvent();
    void dispatchAddItemStageEvent(const ItemPtr& item);
    void dispatchRemoveItemStageEvent(const ItemPtr& item);
    void dispatchDidRemoveItemStageEvent(const ItemPtr& item);

protected:
    StreamingStage() = default;
    // The stage's own update, addItem and removeItem, which a specialised stage replaces.
    virtual void ownUpdate(std::optional<double> tick);
    virtual ItemPtr ownAddItem(const TablePtr& params);
    virtual void ownRemoveItem(const ItemPtr& item);
    void configure(platform::GroupPtr group, FunctionPtr refill, const TablePtr& configuration);
    Value self();

private:
    struct Frame {
        double left, right, top, bottom;
        std::optional<double> exitLeft, exitRight, exitTop, exitBottom;
    };

    void applyField(const Value& key, const Value& value, std::string_view operation);
    const FunctionPtr& replacement(Operation operation) const {
        return replacements_[static_cast<std::size_t>(operation)];
    }
    Value callReplacement(Operation operation, Args args);
    void dispatchPhase(const char* phase, const ItemPtr& item);
    bool isOnStage(const ItemPtr& item) const { return present_.count(item.get()) != 0; }
    // The 1-based position of a record in the buffer, looking first at a likely one.
    std::optional<std::size_t> bufferPosition(const TablePtr& params, std::size_t likely) const;
    RectBounds toLocal(const RectBounds& content) const;

    platform::GroupPtr group_;
    FunctionPtr refill_;
    TablePtr fields_ = Table::make();
    std::array<FunctionPtr, kOperationCount> replacements_;
    Items items_;
    Items itemsToRemove_;
    Records buffer_;
    // The listed items that have not begun to leave: a "remove" listener cannot remove twice.
    std::unordered_set<const platform::DisplayObject*> present_;
    double tick_ = 0;

    // Typed copies of the fields the stage reads.
    bool shouldAddItemOnUpdate_ = true;
    double minimumBufferSize_ = 0;
    Frame frame_{};
    FunctionPtr onFinish_;
};

using StreamingStagePtr = std::shared_ptr<StreamingStage>;

}  // namespace gv
