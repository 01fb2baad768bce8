/*
 * Slides a bar's fill to a percentage and runs requests one at a time. setPercentComplete starts a
 * tween and marks the bar busy; while it is busy, new fills and level-ups are wrapped as actions
 * and queued. When the tween ends, completeFill frees the bar and runs either the fill's own
 * callback or the oldest queued action, which enters the same methods again. levelUp is built from
 * two such fills, one to 100 and one to 0, with the caption changed between them.
 */
#include "gvkit/LevelBar.hpp"

#include "gvkit/GVAudio.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

std::shared_ptr<LevelBar> LevelBar::create(Parts parts,
                                           std::shared_ptr<GVTransitionImproved> engine,
                                           std::shared_ptr<GVTimer> timers) {
    auto bar = std::shared_ptr<LevelBar>(new LevelBar());
    bar->parts_ = std::move(parts);
    bar->engine_ = std::move(engine);
    // The bar gets timer controls of its own over the shared timers.
    bar->timers_ = std::make_shared<TimerControls>(std::move(timers));
    // From bottom to top: the caption, the frame, the masked fill.
    for (const auto& piece :
         {bar->parts_.caption, bar->parts_.background,
          std::static_pointer_cast<platform::DisplayObject>(bar->parts_.fillGroup)}) {
        // Missing pieces are passed over, so a bar can be made without a caption or frame.
        if (piece) bar->insert(piece);
    }
    if (bar->parts_.fill) {
        bar->parts_.fill->set("minX", bar->parts_.minX);
        bar->parts_.fill->set("maxX", bar->parts_.maxX);
    }
    return bar;
}

std::shared_ptr<GVAudio> LevelBar::audio() const {
    // Looked up at each use and not stored; callers check for null and then go on without sound.
    return global<GVAudio>("GVAudio");
}

std::string LevelBar::levelString(double level) const {
    return parts_.levelFormat.apply(level);
}

void LevelBar::setLevelString(double level) {
    // The caption keeps its centre-right anchor through the change of size.
    if (parts_.caption) parts_.caption->set("text", Value(levelString(level)));
}

void LevelBar::setPercentComplete(double percent, Action callback) {
    FillRequest request;
    request.percent = percent;
    request.callback = std::move(callback);
    setPercentComplete(request);
}

void LevelBar::setPercentComplete(const FillRequest& request) {
    std::weak_ptr<LevelBar> weak = std::static_pointer_cast<LevelBar>(sharedFromThis());
    if (isBusy_) {
        // The waiting action holds the bar weakly, because the bar owns the queue and a strong
        // pointer would make it own itself.
        addCallbackToActionBuffer([weak, request] {
            if (auto self = weak.lock()) self->setPercentComplete(request);
        });
        return;
    }
    isBusy_ = true;
    // With minX -200 and maxX 0, 25 percent gives -200 + 0.25 * 200 = -150.
    const double target = parts_.minX + request.percent / 100 * (parts_.maxX - parts_.minX);
    transitions_->cancelAllTransitions();
    timers_->stopAllTimers();
    // The first fill has no earlier percentage, so it starts from its own target and its time is
    // 0. Later, going from 20 to 70 takes 12 * 50 = 600 ms.
    const double start = currentPercent_.value_or(request.percent);

    TweenParams params;
    params.x = target;
    params.time = kMsPerPercent * (request.percent - start);
    params.onComplete = [weak, request] {
        if (auto self = weak.lock()) self->completeFill(request);
    };
    if (parts_.fill)
        transitions_->startTransition(kFillTransition, engine_->to(parts_.fill, params));

    if (request.sound) {
        // The title is recorded even when no audio is present; pause, resume and stopAllSounds
        // work from this list.
        sounds_.push_back(*request.sound);
        if (const auto sound = audio())
            sound->playSound(Value(*request.sound), request.soundVolume);
    }
    // Recorded at the start of the fill, so it names the target and not the place the fill has
    // reached.
    currentPercent_ = request.percent;
}

void LevelBar::completeFill(const FillRequest& request) {
    // Cleared first, so that a fill started by the callback or the queued action runs at once and
    // does not join the queue.
    isBusy_ = false;
    // A fill with its own callback does not advance the queue. Waiting requests go on once a later
    // fill without a callback completes, such as the emptying fill of a level-up.
    if (request.callback) {
        request.callback();
    } else if (const auto next = getCallbackFromActionBuffer()) {
        next();
    }
    if (request.sound) {
        if (const auto sound = audio()) sound->stopSound(Value(*request.sound));
    }
}

void LevelBar::levelUp(double level, Action callback) {
    LevelUpRequest request;
    request.level = level;
    request.callback = std::move(callback);
    levelUp(request);
}

void LevelBar::levelUp(const LevelUpRequest& request) {
    std::weak_ptr<LevelBar> weak = std::static_pointer_cast<LevelBar>(sharedFromThis());
    if (isBusy_) {
        addCallbackToActionBuffer([weak, request] {
            if (auto self = weak.lock()) self->levelUp(request);
        });
        return;
    }
    FillRequest full;
    full.percent = 100;
    full.sound = request.barSound;
    full.soundVolume = request.barSoundVolume;
    // When the bar is full: the sound, the new caption, then the bar starts again from empty.
    full.callback = [weak, request] {
        const auto self = weak.lock();
        if (!self) return;
        if (request.sound) {
            if (const auto sound = self->audio()) {
                sound->playSound(Value(*request.sound), request.soundVolume);
            }
        }
        self->setLevelString(request.level);
        // This fill has no callback, so its completion takes up the queue again. The bar is
        // already busy with it when the caller's callback runs, and a fill requested there waits
        // its turn.
        self->setPercentComplete(0);
        if (request.callback) request.callback();
    };
    setPercentComplete(full);
}

void LevelBar::addCallbackToActionBuffer(Action action) {
    actionBuffer_.push_back(std::move(action));
}

LevelBar::Action LevelBar::getCallbackFromActionBuffer() {
    // The empty function tests as false, which is how completeFill knows that nothing waits.
    if (actionBuffer_.empty()) return {};
    Action oldest = std::move(actionBuffer_.front());
    actionBuffer_.pop_front();
    return oldest;
}

void LevelBar::pause() {
    // isBusy_ is left as it is, so requests made during a paused fill are queued.
    timers_->pauseAllTimers();
    transitions_->pauseAllTransitions();
    if (const auto sound = audio()) {
        for (const auto& title : sounds_) sound->pauseSound(Value(title));
    }
}

void LevelBar::resume() {
    timers_->resumeAllTimers();
    transitions_->resumeAllTransitions();
    if (const auto sound = audio()) {
        for (const auto& title : sounds_) sound->resumeSound(Value(title));
    }
}

void LevelBar::stop() {
    timers_->stopAllTimers();
    transitions_->cancelAllTransitions();
    stopAllSounds();
    actionBuffer_.clear();
    // A cancelled tween does not reach completeFill, so the flag is cleared by hand; otherwise
    // later requests would wait in the queue for a completion that never comes.
    isBusy_ = false;
}

void LevelBar::stopAllSounds() {
    if (const auto sound = audio()) {
        // The list keeps repeats, so a title played by two fills is stopped twice.
        for (const auto& title : sounds_) sound->stopSound(Value(title));
    }
}

}  // namespace gv
