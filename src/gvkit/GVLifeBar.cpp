/*
 * Builds life bars, plain or with a text label, out of an options table. The constructor prepares
 * two default tables; a factory method completes the caller's options from one of them, buildParts
 * turns the result into a frame, its travel and its values, and the bar is then positioned, put on
 * the stage and given its initial value. The labeled variant first merges the formatted total into
 * the label's number format, leaving the value's own conversion open. The style and tween modules
 * must exist first, since both kinds of bar use them.
 */
#include "gvkit/GVLifeBar.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GVUtilNumberFormat.hpp"
#include "gvkit/WidgetParts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVLifeBar";

// Where the library's own pictures lie while the game has not said.
constexpr const char* kGeneralFolder = "assets/General/";

// The global is read when the constructor runs, so changing it later does not move the default
// masks.
std::string generalFolder() {
    return globals()->get("generalResourcesFolder").toString().value_or(kGeneralFolder);
}

// labelFormat with its two text conversions filled by the value's format and the total's text.
// The result is the label's number format, so the total's own "%" is doubled and a "%%" of
// labelFormat is kept: both show as "%" in the label.
std::string labelNumberFormat(const std::string& labelFormat, const std::string& valueFormat,
                              const std::string& totalText) {
    // With the default labelFormat, a value format of "%d" and a total text of "50%", the total is
    // escaped to "50%%", the result is "%d/50%%" and a value of 7 shows as "7/50%".
    std::string escapedTotal;
    for (const char c : totalText) escapedTotal += c == '%' ? "%%" : std::string(1, c);
    const std::string parts[] = {valueFormat, escapedTotal};
    std::string out;
    std::size_t filled = 0;
    for (std::size_t i = 0; i < labelFormat.size(); ++i) {
        const char c = labelFormat[i];
        if (c != '%') {
            out += c;
            continue;
        }
        const char next = i + 1 < labelFormat.size() ? labelFormat[i + 1] : '\0';
        // A "%" at the very end sees '\0' as its next character and fails here. A third %s fails
        // too, which keeps the index into parts below 2.
        check(next == '%' || (next == 's' && filled < 2), kModule, "newLabeled",
              "labelFormat \"" + labelFormat + "\" must hold exactly two %s conversions");
        out += next == '%' ? std::string("%%") : parts[filled++];
        ++i;
    }
    // The loop catches a surplus conversion; a format with none or one is caught here.
    check(filled == 2, kModule, "newLabeled",
          "labelFormat \"" + labelFormat + "\" must hold exactly two %s conversions");
    return out;
}

}  // namespace

GVLifeBar::GVLifeBar(std::shared_ptr<GVStyle> style, std::shared_ptr<GVTransitionImproved> tweens)
    : style_(std::move(style)), tweens_(std::move(tweens)) {
    // The parameters have been moved from by now, so the members are tested.
    check(style_ && tweens_, kModule, "load", "GVStyle and GVTransitionImproved must load first");
    setGlobal(kLifeBarAnimationMove, kLifeBarAnimationMove);
    const std::string folder = generalFolder();
    defaults_ = Table::of({
        {"fillImages", Table::make()},
        {"mask", folder + "mask_life_bar"},
        {"initialValue", 0},
        {"barValue", 0},
        {"x", 0},
        {"y", 0},
        {"fillInset", Table::of({{"left", 0}, {"top", 0}, {"right", 0}, {"bottom", 0}})},
        {"fillOffset", Table::of({{"x", 0}, {"y", 0}})},
        {"speed", 1},
        {"orientation", Table::of({{"x", 1}, {"y", 0}})},
        {"animation", kLifeBarAnimationMove},
        {"transition", "linear"},
    });
    // The labeled bar's defaults are the same ones (their tables shared) with its own added.
    labeledDefaults_ = Table::make();
    // Copied first, so that the mask added next replaces the plain bar's.
    for (const auto& [key, value] : defaults_->entries()) labeledDefaults_->set(key, value);
    for (const auto& [key, value] : Table::of({
                                        {"mask", folder + "mask_loading_bar"},
                                        {"totalValue", 0},
                                        {"labelStyle", 1},
                                        {"labelOffset", Table::of({{"x", 0}, {"y", 0}})},
                                        {"labelFormat", "%s/%s"},
                                        {"valueLabelFormat", "%d"},
                                        {"totalLabelFormat", "%d"},
                                        {"labelReferencePoint", "center"},
                                    })
                                        ->entries()) {
        labeledDefaults_->set(key, value);
    }
}

LifeBar::Parts GVLifeBar::buildParts(const TablePtr& o, const char* operation) {
    const auto descriptors = o->table("fillImages");
    // The default is an empty table, so leaving the option out fails just like passing an empty
    // list.
    check(descriptors && descriptors->length() > 0, kModule, operation,
          "the option fillImages must hold one layer at least");
    const auto point = requiredReferencePoint(o, "fillReferencePoint", kModule, operation);
    // Table positions count from 1, hence the inclusive upper bound.
    std::vector<Value> layers;
    for (std::size_t i = 1; i <= descriptors->length(); ++i) layers.push_back(descriptors->at(i));
    const auto offset = o->table("fillOffset");
    LifeBar::Parts parts;
    parts.frame = FillBar::makeFrame(
        *style_, o, layers, point,
        {offset ? offset->numberOr("x", 0) : 0, offset ? offset->numberOr("y", 0) : 0}, "layer",
        kModule, operation);

    // The layers start one layer size back against the orientation; the insets enter with the
    // opposite signs from the loading bar's.
    const auto& last = parts.frame.images.back();
    const auto inset = o->table("fillInset");
    const auto insetOf = [&](const char* side) { return inset ? inset->numberOr(side, 0) : 0; };
    const auto& orientation = parts.frame.orientation;
    auto& t = parts.frame.travel;
    // The last layer alone sets the distance. With an x sign of 1, a layer 100 wide, left inset 5
    // and right inset 3, the travel goes from 5 - 100 = -95 to -3; with a sign of -1 it starts at
    // 5 + 100 = 105.
    t.initialX = insetOf("left") - orientationSign(orientation, "x") * last->contentWidth();
    t.finalX = -insetOf("right");
    t.initialY = insetOf("top") - orientationSign(orientation, "y") * last->contentHeight();
    t.finalY = -insetOf("bottom");
    parts.frame.tweens = tweens_;
    parts.barValue = o->numberOr("barValue", 0);
    // The plain defaults hold no totalValue, so no fallback is put in for it here; the labeled
    // defaults supply 0.
    parts.totalValue = o->number("totalValue");
    parts.speed = o->number("speed");
    return parts;
}

std::shared_ptr<LifeBar> GVLifeBar::newLifeBar(const TablePtr& options) {
    // A null argument gets a table of its own, as completion writes into the table it is given.
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    auto bar = LifeBar::create(buildParts(o, "new"));
    bar->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    platform::display::stageGroup()->insert(bar);
    bar->setValue(o->numberOr("initialValue", 0), false);
    return bar;
}

std::shared_ptr<LabeledLifeBar> GVLifeBar::newLabeled(const TablePtr& options) {
    const char* operation = "newLabeled";
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), labeledDefaults_);
    auto parts = buildParts(o, operation);

    // The total becomes fixed text at creation: it is formatted once and then embedded in the
    // label's format.
    const auto total = NumberFormat::check(o->stringOr("totalLabelFormat", "%d"), kModule,
                                           operation)
                           .apply(o->numberOr("totalValue", 0));
    const std::string format =
        labelNumberFormat(o->stringOr("labelFormat", "%s/%s"),
                          o->stringOr("valueLabelFormat", "%d"), total);
    const auto offset = o->table("labelOffset");
    auto label = style_->newUpdatableText(Table::of({
        {"style", o->get("labelStyle")},
        {"value", 0},
        {"stringFormat", format},
        {"referencePoint", o->get("labelReferencePoint")},
        {"x", offset ? offset->numberOr("x", 0) : 0},
        {"y", offset ? offset->numberOr("y", 0) : 0},
    }));
    // The label and the bar are given the same format; parts and label are moved away and must not
    // be used after this.
    auto bar = LabeledLifeBar::create(std::move(parts), std::move(label), format);
    bar->setPosition(o->numberOr("x", 0), o->numberOr("y", 0));
    platform::display::stageGroup()->insert(bar);
    bar->setValue(o->numberOr("initialValue", 0), false);
    return bar;
}

}  // namespace gv
