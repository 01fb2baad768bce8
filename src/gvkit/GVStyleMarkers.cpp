// GVStyle's level bar, page marker and state image.
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/LevelBar.hpp"
#include "gvkit/PageMarker.hpp"
#include "gvkit/StateImage.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

// Fails in the name of the calling constructor, with the path in the message, when the module
// cannot be had, so the result is never null.
template <class Module>
std::shared_ptr<Module> requiredModule(const char* path, const char* operation) {
    auto module = platform::requireAs<Module>(path);
    check(module != nullptr, kStyleModule, operation, std::string(path) + " could not be loaded");
    return module;
}

}  // namespace

// Builds the caption first, sets the background and the fill relative to it, and only then moves
// the whole bar to x and y. The style has to provide a background and a fill that make images; the
// mask is optional.
std::shared_ptr<LevelBar> GVStyle::newLevelBar(const TablePtr& options) {
    const char* operation = "newLevelBar";
    const auto& s = screen_;
    const auto o =
        GVTable::insertDefaultKeys(options, Table::of({{"style", 1},
                                                       {"levelStringFormat", "LEVEL %02d"},
                                                       {"initialLevel", 1},
                                                       {"initialPercent", 0},
                                                       {"x", s.centerX},
                                                       {"y", s.centerY},
                                                       {"xOffset", 5},
                                                       {"yOffset", -3},
                                                       {"minX", 0},
                                                       {"maxX", 0}}));
    const auto style = findStyle(o->get("styleSheet"), "levelBar", o->get("style"), operation);

    // The format is checked before the first display object is made, so a bad one does not leave a
    // half-built bar behind.
    LevelBar::Parts parts;
    parts.levelFormat =
        NumberFormat::check(o->stringOr("levelStringFormat", ""), kStyleModule, operation);
    // The caption ends at the bar's origin; its nested style comes from the default sheet.
    parts.caption = newText(Table::of(
        {{"style", style->get("text")}, {"label", ""}, {"referencePoint", "centerRight"}}));
    parts.caption->properties()->set("referencePoint", "centerRight");

    parts.background =
        madeOrFail("ERROR : GVStyle : newLevelBar - Cant find level bar background\n",
                   [&] { return newImage(style->get("background")); });
    // Half the background's width is added because the position is meant for its centre. With the
    // caption at x 0, a background 200 wide and the default xOffset of 5, the centre is at 105 and
    // the left edge at 5, just right of the caption.
    const double barX =
        parts.caption->x() + parts.background->width() / 2 + o->numberOr("xOffset", 0);
    const double barY = parts.caption->y() + o->numberOr("yOffset", 0);
    parts.background->setPosition(barX, barY);

    // The fill sits in a group of its own that shares the background's position. The mask is set
    // on the group and not on the fill, so it stays in place when the fill's x changes.
    parts.fillGroup = platform::display::newGroup();
    parts.fill = madeOrFail("ERROR : GVStyle : newLevelBar - Cant find level bar fill\n",
                            [&] { return newImage(style->get("fill")); });
    parts.fillGroup->insert(parts.fill);
    if (const auto mask = style->string("mask")) {
        parts.fillGroup->setMask(platform::display::newMask(*mask));
    }
    parts.fillGroup->setPosition(barX, barY);
    // Both limits are in the fill group's coordinates, not the bar's, and the fill starts at the
    // lower one, minX.
    parts.minX = o->numberOr("minX", 0);
    parts.maxX = o->numberOr("maxX", 0);
    parts.fill->setX(parts.minX);

    // The parts are given up here, so anything that needs them has to be done above.
    auto bar = LevelBar::create(
        std::move(parts),
        requiredModule<GVTransitionImproved>("gvkit.GVTransitionImproved", operation),
        requiredModule<GVTimer>("gvkit.GVTimer", operation));
    putOnStage(bar);
    // The reference point is set before the position, so that x and y place the bar's centre.
    bar->setReferencePoint(platform::ReferencePoint::Center);
    bar->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    bar->setLevelString(o->numberOr("initialLevel", 1));
    // A fill of 0 ms: the bar is busy until the next frame, so requests made now wait their turn.
    bar->setPercentComplete(o->numberOr("initialPercent", 0));
    return bar;
}

// Makes one dot for each page and a single image for the current page. pageNumber is the count of
// pages, not the page to show, and its default of 0 gives no dots.
std::shared_ptr<PageMarker> GVStyle::newPageMarker(const TablePtr& options) {
    const auto& s = screen_;
    const auto o = GVTable::insertDefaultKeys(options, Table::of({{"style", 1},
                                                                  {"pageNumber", 0},
                                                                  {"x", s.centerX},
                                                                  {"y", s.screenBottom},
                                                                  {"xOffset", 10},
                                                                  {"yOffset", 0}}));
    const auto style =
        findStyle(o->get("styleSheet"), "pageMarker", o->get("style"), "newPageMarker");
    const double pages = o->numberOr("pageNumber", 0);
    const double dx = o->numberOr("xOffset", 0);
    const double dy = o->numberOr("yOffset", 0);
    std::vector<platform::DisplayObjectPtr> dots;
    // Counting in doubles drops a fraction: a pageNumber of 2.5 gives two dots. The first dot is
    // at the origin and each one after it is a further step away, so three pages with the default
    // offsets lie at x 0, 10 and 20.
    for (double i = 1; i <= pages; ++i) {
        auto dot = newImage(style->get("defaultImage"));
        if (dot) dot->setPosition((i - 1) * dx, (i - 1) * dy);
        // A dot is added even when its descriptor makes no image, so that a dot's index stays its
        // page number less one.
        dots.push_back(std::move(dot));
    }
    auto current = newImage(style->get("overImage"));
    // The origin is also the first dot's place, so the marker starts over page one.
    if (current) current->setPosition(0, 0);
    auto marker = PageMarker::create(std::move(dots), std::move(current));
    putOnStage(marker);
    marker->setReferencePoint(platform::ReferencePoint::Center);
    marker->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    return marker;
}

// Gives each state a sequence of one still frame from the sheet, and passes the image the pairs of
// state and sequence name by which to find it.
std::shared_ptr<StateImage> GVStyle::newStateImage(const TablePtr& options) {
    const char* operation = "newStateImage";
    // Missing options become an empty table, so the caller gets the message about states and not a
    // null dereference.
    const auto o = options ? options : Table::make();
    const auto states = o->table("states");
    check(states != nullptr, kStyleModule, operation,
          "the option states (state to frame name) is required");
    // The info returned here, not the raw option, is used for the frame lookups below.
    const auto [sheet, info] = util_->newImageSheet(o->get("imageSheet"), o->get("sheetInfo"));

    std::vector<platform::SpriteSequence> sequences;
    std::vector<std::pair<Value, std::string>> named;
    for (const auto& [state, frame] : states->entries()) {
        // The lookup returns a list, and only its first index is used. If the frame of a state has
        // the list 7, 8, its sequence holds frame 7 alone. An empty list stops the whole
        // construction, since the state would have nothing to show.
        const auto indexes = GVUtil::frameIndexesFromImageSheetByName(info, frame);
        check(indexes->length() > 0, kStyleModule, operation,
              "the frame " + GVUtil::injectiveToString(frame) + " of the state " +
                  GVUtil::injectiveToString(state) + " is not in the sheet");
        // Every state has a sequence of its own, whatever the key scheme.
        const std::string name = util_->newKey(GVUtil::injectiveToString(state)).describe();
        platform::SpriteSequence sequence;
        sequence.name = name;
        sequence.frames = {static_cast<std::size_t>(indexes->at(1).asNumber())};
        sequence.time = 0;
        sequence.loopCount = 1;
        sequences.push_back(std::move(sequence));
        // The state is kept as its original value next to the generated name, so a state need not
        // be a string.
        named.emplace_back(state, name);
    }
    auto image = StateImage::create(sheet, std::move(sequences), std::move(named));
    // Checked before the image goes on the stage. An empty states table gets this far, because the
    // loop above then has nothing to reject.
    check(image != nullptr, kStyleModule, operation, "a state image needs a sheet and a state");
    putOnStage(image);
    // Without the option no state is set here; has is asked first so that setState is not called
    // with an empty value.
    if (o->has("initialState")) image->setState(o->get("initialState"));
    return image;
}

}  // namespace gv
