/*
 * Plays named frame sequences from an image sheet. Each clock step adds scaled milliseconds to the
 * elapsed time, whole passes are taken off it, and the frame shown is derived from the rest.
 * Starting playback registers the sprite with the stage, which then updates it once per step until
 * it stops. Events go out in the middle of this work and their listeners may pause, restart or
 * switch sequences, so state is settled before sending and checked again where work goes on.
 */
#include "platform/display/Sprite.hpp"

#include <cmath>

#include "platform/core/EventListener.hpp"
#include "platform/display/DrawContext.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

std::optional<SpriteSequence> SpriteSequence::fromTable(const gv::TablePtr& table,
                                                        std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SpriteSequence> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!table) return fail("a sequence must be a record");
    SpriteSequence sequence;
    sequence.name = table->stringOr("name", "");
    // A frames list wins over start and count. An entry that is below 1 or not a number rejects
    // the whole sequence; fractions are cut off.
    if (const auto frames = table->table("frames")) {
        for (std::size_t i = 1; i <= frames->length(); ++i) {
            const auto f = frames->at(i).toNumber();
            if (!f || *f < 1) return fail("frame " + std::to_string(i) + " is not an index");
            sequence.frames.push_back(static_cast<std::size_t>(*f));
        }
    } else {
        const double start = table->numberOr("start", 1);
        const double count = table->numberOr("count", 1);
        if (start < 1 || count < 1) return fail("start and count must be at least 1");
        // Start 3 with count 4 gives 3, 4, 5, 6; a count of 2.5 gives two frames.
        for (double i = 0; i < std::floor(count); ++i) {
            sequence.frames.push_back(static_cast<std::size_t>(start + i));
        }
    }
    if (sequence.frames.empty()) return fail("the sequence has no frames");
    sequence.time = table->numberOr("time", 0);
    sequence.loopCount = static_cast<int>(table->numberOr("loopCount", 0));
    sequence.bounce = table->stringOr("loopDirection", "forward") == "bounce";
    return sequence;
}

std::shared_ptr<Sprite> Sprite::create(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences) {
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    if (!sprite->init(std::move(sheet), std::move(sequences))) return nullptr;
    return sprite;
}

bool Sprite::init(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences) {
    if (!sheet || sequences.empty()) return false;
    sheet_ = std::move(sheet);
    for (auto& s : sequences) {
        // Frames 1 2 3 4 become 1 2 3 4 3 2, and repeating leads back to 1; two frames already
        // alternate. Stopping at index 1 also keeps the unsigned counter from wrapping below zero.
        if (s.bounce && s.frames.size() > 2) {
            // One pass runs there and back; the turning frames are not shown twice.
            for (std::size_t i = s.frames.size() - 2; i >= 1; --i) s.frames.push_back(s.frames[i]);
        }
    }
    sequences_ = std::move(sequences);
    return true;
}

const SpriteSequence* Sprite::current() const {
    return sequence_ < sequences_.size() ? &sequences_[sequence_] : nullptr;
}

const std::string& Sprite::sequence() const {
    static const std::string none;
    const auto* s = current();
    return s ? s->name : none;
}

std::size_t Sprite::numFrames() const {
    const auto* s = current();
    return s ? s->frames.size() : 0;
}

std::size_t Sprite::sheetFrame() const {
    const auto* s = current();
    return s && frame_ < s->frames.size() ? s->frames[frame_] : 1;
}

void Sprite::setSequence(const std::string& name) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        // The first match wins; an unknown name leaves everything, playback included, as it was.
        if (sequences_[i].name != name) continue;
        sequence_ = i;
        frame_ = 0;
        elapsed_ = 0;
        passesDone_ = 0;
        playing_ = false;
        begun_ = false;
        return;
    }
}

// Resuming after a pause keeps the elapsed time and sends no second "began".
void Sprite::play() {
    if (playing_) return;
    const auto* s = current();
    if (!s) return;
    if (s->loopCount > 0 && passesDone_ >= s->loopCount) {
        // Played out: start the sequence again.
        frame_ = 0;
        elapsed_ = 0;
        passesDone_ = 0;
        begun_ = false;
    }
    playing_ = true;
    // Restarts the time measurement, so that time spent paused is not added by the next update.
    lastUpdate_.reset();
    if (auto* runtime = Runtime::currentOrNull()) {
        lastUpdate_ = runtime->getTimer();
        runtime->service<Stage>().animate(std::static_pointer_cast<Sprite>(sharedFromThis()));
    }
    if (!begun_) {
        // Set before sending, so a listener that pauses and plays again does not cause another
        // "began".
        begun_ = true;
        send("began");
    }
}

void Sprite::pause() {
    playing_ = false;
}

void Sprite::setFrame(std::size_t frame) {
    const auto* s = current();
    if (!s || frame < 1 || frame > s->frames.size()) return;
    frame_ = frame - 1;
    const double frameMs =
        s->time > 0 ? s->time / static_cast<double>(s->frames.size()) : Runtime::kFrameMs;
    // Moves the time along with the frame, or the next update would jump back: with 8 frames in
    // 800 ms, frame 3 sets 200 ms. Finished passes still count.
    elapsed_ = static_cast<double>(frame_) * frameMs;
}

void Sprite::send(const char* phase) {
    auto event = gv::makeEvent("sprite");
    event->set("phase", phase);
    dispatchEvent(event);
}

void Sprite::update(double nowMs) {
    if (!playing_ || isRemoved()) return;
    const auto* s = current();
    if (!s) return;
    // At time scale 2 a step of 16 ms counts as 32; without an earlier reference time the step
    // counts as 0.
    const double dt = lastUpdate_ ? (nowMs - *lastUpdate_) * timeScale_ : 0;
    lastUpdate_ = nowMs;
    const double frameMs =
        s->time > 0 ? s->time / static_cast<double>(s->frames.size()) : Runtime::kFrameMs;
    const double passMs = frameMs * static_cast<double>(s->frames.size());
    // With passes of 400 ms, 350 plus a step of 100 makes 450: one pass ends and 50 carries over.
    // A long step can finish several passes.
    elapsed_ += dt;
    // A small tolerance: frame times on the 60 Hz clock do not add up exactly.
    while (elapsed_ + 1e-6 >= passMs) {
        ++passesDone_;
        if (s->loopCount > 0 && passesDone_ >= s->loopCount) {
            // Rests on the last list entry, which for a bouncing sequence is the second frame: 2
            // in 1 2 3 4 3 2.
            frame_ = s->frames.size() - 1;
            // Stopped before the event, so a listener may call play to start over; the return then
            // leaves that new run untouched.
            playing_ = false;
            send("ended");
            return;
        }
        // The tolerance can end a pass a hair early, which would leave a negative rest.
        elapsed_ = std::max(0.0, elapsed_ - passMs);
        frame_ = 0;
        send("loop");
        // A listener may have paused or switched the sequence, which makes the lengths computed
        // above stale.
        if (!playing_ || current() != s) return;
    }
    const auto frame = static_cast<std::size_t>(std::floor((elapsed_ + 1e-6) / frameMs));
    // A step across several frames sends a single "next", for the one it lands on.
    if (frame != frame_ && frame < s->frames.size()) {
        frame_ = frame;
        send("next");
    }
}

// Follows the frame shown, so the size may change during playback; a frame the sheet does not find
// measures 0.
double Sprite::width() const {
    const SheetFrame* f = sheet_->frame(sheetFrame());
    return f ? f->fullWidth() : 0;
}

double Sprite::height() const {
    const SheetFrame* f = sheet_->frame(sheetFrame());
    return f ? f->fullHeight() : 0;
}

Bounds Sprite::localBounds() const {
    return Bounds::centred(width(), height());
}

gv::Value Sprite::get(std::string_view name) const {
    if (name == "isPlaying") return playing_;
    if (name == "frame") return frame();
    if (name == "numFrames") return numFrames();
    if (name == "sequence") return sequence();
    if (name == "timeScale") return timeScale_;
    return DisplayObject::get(name);
}

void Sprite::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    const std::size_t index = sheetFrame();
    context.drawBitmap(toPixels, sheet_->picture(), sheet_->placement(index, width(), height()),
                       sheet_->region(index), tint_, alpha);
}

}  // namespace platform
