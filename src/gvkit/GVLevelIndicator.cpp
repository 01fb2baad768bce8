/*
 * Builds a row of markers from an options table, one for each level, and hands them to a single
 * indicator. Missing options are filled in first, then the step between markers is worked out, and
 * the starting level is set once all the markers are in place.
 */
#include "gvkit/GVLevelIndicator.hpp"

#include <algorithm>

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {
constexpr const char* kModule = "GVLevelIndicator";
constexpr const char* kNew = "newDiscreteIndicator";
}  // namespace

GVLevelIndicator::GVLevelIndicator(std::shared_ptr<GVStyle> style)
    : style_(std::move(style)),
      defaults_(Table::of({{"levels", Table::make()},
                           {"offset", Table::of({{"x", 0}, {"y", 0}})},
                           {"initialLevel", 1}})) {
    check(style_ != nullptr, kModule, "load", "GVStyle must load first");
}

std::shared_ptr<LevelIndicator> GVLevelIndicator::newDiscreteIndicator(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    const auto levels = o->table("levels");
    const std::size_t n = levels ? levels->length() : 0;
    const auto offset = o->table("offset");
    // The number of gaps between markers, at least 1 so that the divisions below are defined. The
    // test for n > 0 keeps the unsigned n - 1 from wrapping round.
    const double spans = static_cast<double>(std::max<std::size_t>(1, n > 0 ? n - 1 : 0));
    double stepX = offset ? offset->numberOr("x", 0) : 0;
    double stepY = offset ? offset->numberOr("y", 0) : 0;
    // Five levels with a width of 200 have 4 gaps, so the step is 50 and the markers stand at 0,
    // 50, 100, 150 and 200. A width overrides x, and a height overrides y.
    if (offset && offset->number("width")) stepX = *offset->number("width") / spans;
    if (offset && offset->number("height")) stepY = *offset->number("height") / spans;

    auto indicator = LevelIndicator::create();
    // Table positions count from 1, and the messages use the same number.
    for (std::size_t i = 1; i <= n; ++i) {
        const auto entry = levels->at(i).toTable();
        const std::string what = "level " + std::to_string(i);
        check(entry != nullptr, kModule, kNew, what + " is no table");
        auto empty = requiredImage(*style_, entry->get("emptyImage"), kModule, kNew,
                                   "the emptyImage of " + what);
        auto full = requiredImage(*style_, entry->get("fullImage"), kModule, kNew,
                                  "the fullImage of " + what);
        auto marker = LevelMarker::create(std::move(empty), std::move(full));
        const double step = static_cast<double>(i - 1);
        marker->setPosition(step * stepX, step * stepY);
        indicator->addMarker(std::move(marker));
    }
    platform::display::stageGroup()->insert(indicator);
    indicator->setLevel(o->numberOr("initialLevel", 1));
    return indicator;
}

}  // namespace gv
