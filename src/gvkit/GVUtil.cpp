/*
 * Offers helpers for sprite sheets, frame names, screen scaling, unique keys, table printing and
 * simulated touches, and publishes them for callers by name. Construction loads the math module,
 * seeds the runtime's random generator, reads the debug flag and then publishes. Image lookups go
 * through a descriptor table: a frame name gives an index, the index gives a frame record, and the
 * record gives the image its size. The sheet cache and the key counters sit in one state object
 * shared by the methods and the published functions, so both draw on the same cache and the same
 * key sequence.
 */
#include "gvkit/GVUtil.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "gvkit/GVRequire.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtilNumberFormat.hpp"
#include "gvkit/GVUtilTimeStamp.hpp"
#include "gvkit/GVUtilTrimmedImage.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVUtil";

// A descriptor given by its module path or as the record itself; nothing for anything else.
TablePtr descriptorOf(const Value& descriptorOrPath) {
    if (descriptorOrPath.isString()) return GVUtil::scaledImageSheet(descriptorOrPath.asString());
    return descriptorOrPath.toTable();
}

// A descriptor may compute its sheet: a getSheet function, called with the descriptor as its first
// argument, wins over a plain `sheet` field.
TablePtr sheetOf(const TablePtr& descriptor) {
    if (const auto getSheet = descriptor->function("getSheet")) {
        return (*getSheet)({Value(descriptor)}).toTable();
    }
    return descriptor->table("sheet");
}

// Works like sheetOf: a getFrameIndex function takes precedence over the `frameIndex` table. The
// result is empty when neither can turn the name into a number.
std::optional<double> frameIndexOf(const TablePtr& descriptor, const std::string& name) {
    if (const auto getFrameIndex = descriptor->function("getFrameIndex")) {
        return (*getFrameIndex)({Value(descriptor), Value(name)}).toNumber();
    }
    const auto index = descriptor->table("frameIndex");
    return index ? index->number(name) : std::nullopt;
}

TablePtr frameRecord(const TablePtr& descriptor, double index) {
    const auto sheet = sheetOf(descriptor);
    const auto frames = sheet ? sheet->table("frames") : nullptr;
    // Frame indexes count from 1. Values such as 0, -1 or 2.5 are turned away before the cast to
    // an unsigned integer, which would otherwise change them into some other index.
    if (!frames || index < 1 || index != std::floor(index)) return nullptr;
    return frames->at(static_cast<std::size_t>(index)).toTable();
}

void printEntries(const TablePtr& table, const std::string& indent, const TablePtr& skipKeys,
                  std::set<const Table*>& printed) {
    // The set is shared by the whole recursion, so a table met a second time prints as one line
    // with a star. This is also what ends the recursion when tables refer to each other in a
    // circle.
    if (!printed.insert(table.get()).second) {
        platform::print(indent + "*" + Value(table).describe());
        return;
    }
    for (const auto& [key, value] : table->entries()) {
        const std::string k = key.describe();
        if (value.isTable()) {
            // Skipping applies to entries that hold tables; a string or number under the same key
            // is still printed. The names to skip are the keys of skipKeys, not its values.
            if (skipKeys && skipKeys->has(key)) {
                platform::print(indent + "[" + k + "] => (skipped)");
                continue;
            }
            platform::print(indent + "[" + k + "] => " + value.describe() + " {");
            // The text before the value, "[key] => ", is the key's length plus 6 wide, so the
            // closing brace lines up with the start of the value and nested entries sit two
            // columns further in. For the key "pos" that is 9 and 11 columns.
            printEntries(value.asTable(), indent + std::string(k.size() + 8, ' '), skipKeys,
                         printed);
            platform::print(indent + std::string(k.size() + 6, ' ') + "}");
        } else if (value.isString()) {
            platform::print(indent + "[" + k + "] => \"" + value.asString() + "\"");
        } else {
            platform::print(indent + "[" + k + "] => " + value.describe());
        }
    }
}

}  // namespace

GVUtil::GVUtil() {
    platform::require("gvkit.GVMath");
    // One seed from the clock for every later draw; the first three draws are dropped.
    auto& runtime = platform::Runtime::current();
    runtime.random().seed(static_cast<std::uint32_t>(runtime.epochSeconds()));
    for (int i = 0; i < 3; ++i) runtime.random().real();
    const auto config = globalTable("configGV");
    // Compares with the boolean true instead of testing for truthiness, so debug keys need exactly
    // `debug = true` in configGV.
    state_->debugKeys = config && config->get("debug") == Value(true);
    publish();
}

TablePtr GVUtil::scaledImageSheet(const std::string& path) {
    return platform::require(path).toTable();
}

GVUtil::SheetPair GVUtil::newImageSheet(const Value& imagePathOrSheet,
                                        const Value& descriptorOrPath) {
    return newImageSheetIn(*state_, imagePathOrSheet, descriptorOrPath);
}

// Takes the state as a parameter, so that the published function can run it without a GVUtil
// object. The sheet may be given as a path, which goes through the cache, or as a ready image
// sheet, which is passed through.
GVUtil::SheetPair GVUtil::newImageSheetIn(State& state, const Value& imagePathOrSheet,
                                          const Value& descriptorOrPath) {
    const TablePtr descriptor = descriptorOrPath.isString() || descriptorOrPath.isTable()
                                    ? descriptorOf(descriptorOrPath)
                                    : nullptr;
    check(descriptor != nullptr, kModule, "newImageSheet", "sheetInfo could not be created");
    platform::ImageSheetPtr sheet = imagePathOrSheet.toObject<platform::ImageSheet>();
    if (imagePathOrSheet.isString()) {
        const std::string& path = imagePathOrSheet.asString();
        // The cache holds weak pointers, so it does not keep a sheet in memory: once the last user
        // lets go, lock() gives null and the sheet is loaded again. The path alone is the key, so
        // while a sheet is alive the descriptor plays no part in the lookup.
        auto& cached = state.sheets[path];
        sheet = cached.lock();
        if (!sheet) {
            sheet = platform::display::newImageSheet(path, sheetOf(descriptor));
            // A failed load is not stored, so the next call with this path tries again.
            if (sheet) cached = sheet;
        }
    }
    check(sheet != nullptr, kModule, "newImageSheet", "imageSheet could not be created");
    return {sheet, descriptor};
}

// Missing arguments and an unusable descriptor or index type stop at a check, but a frame that the
// descriptor does not contain gives null. Callers that pass names from outside have to test the
// result.
std::shared_ptr<platform::Image> GVUtil::imageFromImageSheet(const Value& imageSheet,
                                                             const Value& descriptorOrPath,
                                                             const Value& frameNameOrIndex,
                                                             bool useTrimmedSize) {
    check(!imageSheet.isNil() && !descriptorOrPath.isNil() && !frameNameOrIndex.isNil(), kModule,
          "imageFromImageSheet", "missing input ");
    const TablePtr descriptor = descriptorOrPath.isString() || descriptorOrPath.isTable()
                                    ? descriptorOf(descriptorOrPath)
                                    : nullptr;
    checkMessage(descriptor != nullptr,
                 "GVUtil : getSheetInfoAndIndex - Incorrect sheetNameOrSheetInfo!");
    std::optional<double> index;
    if (frameNameOrIndex.isString()) {
        index = frameIndexOf(descriptor, frameNameOrIndex.asString());
    } else if (frameNameOrIndex.isNumber()) {
        index = frameNameOrIndex.asNumber();
    } else {
        checkMessage(false, "GVUtil : getSheetInfoAndIndex - Incorrect imageNameOrIndex!");
    }
    const TablePtr frame = index ? frameRecord(descriptor, *index) : nullptr;
    if (!frame) return nullptr;

    const auto sheet = imageSheet.toObject<platform::ImageSheet>();
    check(sheet != nullptr, kModule, "imageFromImageSheet", "imageSheet is not an image sheet");
    // The image gets the size of the frame record, not a size measured from the sheet; an absent
    // width or height counts as 0.
    auto image =
        platform::SheetImage::create(sheet, static_cast<std::size_t>(*index),
                                     frame->numberOr("width", 0), frame->numberOr("height", 0));
    if (!image) return nullptr;
    image->properties()->set("sourceWidth", frame->get("sourceWidth"));
    image->properties()->set("sourceHeight", frame->get("sourceHeight"));
    // A source size in the record marks a frame whose empty border was cut off. The image then
    // gets the TrimmedImage behaviour unless the caller asked for the trimmed size; the source
    // size is stored as properties either way.
    const bool trimmed = frame->has("sourceWidth") || frame->has("sourceHeight");
    if (trimmed && !useTrimmedSize) TrimmedImage::install(*image);
    return image;
}

// The first argument is ignored and keeps the argument order in step with imageFromImageSheet.
// Here an unknown frame is an error, since there is no size to return.
std::pair<double, double> GVUtil::imageFromImageSheetSize(const Value&,
                                                          const Value& descriptorOrPath,
                                                          const std::string& frameName) {
    const TablePtr descriptor = descriptorOrPath.isString() || descriptorOrPath.isTable()
                                    ? descriptorOf(descriptorOrPath)
                                    : nullptr;
    checkMessage(descriptor != nullptr,
                 "GVUtil : imageFromImageSheetSize - Incorrect sheetNameOrSheetInfo!");
    const auto index = frameIndexOf(descriptor, frameName);
    const TablePtr frame = index ? frameRecord(descriptor, *index) : nullptr;
    check(frame != nullptr, kModule, "imageFromImageSheetSize",
          "no frame \"" + frameName + "\" in the descriptor");
    // Each dimension falls back by itself: a frame 40 wide with a sourceWidth of 64 reports 64,
    // and one without a sourceWidth reports 40.
    return {frame->numberOr("sourceWidth", frame->numberOr("width", 0)),
            frame->numberOr("sourceHeight", frame->numberOr("height", 0))};
}

// Keeps the order of the names and leaves out entries that are not strings or have no frame, so
// the result can be shorter than the list. A null descriptor gives an empty table.
TablePtr GVUtil::frameIndexesFromImageSheetByName(const TablePtr& descriptor,
                                                  const Value& nameOrList) {
    auto out = Table::make();
    if (!descriptor) return out;
    auto add = [&](const Value& name) {
        if (!name.isString()) return;
        if (auto index = frameIndexOf(descriptor, name.asString())) out->append(*index);
    };
    if (nameOrList.isString()) {
        add(nameOrList);
    } else if (const auto list = nameOrList.toTable()) {
        for (std::size_t i = 1; i <= list->length(); ++i) add(list->at(i));
    }
    return out;
}

TablePtr GVUtil::numberedImageNames(const std::string& format, double from, double to,
                                    double step) {
    // With a step of 0 the loop below would not end.
    check(step != 0, kModule, "numberedImageNames", "step must not be 0");
    // The format is checked once before the loop, so a bad one is reported even when the range is
    // empty.
    const NumberFormat checked = NumberFormat::check(format, kModule, "numberedImageNames");
    auto out = Table::make();
    // Both ends are included, and the sign of the step sets the direction: 1 to 5 by 2 gives 1, 3,
    // 5, and 3 to 1 by -1 gives 3, 2, 1. A range that runs against its step gives an empty table.
    for (double i = from; step > 0 ? i <= to : i >= to; i += step) {
        out->append(checked.apply(i));
    }
    return out;
}

TablePtr GVUtil::frameIndexesFromImageSheetByFormat(const TablePtr& descriptor,
                                                    const std::string& format, double from,
                                                    double to, double step) {
    return frameIndexesFromImageSheetByName(descriptor, numberedImageNames(format, from, to, step));
}

platform::SpritePtr GVUtil::newSprite(const platform::ImageSheetPtr& imageSheet,
                                      const TablePtr& sequenceData) {
    return platform::display::newSprite(nullptr, imageSheet, sequenceData);
}

void GVUtil::addSelfRemoveToSprite(const platform::SpritePtr& sprite, const Value& phaseOrCallback,
                                   const Value& callback) {
    if (!sprite) return;
    std::string phase = "loop";  // the phase that reports a completed loop
    // The second argument may be the phase or the callback itself; a function there replaces the
    // one given third.
    FunctionPtr call = callback.toFunction();
    if (phaseOrCallback.isString()) {
        phase = phaseOrCallback.asString();
    } else if (phaseOrCallback.isFunction()) {
        call = phaseOrCallback.asFunction();
    }
    // The sprite holds this listener, so a strong pointer in it would form a cycle and keep the
    // sprite alive.
    const std::weak_ptr<platform::Sprite> weak = sprite;
    sprite->addEventListener("sprite", makeFunction([weak, phase, call](const Args& args) {
                                 // The callback runs without arguments on every sprite event, not
                                 // just at the phase that removes the sprite. The weak pointer is
                                 // locked after it, because the callback may already have let the
                                 // sprite go.
                                 if (call) (*call)({});
                                 const auto event = arg(args, 0).toTable();
                                 auto self = weak.lock();
                                 if (self && event && event->stringOr("phase", "") == phase) {
                                     self->removeSelf();
                                 }
                                 return Value();
                             }));
}

// The scale that makes box 2 as large as possible while staying inside box 1. The dimension that
// overshoots more decides: for 320 by 480 and 640 by 480 the ratios are 2 and 1, so the width
// gives 0.5 and the result is 320 by 240. The sizes must not be 0.
double GVUtil::fitProportion(double w1, double h1, double w2, double h2) {
    return w2 / w1 >= h2 / h1 ? w1 / w2 : h1 / h2;
}

// The same comparison with the opposite choice, so box 2 covers box 1 completely. With the sizes
// 320 by 480 and 640 by 480 the height decides, the scale is 1, and the width runs over.
double GVUtil::fillProportion(double w1, double h1, double w2, double h2) {
    return w2 / w1 >= h2 / h1 ? h1 / h2 : w1 / w2;
}

std::shared_ptr<platform::Image> GVUtil::bgImageFromImageSheet(const Value& imageSheet,
                                                               const Value& descriptor,
                                                               const std::string& frameName) {
    auto image = imageFromImageSheet(imageSheet, descriptor, Value(frameName));
    check(image != nullptr, kModule, "bgImageFromImageSheet",
          "no frame \"" + frameName + "\" in the descriptor");
    const auto& m = platform::display::stage().metrics();
    // The globals screenWidth and screenHeight take precedence over the stage's own metrics. The
    // image is scaled evenly to cover the screen but is not moved; placing it is left to the
    // caller.
    const double s = fillProportion(globalNumber("screenWidth", m.actualContentWidth),
                                    globalNumber("screenHeight", m.actualContentHeight),
                                    image->width(), image->height());
    image->setScale(s, s);
    return image;
}

std::shared_ptr<platform::Image> GVUtil::bgImageFromImageName(const std::string& fileName) {
    auto& stage = platform::display::stage();
    // The stage settings give the background size, and `application.content` may replace either
    // dimension separately.
    double bgWidth = stage.settings().bgWidth;
    double bgHeight = stage.settings().bgHeight;
    if (const auto application = globalTable("application")) {
        if (const auto content = application->table("content")) {
            bgWidth = content->numberOr("bgWidth", bgWidth);
            bgHeight = content->numberOr("bgHeight", bgHeight);
        }
    }
    const auto& m = stage.metrics();
    const double s =
        fillProportion(globalNumber("screenWidth", m.actualContentWidth),
                       globalNumber("screenHeight", m.actualContentHeight), bgWidth, bgHeight);
    // The covering size is given to the image directly, so its scale is left alone. On a screen of
    // 300 by 600, a background of 400 by 600 keeps its size and, once centred, runs 50 over on the
    // left and the right.
    auto image = platform::display::newImageRect(nullptr, fileName, bgWidth * s, bgHeight * s);
    if (image) {
        image->setPosition(globalNumber("centerX", m.contentCenterX()),
                           globalNumber("centerY", m.contentCenterY()));
    }
    return image;
}

double GVUtil::minElement(const TablePtr& list) {
    // This start value is also the result for a null or empty list, and it caps the answer: a list
    // whose numbers are all larger gives 10000 too. Entries that are not numbers are skipped.
    double smallest = 10000;
    if (!list) return smallest;
    for (std::size_t i = 1; i <= list->length(); ++i) {
        if (auto n = list->at(i).toNumber()) smallest = std::min(smallest, *n);
    }
    return smallest;
}

// Being a display object is not enough: one without a parent, such as an object not yet inserted
// in a group, gives false.
bool GVUtil::isDisplayObject(const Value& value) {
    const auto object = value.toObject<platform::DisplayObject>();
    return object && object->parent() != nullptr;
}

std::optional<double> GVUtil::makeTimeStamp(const std::string& text) {
    return parseTimeStamp(text);
}

TablePtr GVUtil::setCollisionFilterForShapes(const Value& filter, const Args& shapes) {
    auto out = Table::make();
    for (const auto& shape : shapes) {
        const auto table = shape.toTable();
        // The first argument that is not a table ends the list, so shapes after it are left out.
        if (!table) break;
        // The fields go into a new table, so setting the filter does not alter the caller's shape,
        // and one shape can be used with several filters.
        auto made = GVTable::insertDefaultKeys(Table::make(), table);
        made->set("filter", filter);
        out->append(made);
    }
    return out;
}

FunctionPtr GVUtil::bind(const FunctionPtr& fn, Args bound) {
    return makeFunction([fn, bound = std::move(bound)](const Args& args) {
        // Works on a copy, so the arguments of one call do not pile up for the next. The bound
        // ones come first: bind(f, 1, 2) called with 3 runs f(1, 2, 3). A null function gives a
        // callable that returns nil.
        Args all = bound;
        all.insert(all.end(), args.begin(), args.end());
        return fn ? (*fn)(all) : Value();
    });
}

TablePtr GVUtil::split(const std::string& text, const std::string& separator) {
    auto out = Table::make();
    for (auto& piece : stringSplit(text, separator)) out->append(std::move(piece));
    return out;
}

Value GVUtil::newKeyGroup(const Args& args) {
    return newKeyGroupIn(*state_, args);
}

Value GVUtil::newKey(const Value& name, const Value& group) {
    return newKeyIn(*state_, name, group);
}

// Release builds count: groups 1, 2, 3 ... over the run; keys 1, 2, 3 ... within each group, the
// absent group being a private default one.
Value GVUtil::newKeyGroupIn(State& state, const Args& args) {
    // In debug mode the caller's own name serves as the group, and the counter does not move.
    if (state.debugKeys) return arg(args, 0);
    return ++state.lastGroup;
}

Value GVUtil::newKeyIn(State& state, const Value& name, const Value& group) {
    // In debug mode the name itself is the key, so telling keys apart is then up to the names
    // chosen.
    if (state.debugKeys) return name;
    if (group.isNil()) return ++state.defaultGroupKeys;
    // The counter is created on the first use of a group. Numbers repeat across groups, so a key
    // is unique within its group but not over the whole run.
    return ++state.groupKeys[group];
}

// The quotes keep a string apart from another value that reads the same: the text 1 gives "1" with
// quotes, the number 1 gives it without.
std::string GVUtil::injectiveToString(const Value& value) {
    if (value.isString()) return "\"" + value.asString() + "\"";
    return value.describe();
}

void GVUtil::printTable(const Value& value, const TablePtr& skipKeys) {
    if (!value.isTable()) {
        platform::print("  " + value.describe());
        return;
    }
    // A new set for each call, so the stars refer to tables already shown in this printout.
    std::set<const Table*> printed;
    platform::print(value.describe() + " {");
    printEntries(value.asTable(), "  ", skipKeys, printed);
    platform::print("}");
}

void GVUtil::depressButton(const platform::DisplayObjectPtr& button, const std::string& phase) {
    if (!button) return;
    std::vector<platform::DisplayObjectPtr> members;
    // A `buttons` property stands for a group of buttons and replaces the object itself as the
    // target; entries that are not display objects are skipped. The members are collected before
    // any event goes out, so a listener that changes the list does not disturb the loop below.
    if (const auto list = button->property("buttons").toTable()) {
        for (std::size_t i = 1; i <= list->length(); ++i) {
            if (auto member = list->at(i).toObject<platform::DisplayObject>()) {
                members.push_back(member);
            }
        }
    } else {
        members.push_back(button);
    }
    const auto& m = platform::display::stage().metrics();
    auto& touches = platform::display::stage().touches();
    for (const auto& member : members) {
        // A point below the button, outside it.
        auto event = makeEvent("touch");
        event->set("phase", phase);
        event->set("x", 0);
        // Adding the screen height to the bottom edge puts the point well clear: a bottom edge at
        // 300 on a screen 480 high gives y = 780. A handler that compares the touch with the
        // button's bounds finds it outside.
        event->set("y", member->contentBounds().yMax +
                            globalNumber("screenHeight", m.actualContentHeight));
        event->set("target", Value(member));
        member->dispatchEvent(event);
        // Comes after the dispatch, so focus that a listener takes during the event is released as
        // well.
        touches.clearFocus(*member);
    }
}

// Wraps the operations as global functions. Arguments that do not convert become 0 or an empty
// text unless a wrapper names another default, such as a step of 1. Operations with two results
// return them as a list of two.
void GVUtil::publish() {
    auto define = [](const char* name, Function::Body body) {
        setGlobal(name, makeFunction(std::move(body)));
    };
    auto number = [](const Args& a, std::size_t i, double fallback = 0) {
        return arg(a, i).toNumber().value_or(fallback);
    };
    auto text = [](const Args& a, std::size_t i) { return arg(a, i).toString().value_or(""); };
    auto pair = [](const Value& first, const Value& second) {
        return Value(Table::list({first, second}));
    };
    // The functions capture this state and not the GVUtil object, so calls through the globals
    // count keys and cache sheets together with calls on the object.
    const auto state = state_;

    define("scaledImageSheet",
           [text](const Args& a) { return Value(scaledImageSheet(text(a, 0))); });
    define("newImageSheet", [state, pair](const Args& a) {
        const auto [sheet, descriptor] = newImageSheetIn(*state, arg(a, 0), arg(a, 1));
        return pair(Value(sheet), Value(descriptor));
    });
    define("imageFromImageSheet", [](const Args& a) {
        return Value(imageFromImageSheet(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3).truthy()));
    });
    define("imageFromImageSheetSize", [text, pair](const Args& a) {
        const auto [w, h] = imageFromImageSheetSize(arg(a, 0), arg(a, 1), text(a, 2));
        return pair(Value(w), Value(h));
    });
    define("frameIndexesFromImageSheetByName", [](const Args& a) {
        return Value(frameIndexesFromImageSheetByName(arg(a, 0).toTable(), arg(a, 1)));
    });
    define("numberedImageNames", [text, number](const Args& a) {
        return Value(numberedImageNames(text(a, 0), number(a, 1), number(a, 2), number(a, 3, 1)));
    });
    define("frameIndexesFromImageSheetByFormat", [text, number](const Args& a) {
        return Value(frameIndexesFromImageSheetByFormat(
            arg(a, 0).toTable(), text(a, 1), number(a, 2), number(a, 3), number(a, 4, 1)));
    });
    define("newSprite", [](const Args& a) {
        return Value(newSprite(arg(a, 0).toObject<platform::ImageSheet>(), arg(a, 1).toTable()));
    });
    define("addSelfRemoveToSprite", [](const Args& a) {
        addSelfRemoveToSprite(arg(a, 0).toObject<platform::Sprite>(), arg(a, 1), arg(a, 2));
        return Value();
    });
    define("fitProportion", [number](const Args& a) {
        return Value(fitProportion(number(a, 0), number(a, 1), number(a, 2), number(a, 3)));
    });
    define("fillProportion", [number](const Args& a) {
        return Value(fillProportion(number(a, 0), number(a, 1), number(a, 2), number(a, 3)));
    });
    define("bgImageFromImageSheet", [text](const Args& a) {
        return Value(bgImageFromImageSheet(arg(a, 0), arg(a, 1), text(a, 2)));
    });
    define("bgImageFromImageName",
           [text](const Args& a) { return Value(bgImageFromImageName(text(a, 0))); });
    define("kfEmpty", [](const Args&) { return Value(); });
    define("kfIdentity", [](const Args& a) { return arg(a, 0); });
    define("minElement", [](const Args& a) { return Value(minElement(arg(a, 0).toTable())); });
    define("isDisplayObject", [](const Args& a) { return Value(isDisplayObject(arg(a, 0))); });
    define("makeTimeStamp", [text](const Args& a) {
        // A text that cannot be read as a time gives nil instead of a number, so script callers
        // can test for it.
        const auto stamp = makeTimeStamp(text(a, 0));
        return stamp ? Value(*stamp) : Value();
    });
    define("setCollisionFilterForShapes", [](const Args& a) {
        // The first argument is the filter and the rest are shapes. The size test keeps begin() +
        // 1 from passing the end when the call has no arguments; `bind` below does the same.
        const Args shapes(a.size() > 1 ? a.begin() + 1 : a.end(), a.end());
        return Value(setCollisionFilterForShapes(arg(a, 0), shapes));
    });
    define("bind", [](const Args& a) {
        const Args bound(a.size() > 1 ? a.begin() + 1 : a.end(), a.end());
        return Value(bind(arg(a, 0).toFunction(), bound));
    });
    define("newKeyGroup", [state](const Args& a) { return newKeyGroupIn(*state, a); });
    define("newKey", [state](const Args& a) { return newKeyIn(*state, arg(a, 0), arg(a, 1)); });
    define("injectiveToString", [](const Args& a) { return Value(injectiveToString(arg(a, 0))); });
    define("printTable", [](const Args& a) {
        printTable(arg(a, 0), arg(a, 1).toTable());
        return Value();
    });
    define("depressButton", [](const Args& a) {
        depressButton(arg(a, 0).toObject<platform::DisplayObject>(),
                      arg(a, 1).toString().value_or("moved"));
        return Value();
    });

    // `split` joins the platform's text operations.
    auto strings = globalTable("string");
    // An existing `string` table is extended in place, so its other operations stay available; a
    // new one is made just when there is none.
    if (!strings) {
        strings = Table::make();
        setGlobal("string", strings);
    }
    strings->set("split", makeFunction([text](const Args& a) {
                     return Value(split(text(a, 0), text(a, 1)));
                 }));
}

}  // namespace gv
