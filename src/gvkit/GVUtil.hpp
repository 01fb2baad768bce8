#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/display/Sprite.hpp"

namespace gv {

// The library's general-purpose helpers, published as global functions of the same names when
// the module loads (after the math module; the random generator is then seeded from the clock and
// the key scheme chosen from `debug` of configGV). Their heart is the image-sheet service: sheet
// descriptors loaded once through the module loader, one image sheet per image file (held weakly),
// images of named frames that report a trimmed frame's untrimmed size (TrimmedImage), backgrounds
// that cover the screen and sprites. Functions with two results return them as a list {a, b} when
// called as globals; `string.split` joins the text operations.
class GVUtil : public Module {
public:
    using SheetPair = std::pair<platform::ImageSheetPtr, TablePtr>;

    GVUtil();

    // Image sheets and images.
    static TablePtr scaledImageSheet(const std::string& path);
    SheetPair newImageSheet(const Value& imagePathOrSheet, const Value& descriptorOrPath);
    static std::shared_ptr<platform::Image> imageFromImageSheet(const Value& imageSheet,
                                                                const Value& descriptorOrPath,
                                                                const Value& frameNameOrIndex,
                                                                bool useTrimmedSize = false);
    static std::pair<double, double> imageFromImageSheetSize(const Value& ignored,
                                                             const Value& descriptorOrPath,
                                                             const std::string& frameName);
    static TablePtr frameIndexesFromImageSheetByName(const TablePtr& descriptor,
                                                     const Value& nameOrList);
    static TablePtr numberedImageNames(const std::string& format, double from, double to,
                                       double step = 1);
    static TablePtr frameIndexesFromImageSheetByFormat(const TablePtr& descriptor,
                                                       const std::string& format, double from,
                                                       double to, double step = 1);
    static platform::SpritePtr newSprite(const platform::ImageSheetPtr& imageSheet,
                                         const TablePtr& sequenceData);
    static void addSelfRemoveToSprite(const platform::SpritePtr& sprite,
                                      const Value& phaseOrCallback, const Value& callback = {});

    // Backgrounds and proportions.
    static double fitProportion(double w1, double h1, double w2, double h2);
    static double fillProportion(double w1, double h1, double w2, double h2);
    static std::shared_ptr<platform::Image> bgImageFromImageSheet(const Value& imageSheet,
                                                                  const Value& descriptor,
                                                                  const std::string& frameName);
    static std::shared_ptr<platform::Image> bgImageFromImageName(const std::string& fileName);

    // Other helpers.
    static double minElement(const TablePtr& list);
    static bool isDisplayObject(const Value& value);
    static std::optional<double> makeTimeStamp(const std::string& text);
    static TablePtr setCollisionFilterForShapes(const Value& filter, const Args& shapes);
    static FunctionPtr bind(const FunctionPtr& fn, Args bound);
    static TablePtr split(const std::string& text, const std::string& separator);
    // Debug builds: the arguments (the first of them as one value) and the name itself. Release
    // builds: counters, see the .cpp.
    Value newKeyGroup(const Args& args = {});
    Value newKey(const Value& name, const Value& group = {});
    static std::string injectiveToString(const Value& value);
    static void printTable(const Value& value, const TablePtr& skipKeys = nullptr);
    static void depressButton(const platform::DisplayObjectPtr& button,
                              const std::string& phase = "moved");

    bool debugKeys() const { return state_->debugKeys; }

private:
    // Shared with the published functions.
    struct State {
        bool debugKeys = false;
        double lastGroup = 0;
        double defaultGroupKeys = 0;
        std::unordered_map<Value, double, ValueHash> groupKeys;
        // The sheet cache: image path to the sheet made from it, while anything holds it.
        std::map<std::string, std::weak_ptr<platform::ImageSheet>> sheets;
    };

    static SheetPair newImageSheetIn(State& state, const Value& imagePathOrSheet,
                                     const Value& descriptorOrPath);
    static Value newKeyGroupIn(State& state, const Args& args);
    static Value newKeyIn(State& state, const Value& name, const Value& group);
    void publish();

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace gv
