#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FillColourTarget.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/ImageSheet.hpp"

namespace platform {

// A named run of sheet frames: `count` frames from `start` (1-based), or an explicit list;
// `time` is one pass in ms; `loopCount` 0 repeats without end.
struct SpriteSequence {
    std::string name;
    std::vector<std::size_t> frames;
    double time = 0;
    int loopCount = 0;
    bool bounce = false;  // "bounce": forward, then backward, as one pass each

    // {name, start, count | frames, time, loopCount, loopDirection}; nothing when malformed.
    static std::optional<SpriteSequence> fromTable(const gv::TablePtr& table,
                                                   std::string* error = nullptr);
};

// An animated sheet image. Setting a sequence shows its first frame and stops; `play` runs it on
// the frame clock. Sprite events ("sprite") carry a phase: "began" when play starts a sequence,
// "next" on every frame change, "loop" at the end of a pass that is followed by another, "ended"
// after the last pass.
class Sprite : public DisplayObject, public FillColourTarget {
public:
    static std::shared_ptr<Sprite> create(ImageSheetPtr sheet,
                                          std::vector<SpriteSequence> sequences);

    void setSequence(const std::string& name);
    void play();
    void pause();
    // Shows a frame (1-based within the sequence) without changing whether it plays.
    void setFrame(std::size_t frame);

    bool isPlaying() const { return playing_; }
    const std::string& sequence() const;
    std::size_t frame() const { return frame_ + 1; }
    std::size_t numFrames() const;
    // The sheet frame index shown now.
    std::size_t sheetFrame() const;
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale > 0 ? scale : timeScale_; }
    const ImageSheetPtr& sheet() const { return sheet_; }

    double width() const override;
    double height() const override;
    Bounds localBounds() const override;
    void setFillColour(double r, double g, double b, double a) override {
        tint_ = Colour{r, g, b, a};
    }
    gv::Value get(std::string_view name) const override;

    // Advances the animation to the clock time; called once per frame by the stage.
    void update(double nowMs);

protected:
    Sprite() = default;
    // What create does, for sprites of subclasses; false without a sheet or a sequence.
    bool init(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;

private:
    const SpriteSequence* current() const;
    void send(const char* phase);

    ImageSheetPtr sheet_;
    std::vector<SpriteSequence> sequences_;
    std::size_t sequence_ = 0;
    std::size_t frame_ = 0;  // 0-based within the sequence
    bool playing_ = false;
    bool begun_ = false;  // "began" sent for this run of the sequence
    double elapsed_ = 0;  // ms of the current run, in sequence time
    std::optional<double> lastUpdate_;
    double timeScale_ = 1;
    int passesDone_ = 0;
    Colour tint_ = Colour{};
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
