/*
 * Drives a streaming stage through hand-made updates and checks which records become display
 * items, which items leave again and which events are raised. Apart from the test of the screen
 * defaults, the tests build a StageWorld, put records into the stage's buffer, call update()
 * themselves and then compare the items, the buffer and the engine-wide event log. One update
 * works through the removal queue, then the items that left both frames, then the low-buffer
 * report, and inserts waiting records last. The items and the buffer are both listed newest first,
 * although waiting records are inserted oldest first, so expected lists read backwards compared
 * with the order of the add events.
 */
#include "gvkit/GVStage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/EventLog.hpp"
#include "support/TestApp.hpp"

using gv::StreamingStage;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::EventLog;
using testing_support::TestApp;

namespace {

// A null item gives "none" and an item whose name does not convert to a string gives "?", so a
// failed expectation tells a missing item from an unnamed one.
std::string nameOf(const platform::DisplayObjectPtr& item) {
    return item ? item->property("name").toString().value_or("?") : "none";
}

// A record whose item is a rectangle of the trigger's size at the trigger's centre, named.
gv::TablePtr record(const std::string& name, double x, double y, double w = 0, double h = 0) {
    auto params = Table::of({{"triggerX", x}, {"triggerY", y}, {"name", name}});
    // A zero size leaves the key out altogether, so a record made without a size also covers the
    // case where the stage finds no trigger width or height and has to treat the trigger as a
    // point.
    if (w) params->set("triggerWidth", w);
    if (h) params->set("triggerHeight", h);
    params->set("newItem", gv::makeFunction([](const gv::Args& args) {
                    // The item is built from the table passed to the function, not from captured
                    // values, so it depends on the stage handing the record over as the first
                    // argument. The name is copied onto the item, which lets the tests match an
                    // item to its record.
                    const auto p = gv::arg(args, 0).toTable();
                    auto rect = platform::Rect::create(p->numberOr("triggerWidth", 0),
                                                       p->numberOr("triggerHeight", 0));
                    rect->setPosition(p->numberOr("triggerX", 0), p->numberOr("triggerY", 0));
                    rect->properties()->set("name", p->get("name"));
                    return Value(rect);
                }));
    return params;
}

// The test stage sits on a 480 x 320 screen, so the default insert frame is
// (-30, -30) to (510, 350).
struct StageWorld {
    // Members are initialised in declaration order, so app has to stay above events, which needs
    // app.runtime(). The constructor body loads the module after all of them, when the app already
    // exists.
    TestApp app;
    std::shared_ptr<gv::GVStage> module;
    platform::GroupPtr group = platform::display::newGroup();
    EventLog events{app.runtime(), "stage"};

    StageWorld() { module = platform::requireAs<gv::GVStage>("gvkit.GVStage"); }

    // A null configuration or refill leaves its key out of the options, so the stage falls back to
    // its own defaults instead of receiving an empty value.
    gv::StreamingStagePtr stage(gv::TablePtr configuration = nullptr,
                                gv::FunctionPtr refill = nullptr) {
        auto options = Table::of({{"group", Value(group)}});
        if (configuration) options->set("configuration", configuration);
        if (refill) options->set("addItemParamsToBuffer", refill);
        return module->newStage(options);
    }
    // "phase:item" for every stage event heard engine-wide.
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        for (const auto& entry : events.entries()) {
            const auto item = entry.event->get("item").toObject<platform::DisplayObject>();
            // A lowBuffer event carries no item and is written as the bare phase, without a colon;
            // an add event for A becomes "add:A".
            out.push_back(entry.event->stringOr("phase", "") + (item ? ":" + nameOf(item) : ""));
        }
        return out;
    }
    // A listener on the group for one phase.
    void onGroup(const std::string& phase, std::function<void(const gv::TablePtr&)> body) {
        // The phase and the body are captured by value because the listener stays on the group
        // after this call returns. Listeners run in the order they were added, which some tests
        // rely on.
        group->addEventListener("stage", Value(gv::makeProcedure([phase, body](const gv::Args& a) {
                                    const auto event = gv::arg(a, 0).toTable();
                                    if (event->stringOr("phase", "") == phase) body(event);
                                })));
    }
};

std::vector<std::string> names(const StreamingStage::Items& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(nameOf(item));
    return out;
}

std::vector<std::string> names(const StreamingStage::Records& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r->stringOr("name", "?"));
    return out;
}

// A frame of 0..100 on both axes, with optional exit edges.
gv::TablePtr frame100(gv::TablePtr extra = Table::make()) {
    // Keys already present in the given table win, and the table is filled in place and returned.
    // The default argument is evaluated anew at each call, so calls without an argument do not
    // share a table.
    for (const auto& [key, value] : Table::of({{"stageOffsetLeft", 0},
                                               {"stageOffsetRight", 100},
                                               {"stageOffsetTop", 0},
                                               {"stageOffsetBottom", 100}})
                                        ->entries()) {
        if (!extra->has(key)) extra->set(key, value);
    }
    return extra;
}

}  // namespace

// The default insert frame lies 30 units outside the screen on every side: -40 becomes -70, 520
// becomes 550, -10 becomes -40 and 330 becomes 360. The globals must be set before the module is
// first required, because that is when they are read. Uneven values are used so that a mix-up of
// two edges would show.
TEST(GVStage, DefaultsComeFromTheScreenAtFirstLoadAndTheConfigurationIsCopied) {
    TestApp app;
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, double>>{{"screenLeft", -40},
                                                     {"screenRight", 520},
                                                     {"screenTop", -10},
                                                     {"screenBottom", 330}}) {
        gv::setGlobal(name, value);
    }
    const auto module = platform::requireAs<gv::GVStage>("gvkit.GVStage");
    gv::setGlobal("screenLeft", 0);  // later changes do not reach the defaults
    const auto options = Table::make();
    const auto stage = module->newStage(options);
    // The options started empty, so this table was written into them by newStage together with its
    // defaults.
    const auto configuration = options->table("configuration");
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->get("shouldAddItemOnUpdate"), Value(true));
    EXPECT_EQ(configuration->numberOr("minimumBufferSize", -1), 0);
    EXPECT_EQ(configuration->numberOr("maximumBufferSize", -1), 20);
    const auto frame = stage->getInsertFrameAbsolute();
    EXPECT_EQ(frame.left, -70);
    EXPECT_EQ(frame.right, 550);
    EXPECT_EQ(frame.top, -40);
    EXPECT_EQ(frame.bottom, 360);
    // Unset exit edges are the insert frame's.
    const auto exit = stage->getRemoveFrameAbsolute();
    EXPECT_EQ(exit.left, -70);
    EXPECT_EQ(exit.bottom, 360);
    EXPECT_EQ(stage->tick(), 0);
    EXPECT_EQ(stage->group(), nullptr);

    // A given configuration is completed in place; the stage keeps its own copy.
    const auto given = Table::of({{"stageOffsetLeft", 5}, {"custom", "kept"}});
    const auto other = module->newStage(Table::of({{"configuration", given}}));
    EXPECT_EQ(given->numberOr("stageOffsetRight", 0), 550);
    // Changing the caller's table after newStage must not move the frame, so the left edge stays
    // 5. Completion in place and the private copy are separate promises, and the test holds both.
    given->set("stageOffsetLeft", 99);
    EXPECT_EQ(other->getInsertFrameAbsolute().left, 5);
    EXPECT_EQ(other->field("custom"), Value("kept"));
}

// Edges are inclusive, and a rectangle is centred on its trigger point. At x = -40 a width of 20
// reaches to -30 and just touches the frame, while at -41 it ends at -31 and misses. At y = 400 a
// height of 101 starts at 349.5, just above the bottom edge at 350.
TEST(GVStage, RecordsAreInsertedWhenTheyMeetTheInsertFrame) {
    struct Case {
        const char* what;
        double x, y, w, h;
        bool inserted;
    };
    const Case cases[] = {
        {"a point inside", 100, 100, 0, 0, true},
        {"a point on the left edge", -30, 100, 0, 0, true},
        {"a point on the bottom-right corner", 510, 350, 0, 0, true},
        {"a point just outside", -30.5, 100, 0, 0, false},
        {"a rectangle whose right edge touches the left edge", -40, 100, 20, 10, true},
        {"a rectangle just outside", -41, 100, 20, 10, false},
        {"a rectangle reaching in from below", 200, 400, 10, 101, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageWorld w;
        const auto stage = w.stage();
        stage->addParamsToBuffer(record("r", c.x, c.y, c.w, c.h));
        stage->update();
        EXPECT_EQ(stage->items().size(), c.inserted ? 1u : 0u);
        // An inserted record leaves the buffer and a refused one stays there, so a record is never
        // in both places or lost.
        EXPECT_EQ(stage->itemParamsBuffer().size(), c.inserted ? 0u : 1u);
        if (c.inserted) {
            EXPECT_EQ(stage->items()[0]->parent(), w.group);
        }
    }
}

// The item is 10 wide at x = 50, so it covers 45 to 55 before the group moves, and the insert
// frame ends at 100. Moving the group by 55 puts it at 100 to 110, which still touches; 56 gives
// 101 to 111, which does not. With the exit edge at 200, a move of 100 gives 145 to 155 and the
// item stays, while 200 gives 245 to 255 and it goes. A remove frame smaller than the insert frame
// cannot push out an item that is still inside the insert frame.
TEST(GVStage, ItemsLeaveOnlyWhenTheyMeetNeitherFrame) {
    struct Case {
        const char* what;
        gv::TablePtr exitEdges;
        double groupX;  // where the group moves after the item was inserted at (50, 50)
        bool stays;
    };
    const Case cases[] = {
        {"inside the insert frame", Table::make(), 0, true},
        {"touching the insert frame from outside", Table::make(), 55, true},
        {"just beyond the insert frame", Table::make(), 56, false},
        {"beyond the insert frame but in a larger remove frame",
         Table::of({{"stageExitOffsetRight", 200}}), 100, true},
        {"beyond both", Table::of({{"stageExitOffsetRight", 200}}), 200, false},
        {"outside a smaller remove frame but in the insert frame",
         Table::of({{"stageExitOffsetRight", 50}}), 20, true},
        {"outside a smaller remove frame and the insert frame",
         Table::of({{"stageExitOffsetRight", 50}}), 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageWorld w;
        const auto stage = w.stage(frame100(c.exitEdges));
        stage->addParamsToBuffer(record("item", 50, 50, 10, 10));
        stage->update();
        ASSERT_EQ(stage->items().size(), 1u);
        // Moving the group rather than the item shows that the comparison is made in absolute
        // coordinates: the item's own x is still 50.
        w.group->setX(c.groupX);
        stage->update();
        EXPECT_EQ(stage->items().size(), c.stays ? 1u : 0u);
        if (!c.stays) {
            EXPECT_THAT(w.heard(), ElementsAre("add:item", "remove:item", "didRemove:item"));
        }
    }
}

// The first tick at which a record is inside the frame is stored as its startingTick, and the
// record is due triggerTick ticks later. First seen at 5 with a trigger tick of 3, it is due at 8.
// Leaving the frame in between neither resets nor pauses the count, but the record must be inside
// at the moment of insertion: if it is outside at 8, it goes in at 9.
TEST(GVStage, TriggerTicksCountFromTheFirstSighting) {
    struct Case {
        const char* what;
        std::optional<double> triggerTick;
        // Whether the record lies inside the insert frame at ticks 1, 2, ...
        std::string inside;
        std::optional<int> insertedAt;
    };
    const Case cases[] = {
        {"no trigger tick", std::nullopt, "..I", 3},
        {"trigger tick 0", 0, "I", 1},
        {"trigger tick 3 first seen at 5", 3, "....IIII", 8},
        {"out and back in counts from the first sighting", 3, "....IoII", 8},
        {"outside when due waits", 3, "....IIIoI", 9},
        {"never inside", 3, "........", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageWorld w;
        const auto stage = w.stage();
        auto params = record("r", 100, 100);
        if (c.triggerTick) params->set("triggerTick", *c.triggerTick);
        stage->addParamsToBuffer(params);
        std::optional<int> insertedAt;
        for (std::size_t tick = 1; tick <= c.inside.size() && !insertedAt; ++tick) {
            // Only 'I' counts as inside. Both '.' and 'o' move the group to 1000, which puts the
            // record at 1100, far beyond the right edge at 510.
            w.group->setX(c.inside[tick - 1] == 'I' ? 0 : 1000);
            stage->update();
            if (!stage->items().empty()) insertedAt = static_cast<int>(tick);
        }
        EXPECT_EQ(insertedAt, c.insertedAt);
        // A record that is never inside has no first sighting to compare, so it is left out here.
        // find() counts from 0 and ticks from 1, hence the added 1.
        if (c.triggerTick && c.inside.find('I') != std::string::npos) {
            EXPECT_EQ(params->numberOr("startingTick", -1),
                      static_cast<double>(c.inside.find('I') + 1));
        }
    }
}

// With a trigger tick of 2 the record would be seen at tick 1 and due at 3, so four updates are
// more than enough to insert it if adding were on. The missing startingTick shows that the count
// does not even begin while adding is off.
TEST(GVStage, WithoutAddingOnUpdateNoTickIsRecorded) {
    StageWorld w;
    const auto stage = w.stage(Table::of({{"shouldAddItemOnUpdate", false}}));
    auto params = record("r", 100, 100);
    params->set("triggerTick", 2);
    stage->addParamsToBuffer(params);
    for (int i = 0; i < 4; ++i) stage->update();
    EXPECT_THAT(stage->items(), IsEmpty());
    EXPECT_FALSE(params->has("startingTick"));
}

// A given tick replaces the counter outright, and an update without one continues from there:
// three plain updates reach 3, then 10 sets it to 10, and the next plain update makes 11. The
// counter may also go backwards, as 5 followed by 2 shows.
TEST(GVStage, TheTickIsTheGivenOneOrOneMore) {
    struct Case {
        std::vector<std::optional<double>> updates;
        double tick;
    };
    const Case cases[] = {
        {{std::nullopt}, 1},
        {{std::nullopt, std::nullopt, std::nullopt, 10}, 10},
        {{std::nullopt, std::nullopt, std::nullopt, 10, std::nullopt}, 11},
        {{5, 2}, 2},
    };
    for (const auto& c : cases) {
        StageWorld w;
        const auto stage = w.stage();
        for (const auto& tick : c.updates) stage->update(tick);
        EXPECT_EQ(stage->tick(), c.tick);
    }
    // init runs one update.
    StageWorld w;
    const auto stage = w.stage();
    stage->init();
    EXPECT_EQ(stage->tick(), 1);
}

TEST(GVStage, FirstItemIsTheOldestAndLastItemTheNewest) {
    StageWorld w;
    const auto stage = w.stage();
    EXPECT_EQ(stage->firstItem(), nullptr);
    EXPECT_EQ(stage->lastItem(), nullptr);
    stage->addParamsToBuffer(record("A", 10, 10));
    stage->addParamsToBuffer(record("B", 20, 20));
    stage->update();
    EXPECT_EQ(nameOf(stage->firstItem()), "A");
    EXPECT_EQ(nameOf(stage->lastItem()), "B");
    EXPECT_THAT(names(stage->items()), ElementsAre("B", "A"));
    // Each new item lies on top of the group's earlier children.
    EXPECT_EQ(nameOf(w.group->child(2)), "B");
}

// onFinish runs before anything is removed and so still sees all three items. A is also waiting in
// the removal queue, yet it is removed and reported only once. The record at x = 5000 is outside
// the frame and still buffered, which shows that finish empties the buffer as well as the items
// and the queue.
TEST(GVStage, FinishRemovesEveryItemOldestFirstAndCanStartAgain) {
    StageWorld w;
    std::vector<std::string> calls;
    const auto configuration =
        Table::of({{"onFinish", gv::makeProcedure([&](const gv::Args& a) {
                        const auto s = gv::arg(a, 0).toObject<StreamingStage>();
                        calls.push_back("onFinish with " + std::to_string(s->items().size()));
                    })}});
    const auto stage = w.stage(configuration);
    for (const char* name : {"A", "B", "C"}) stage->addParamsToBuffer(record(name, 10, 10));
    stage->update();
    stage->addParamsToBuffer(record("waiting", 5000, 10));
    stage->removeItemOnUpdate(stage->firstItem());
    w.events.clear();

    stage->finish();
    EXPECT_THAT(calls, ElementsAre("onFinish with 3"));
    EXPECT_THAT(w.heard(), ElementsAre("remove:A", "didRemove:A", "remove:B", "didRemove:B",
                                       "remove:C", "didRemove:C"));
    EXPECT_THAT(stage->items(), IsEmpty());
    EXPECT_THAT(stage->itemsToRemove(), IsEmpty());
    EXPECT_THAT(stage->itemParamsBuffer(), IsEmpty());
    EXPECT_EQ(w.group->numChildren(), 0u);

    stage->addParamsToBuffer(record("D", 10, 10));
    stage->update();
    EXPECT_THAT(names(stage->items()), ElementsAre("D"));
}

TEST(GVStage, ALowBufferIsReportedBeforeTheRefill) {
    StageWorld w;
    std::vector<std::string> order;
    // This listener has to be registered before the stage is created, because the first report is
    // raised while newStage is still running.
    w.app.runtime().events().addEventListener(
        "stage", Value(gv::makeProcedure([&](const gv::Args& a) {
            order.push_back(gv::arg(a, 0).toTable()->stringOr("phase", ""));
        })));
    int refills = 0;
    gv::StreamingStagePtr seen;
    const auto refill = gv::makeProcedure([&](const gv::Args& a) {
        ++refills;
        order.push_back("refill");
        // The refill first runs before newStage has returned, when the test's own stage variable
        // does not exist yet. The stage therefore has to come from the argument and is compared
        // with the returned one afterwards.
        seen = gv::arg(a, 0).toObject<StreamingStage>();
    });
    const auto stage = w.stage(Table::of({{"minimumBufferSize", 2}}), refill);
    // Inside new itself.
    EXPECT_EQ(refills, 1);
    EXPECT_THAT(order, ElementsAre("lowBuffer", "refill"));
    EXPECT_EQ(seen, stage);
    // Again at every update while fewer than two records wait.
    stage->addParamsToBuffer(record("far", 5000, 0));
    stage->update();
    EXPECT_EQ(refills, 2);
    stage->addParamsToBuffer(record("far too", 6000, 0));
    stage->update();
    EXPECT_EQ(refills, 2);

    // The default configuration reports nothing.
    StageWorld quiet;
    int quietRefills = 0;
    const auto plain =
        quiet.stage(nullptr, gv::makeProcedure([&](const gv::Args&) { ++quietRefills; }));
    plain->update();
    // The default minimum is 0, and no buffer can hold fewer records than that.
    EXPECT_EQ(quietRefills, 0);
    EXPECT_TRUE(quiet.events.empty());
}

// Items are listed newest first, so after the first update index 0 is "staying", 1 is "leaving"
// and 2 is "queued". The low-buffer report comes before the insertion, which gives a refill the
// chance to act before waiting records are tried.
TEST(GVStage, OneUpdateRunsItsStepsInOrder) {
    StageWorld w;
    const auto stage = w.stage(frame100(Table::of({{"minimumBufferSize", 5}})));
    for (const char* name : {"queued", "leaving", "staying"}) {
        stage->addParamsToBuffer(record(name, 50, 50, 10, 10));
    }
    stage->update();
    // "leaving" goes out of the frame; "queued" is queued; a new record waits.
    stage->items()[1]->setX(500);
    stage->removeItemOnUpdate(stage->items()[2]);
    stage->addParamsToBuffer(record("new", 20, 20));
    // Creating the stage and the first update have already raised events, among them lowBuffer, as
    // the buffer starts below the minimum of 5. Only those of the next update are to be compared.
    w.events.clear();
    stage->update();
    EXPECT_THAT(w.heard(), ElementsAre("remove:queued", "didRemove:queued", "remove:leaving",
                                       "didRemove:leaving", "lowBuffer", "add:new"));
}

TEST(GVStage, TheRemovalQueueRunsLastQueuedFirstAndIgnoresStrangers) {
    StageWorld w;
    const auto stage = w.stage();
    for (const char* name : {"A", "B", "C"}) stage->addParamsToBuffer(record(name, 10, 10));
    stage->update();
    // The items are held by their own pointers here, because the update changes the list and
    // positions in it would then mean other items.
    const auto c = stage->items()[0], b = stage->items()[1], a = stage->items()[2];
    stage->removeItemOnUpdate(a);
    stage->removeItemOnUpdate(c);
    stage->removeItemOnUpdate(platform::Rect::create(1, 1));  // never on the stage
    w.events.clear();
    stage->update();
    // The queue holds A, C and then the unknown rectangle. Working from the back, the rectangle is
    // passed over without an event, then C goes, then A.
    EXPECT_THAT(w.heard(), ElementsAre("remove:C", "didRemove:C", "remove:A", "didRemove:A"));
    EXPECT_THAT(names(stage->items()), ElementsAre("B"));
    EXPECT_TRUE(a->isRemoved());
    // Removing an item that is not on the stage raises nothing.
    w.events.clear();
    stage->removeItemFromStage(a);
    EXPECT_TRUE(w.events.empty());
}

TEST(GVStage, EventsGoToTheGroupThenEngineWideEachAtItsMoment) {
    StageWorld w;
    const auto stage = w.stage();
    std::vector<std::string> order;
    const auto describe = [&](const std::string& where, const gv::TablePtr& event) {
        const auto item = event->get("item").toObject<platform::DisplayObject>();
        const auto& items = stage->items();
        // The state is read while the event is being delivered, not afterwards. An added item is
        // already in the list and in the group, an item being removed is still in both, and at
        // didRemove it is in neither, so a listener that needs the item in place has to use
        // "remove".
        const bool listed = std::find(items.begin(), items.end(), item) != items.end();
        order.push_back(where + " " + event->stringOr("phase", "") +
                        (listed ? " listed" : " unlisted") +
                        (item->parent() ? " shown" : " hidden"));
        EXPECT_EQ(event->stringOr("name", ""), "stage");
        EXPECT_EQ(event->get("target").toObject<StreamingStage>(), stage);
    };
    for (const char* phase : {"add", "remove", "didRemove"}) {
        w.onGroup(phase, [&](const gv::TablePtr& e) { describe("group", e); });
    }
    w.app.runtime().events().addEventListener(
        "stage", Value(gv::makeProcedure(
                     [&](const gv::Args& a) { describe("engine", gv::arg(a, 0).toTable()); })));
    stage->addParamsToBuffer(record("A", 10, 10));
    stage->update();
    stage->removeItemFromStage(stage->items()[0]);
    EXPECT_THAT(order,
                ElementsAre("group add listed shown", "engine add listed shown",
                            "group remove listed shown", "engine remove listed shown",
                            "group didRemove unlisted hidden", "engine didRemove unlisted hidden"));
}

// The insert frame ends at 100 and the remove frame at 300. Both records at 1000 are outside the
// two frames, but only the one marked isRemovable is dropped. The one at 200 is marked as well and
// survives because it is inside the remove frame, though it is not inserted either.
TEST(GVStage, RemovableRecordsAreDroppedOutsideBothFrames) {
    StageWorld w;
    const auto stage = w.stage(frame100(Table::of({{"stageExitOffsetRight", 300}})));
    auto kept = record("kept", 1000, 50);
    auto dropped = record("dropped", 1000, 50);
    dropped->set("isRemovable", true);
    auto inRemoveFrame = record("in the remove frame", 200, 50);
    inRemoveFrame->set("isRemovable", true);
    for (const auto& r : {kept, dropped, inRemoveFrame}) stage->addParamsToBuffer(r);
    stage->update();
    EXPECT_THAT(names(stage->itemParamsBuffer()), ElementsAre("in the remove frame", "kept"));
}

TEST(GVStage, BufferedRecordsAreRemovedByPositionOrByThemselves) {
    StageWorld w;
    const auto stage = w.stage();
    const auto a = record("A", 5000, 0), b = record("B", 5000, 0), c = record("C", 5000, 0);
    for (const auto& r : {a, b, c}) stage->addParamsToBuffer(r);
    EXPECT_THAT(names(stage->itemParamsBuffer()), ElementsAre("C", "B", "A"));
    // Positions count from 1, starting at the newest record, so 4 is past the end of three records
    // and is ignored, as is a record that was never buffered. Position 1 below takes out C.
    stage->removeParamsFromBuffer(4);
    stage->removeParamsFromBuffer(record("stranger", 0, 0));
    EXPECT_EQ(stage->itemParamsBuffer().size(), 3u);
    stage->removeParamsFromBuffer(1);
    EXPECT_THAT(names(stage->itemParamsBuffer()), ElementsAre("B", "A"));
    stage->removeParamsFromBuffer(a);
    EXPECT_THAT(names(stage->itemParamsBuffer()), ElementsAre("B"));
    // setConfiguration always empties the buffer.
    stage->setConfiguration(Table::make());
    EXPECT_THAT(stage->itemParamsBuffer(), IsEmpty());
}

// Each row lets one listener call back into the stage while an update is under way. A nested
// removal finishes completely before the outer one goes on, which is why didRemove:Y comes ahead
// of didRemove:X in the first row. An item already being removed is not removed twice, a record
// taken out of the buffer is no longer inserted, and a record buffered during the update waits for
// the next one even if it is inside the frame.
TEST(GVStage, ListenersMayChangeTheStageInTheMiddleOfAnUpdate) {
    struct Case {
        const char* what;
        const char* phase;  // the group listener's phase
        const char* on;     // and item
        std::function<void(StreamingStage&, const gv::TablePtr&)> act;
        std::vector<std::string> heard;
        std::vector<std::string> itemsAfter;
        std::vector<std::string> bufferAfter;
    };
    // X and Y leave the frame in the update; A and B wait to be inserted.
    const auto itemNamed = [](StreamingStage& s, const std::string& name) {
        for (const auto& item : s.items()) {
            if (nameOf(item) == name) return item;
        }
        // The empty result is spelled with its type so that both returns of the lambda deduce the
        // same pointer type.
        return platform::DisplayObjectPtr{};
    };
    const auto recordNamed = [](StreamingStage& s, const std::string& name) {
        for (const auto& r : s.itemParamsBuffer()) {
            if (r->stringOr("name", "") == name) return r;
        }
        return gv::TablePtr{};
    };
    const Case cases[] = {
        {"removing the next leaving item",
         "remove",
         "X",
         [&](StreamingStage& s, const gv::TablePtr&) { s.removeItemFromStage(itemNamed(s, "Y")); },
         {"remove:X", "remove:Y", "didRemove:Y", "didRemove:X", "add:A", "add:B"},
         {"B", "A"},
         {}},
        {"removing the leaving item again",
         "remove",
         "X",
         [](StreamingStage& s, const gv::TablePtr& e) {
             s.removeItemFromStage(e->get("item").toObject<platform::DisplayObject>());
         },
         {"remove:X", "didRemove:X", "remove:Y", "didRemove:Y", "add:A", "add:B"},
         {"B", "A"},
         {}},
        {"finishing the stage while an item leaves",
         "remove",
         "X",
         [](StreamingStage& s, const gv::TablePtr&) { s.finish(); },
         {"remove:X", "remove:Y", "didRemove:Y", "didRemove:X"},
         {},
         {}},
        {"taking the next record out of the buffer",
         "add",
         "A",
         [&](StreamingStage& s, const gv::TablePtr&) {
             s.removeParamsFromBuffer(recordNamed(s, "B"));
         },
         {"remove:X", "didRemove:X", "remove:Y", "didRemove:Y", "add:A"},
         {"A"},
         {}},
        {"emptying the buffer with a new configuration",
         "add",
         "A",
         [](StreamingStage& s, const gv::TablePtr&) { s.setConfiguration(Table::make()); },
         {"remove:X", "didRemove:X", "remove:Y", "didRemove:Y", "add:A"},
         {"A"},
         {}},
        {"buffering a record waits for the next update",
         "add",
         "A",
         [](StreamingStage& s, const gv::TablePtr&) { s.addParamsToBuffer(record("C", 20, 20)); },
         {"remove:X", "didRemove:X", "remove:Y", "didRemove:Y", "add:A", "add:B"},
         {"B", "A"},
         {"C"}},
        {"removing the item just added",
         "add",
         "A",
         [](StreamingStage& s, const gv::TablePtr& e) {
             s.removeItemFromStage(e->get("item").toObject<platform::DisplayObject>());
         },
         {"remove:X", "didRemove:X", "remove:Y", "didRemove:Y", "add:A", "remove:A", "didRemove:A",
          "add:B"},
         {"B"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageWorld w;
        const auto stage = w.stage(frame100());
        stage->addParamsToBuffer(record("X", 50, 50, 10, 10));
        stage->addParamsToBuffer(record("Y", 60, 60, 10, 10));
        stage->update();
        // The shift puts X at 545 to 555 and Y at 555 to 565, both beyond the right edge at 100,
        // so the coming update removes them before it inserts A and B.
        for (const auto& item : stage->items()) item->translate(500, 0);
        stage->addParamsToBuffer(record("A", 10, 10));
        stage->addParamsToBuffer(record("B", 20, 20));
        // Heard on the group, where this listener runs before the one that acts: an event
        // raised by the acting listener then follows the event it reacted to.
        std::vector<std::string> heard;
        for (const char* phase : {"add", "remove", "didRemove"}) {
            w.onGroup(phase, [&heard, phase](const gv::TablePtr& e) {
                heard.push_back(std::string(phase) + ":" +
                                nameOf(e->get("item").toObject<platform::DisplayObject>()));
            });
        }
        bool done = false;
        w.onGroup(c.phase, [&](const gv::TablePtr& e) {
            const auto item = e->get("item").toObject<platform::DisplayObject>();
            // The listener hears its phase for other items too and must act on the named one only.
            // The flag is set before the action, so events raised by the action itself cannot
            // start it a second time.
            if (done || nameOf(item) != c.on) return;
            done = true;
            c.act(*stage, e);
        });
        stage->update();
        EXPECT_THAT(heard, testing::ElementsAreArray(c.heard));
        EXPECT_THAT(names(stage->items()), testing::ElementsAreArray(c.itemsAfter));
        EXPECT_THAT(names(stage->itemParamsBuffer()), testing::ElementsAreArray(c.bufferAfter));
    }
}

// The record at 50 would fit the default frame but not the replacement that ends at 10. That it
// stays in the buffer shows that update itself goes through the replaced operation, not just a
// direct call from outside.
TEST(GVStage, AConfigurationKeyNamedAfterAnOperationReplacesIt) {
    StageWorld w;
    std::vector<std::string> calls;
    const auto configuration = Table::of({
        {"shouldRemoveItem", gv::makeFunction([&](const gv::Args& a) {
             calls.push_back("shouldRemoveItem " +
                             nameOf(gv::arg(a, 1).toObject<platform::DisplayObject>()));
             return Value(false);
         })},
        {"getInsertFrameAbsolute", gv::makeFunction([](const gv::Args&) {
             return Value(Table::of({{"left", 0}, {"right", 10}, {"top", 0}, {"bottom", 10}}));
         })},
    });
    const auto stage = w.stage(configuration);
    EXPECT_EQ(stage->getInsertFrameAbsolute().right, 10);
    stage->addParamsToBuffer(record("inside", 5, 5));
    stage->addParamsToBuffer(record("outside", 50, 50));
    stage->update();
    EXPECT_THAT(names(stage->items()), ElementsAre("inside"));
    stage->items()[0]->setX(5000);
    stage->update();
    // The replaced test keeps the item, and is called with the stage first.
    EXPECT_THAT(names(stage->items()), ElementsAre("inside"));
    // There is exactly one call although two updates ran: removal is checked before insertion, so
    // the first update had no item to test.
    EXPECT_THAT(calls, ElementsAre("shouldRemoveItem inside"));

    // setField replaces too.
    stage->setField("lastItem", gv::makeFunction([](const gv::Args&) { return Value(); }));
    EXPECT_EQ(stage->lastItem(), nullptr);
    EXPECT_EQ(nameOf(stage->firstItem()), "inside");
}

// Going into the group's coordinates subtracts its position and divides by its scale: left is (0 -
// 20) / 2 = -10 and bottom is (100 + 10) / 2 = 55. The stage offset equals the left and top of
// that local frame. The group is moved after the stage was made, so the result has to be worked
// out at the time of the call.
TEST(GVStage, FramesInTheGroupsCoordinatesAndTheStageOffset) {
    StageWorld w;
    const auto stage = w.stage(frame100());
    w.group->setPosition(20, -10);
    w.group->setScale(2, 2);
    const auto local = stage->getInsertFrame();
    EXPECT_DOUBLE_EQ(local.left, -10);
    EXPECT_DOUBLE_EQ(local.right, 40);
    EXPECT_DOUBLE_EQ(local.top, 5);
    EXPECT_DOUBLE_EQ(local.bottom, 55);
    const auto offset = stage->getStageOffset();
    EXPECT_DOUBLE_EQ(offset.x, -10);
    EXPECT_DOUBLE_EQ(offset.y, 5);
    // A record's trigger rectangle goes the other way.
    const auto rect = stage->getItemParamsRect(record("r", 10, 10, 4, 2));
    EXPECT_DOUBLE_EQ(rect.left, 36);
    EXPECT_DOUBLE_EQ(rect.right, 44);
    EXPECT_DOUBLE_EQ(rect.top, 8);
    EXPECT_DOUBLE_EQ(rect.bottom, 12);
}

// Without a group there is no group listener to tell, but the low-buffer report still goes out
// engine-wide. The failing insertion must leave the record in the buffer, since the update after
// setGroup inserts A without it being added again.
TEST(GVStage, AStageWithoutAGroupRefusesItemsAndReportsEngineWide) {
    StageWorld w;
    const auto stage = w.module->newStage(Table::of({{"configuration", Table::of({
                                                                           {"minimumBufferSize", 1},
                                                                       })}}));
    EXPECT_THAT(w.heard(), ElementsAre("lowBuffer"));
    stage->addParamsToBuffer(record("A", 10, 10));
    try {
        stage->update();
        FAIL() << "expected an assertion";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVStage : addItem - the stage has no group to add items to");
    }
    // Once it has a group it goes on.
    stage->setGroup(w.group);
    stage->update();
    EXPECT_THAT(names(stage->items()), ElementsAre("A"));
}
