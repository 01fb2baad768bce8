/*
 * Builds a button from two looks, normal and pressed, and a label, and turns touches into calls of
 * the handlers given in its options. Touch events enter through a listener added in build() and
 * reach onTouch, which follows one touch by its id from "began" to its end. On the way showPressed
 * swaps the looks and the label colour, and callBack runs the handlers.
 */
#include "platform/widget/PushButton.hpp"

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// Any other value, a missing label included, gives an empty text.
std::string labelTextOf(const gv::Value& label) {
    if (label.isString()) return label.asString();
    if (label.isNumber()) return gv::formatNumber(label.asNumber());
    return "";
}

// Reads {default = {...}, over = {...}} or a single colour list.
void readLabelColours(const gv::TablePtr& colours, Colour& normal, Colour& over) {
    // Without a table both colours keep the values they came with.
    if (!colours) return;
    if (auto single = Colour::fromList(colours)) {
        normal = over = *single;
        return;
    }
    if (auto c = Colour::fromList(colours->table("default"))) normal = *c;
    // Set before "over" is read, so that a table with only "default" uses that colour for both
    // states.
    over = normal;
    if (auto c = Colour::fromList(colours->table("over"))) over = *c;
}

// Tries a sheet frame first, then an image file, then a drawn rectangle. A width or height of 0
// means "not given" and is taken from the source, each on its own. Null means that the chosen
// source could not supply a picture.
DisplayObjectPtr makeLook(const gv::TablePtr& options, const char* indexKey, const char* fileKey,
                          const char* colourKey, double width, double height) {
    if (auto sheet = options->get("sheet").toObject<ImageSheet>()) {
        const auto index = options->number(indexKey);
        if (!index) return nullptr;
        auto frame = static_cast<std::size_t>(*index);
        const SheetFrame* f = sheet->frame(frame);
        if (!f) return nullptr;
        return SheetImage::create(sheet, frame, width > 0 ? width : f->fullWidth(),
                                  height > 0 ? height : f->fullHeight(), true);
    }
    if (const auto file = options->string(fileKey)) {
        const double scale = display::stage().metrics().pixelScale;
        auto image =
            Runtime::current().service<ImageFiles>().load(*file, Folders::Base::Resource, scale);
        if (!image.bitmap) return nullptr;
        // Pixels are turned into content units: a file 200 pixels wide with a variant scale of 2
        // gives a width of 100.
        const double w = width > 0 ? width : image.bitmap->width() / image.variantScale;
        const double h = height > 0 ? height : image.bitmap->height() / image.variantScale;
        return Image::create(image.bitmap, w, h);
    }
    // A "sheet" option that holds no image sheet, with no file to use instead, gives no look
    // rather than a rectangle nobody asked for.
    if (options->has("sheet")) return nullptr;
    auto rect = RoundedRect::create(width > 0 ? width : 100, height > 0 ? height : 40,
                                    options->numberOr("cornerRadius", 8));
    // Compared as a string, because comparing the pointers would not compare the characters.
    const bool over = std::string(colourKey) == "overColor";
    const Colour fallback = over ? Colour{200, 200, 200, 255} : Colour{255, 255, 255, 255};
    rect->setFill(Colour::fromList(options->table(colourKey)).value_or(fallback));
    rect->setStrokeColour(
        Colour::fromList(options->table("strokeColor")).value_or(Colour::grey(0)));
    rect->setStrokeWidth(options->numberOr("strokeWidth", 1));
    return rect;
}

}  // namespace

std::shared_ptr<PushButton> PushButton::create(const gv::TablePtr& options) {
    auto button = std::shared_ptr<PushButton>(new PushButton());
    // Runs only once a shared pointer owns the button, as build() needs sharedFromThis().
    button->build(options ? options : gv::Table::make());
    return button;
}

void PushButton::build(const gv::TablePtr& options) {
    const double width = options->numberOr("width", 0);
    const double height = options->numberOr("height", 0);
    default_ = makeLook(options, "defaultIndex", "default", "defaultColor", width, height);
    over_ = makeLook(options, "overIndex", "over", "overColor", width, height);
    if (default_) insert(default_);
    if (over_) {
        insert(over_);
        over_->setVisible(false);
    }

    TextOptions text;
    text.text = labelTextOf(options->get("label"));
    text.font = options->stringOr("font", kSystemFont);
    // "fontSize" wins over "size"; with neither the text is 14 high.
    text.fontSize = options->numberOr("fontSize", options->numberOr("size", 14));
    text.width = options->numberOr("labelWidth", 0);
    text.height = options->numberOr("labelHeight", 0);
    text.align = TextAlign::Center;
    text.emboss = options->truthy("emboss");
    label_ = Text::create(text);
    readLabelColours(options->table("labelColor"), labelDefault_, labelOver_);
    label_->setFillColour(labelDefault_.r, labelDefault_.g, labelDefault_.b, labelDefault_.a);
    label_->setPosition(options->numberOr("xOffset", 0), options->numberOr("yOffset", 0));
    insert(label_);

    // Only options that are present are copied. callBack looks the handlers up by name at each
    // call, so one replaced later takes effect.
    for (const char* field : {"id", "onPress", "onDrag", "onRelease", "onEvent"}) {
        if (options->has(field)) properties()->set(field, options->get(field));
    }
    // The button owns this listener, so a strong reference in it would form a cycle and keep the
    // button alive for good.
    const std::weak_ptr<PushButton> weak = std::static_pointer_cast<PushButton>(sharedFromThis());
    addEventListener("touch", gv::makeFunction([weak](const gv::Args& args) -> gv::Value {
                         auto self = weak.lock();
                         const auto event = gv::arg(args, 0).toTable();
                         return self && event ? self->onTouch(event) : gv::Value();
                     }));
}

std::string PushButton::id() const {
    return property("id").toString().value_or("");
}

void PushButton::setLabel(const std::string& text) {
    label_->setText(text);
}

std::string PushButton::getLabel() const {
    return label_->text();
}

gv::Value PushButton::get(std::string_view name) const {
    // Reading "label" gives the text object, while setting it takes a string or number and
    // replaces only the words.
    if (name == "label") return gv::Value(std::static_pointer_cast<gv::Object>(label_));
    return Group::get(name);
}

void PushButton::set(std::string_view name, const gv::Value& value) {
    if (name == "label") return setLabel(labelTextOf(value));
    Group::set(name, value);
}

void PushButton::showPressed(bool pressed) {
    pressed_ = pressed;
    // Without a pressed look the normal one stays visible, and only the label colour shows the
    // press.
    if (over_) {
        over_->setVisible(pressed);
        if (default_) default_->setVisible(!pressed);
    }
    const Colour& c = pressed ? labelOver_ : labelDefault_;
    label_->setFillColour(c.r, c.g, c.b, c.a);
}

// Runs the handler for the one event first, then "onEvent". The result is the first handler's
// answer, unless "onEvent" answers with something truthy, which makes it true.
gv::Value PushButton::callBack(const char* field, const char* phase, const gv::TablePtr& event) {
    gv::Value result;
    if (const auto f = property(field); f.isFunction()) result = f.call({gv::Value(event)});
    if (const auto f = property("onEvent"); f.isFunction()) {
        // "onEvent" gets a copy, so that its phase can read "press" or "release" while the
        // original event keeps "began" or "ended".
        auto copy = gv::Table::make();
        for (const auto& [k, v] : event->entries()) copy->set(k, v);
        copy->set("phase", phase);
        if (f.call({gv::Value(copy)}).truthy()) result = true;
    }
    return result;
}

gv::Value PushButton::onTouch(const gv::TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    // A synthetic event without an id speaks for the button's own touch.
    const auto given = event->number("id");
    // While touch 3 holds the button, an event without an id counts as touch 3; with no touch held
    // it counts as 1.
    const int id = given ? static_cast<int>(*given) : touchId_.value_or(1);
    auto& touches = display::stage().touches();
    const auto self = sharedFromThis();
    if (phase == "began") {
        touchId_ = id;
        touches.setFocus(self, id);
        showPressed(true);
        callBack("onPress", "press", event);
        return true;
    }
    // Events of other touches, or of a touch that did not begin here, are left unanswered.
    if (!touchId_ || *touchId_ != id) return {};
    const bool inside =
        contentBounds().contains({event->numberOr("x", 0), event->numberOr("y", 0)});
    if (phase == "moved") {
        // Sliding off the button shows it released and sliding back shows it pressed again;
        // "onDrag" is called in both cases, and its answer becomes the answer to the event.
        showPressed(inside);
        return callBack("onDrag", "moved", event);
    }
    // Cleared before the release handler runs, so the handler finds the button already at rest.
    touchId_.reset();
    showPressed(false);
    if (phase == "ended") {
        touches.setFocus(nullptr, id);
        // Lifting the finger outside the button gives up the press: the event is still answered
        // with true, but no release is reported.
        if (inside) callBack("onRelease", "release", event);
        return true;
    }
    return true;  // cancelled
}

}  // namespace platform
