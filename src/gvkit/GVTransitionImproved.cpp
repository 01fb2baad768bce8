/*
 * Runs its own tweens from a step called at each frame entry. Both to and from register a tween
 * together with its start frame and time, and onFrame advances those that began in an earlier
 * frame. Cancelled tweens may stay in registry_ for a while, so pauseAll, resumeAll and tweens
 * filter by isRegistered. They are counted in unregister and swept in batches; during a frame the
 * sweep waits until the loop has ended.
 */
#include "gvkit/GVTransitionImproved.hpp"

#include <algorithm>

#include "gvkit/TransitionControls.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// Applies a value to the object the way a tween writes it: x and y by moving, rotation by
// rotating, velocities through the setter, the rest assigned or (with delta) added.
void place(platform::Animatable& object, TweenProperty property, double value, bool add) {
    const auto name = tweenPropertyName(property);
    const double current = object.animatableProperty(name).value_or(0);
    auto* movable = dynamic_cast<platform::Translatable*>(&object);
    // Moving and rotating take differences: from x 30 a value of 100 moves by 70, but with add it
    // moves by 100.
    const double difference = add ? value : value - current;
    if (movable && property == TweenProperty::x) {
        movable->translate(difference, 0);
    } else if (movable && property == TweenProperty::y) {
        movable->translate(0, difference);
    } else if (movable && property == TweenProperty::rotation) {
        movable->rotate(difference);
    } else {
        object.setAnimatableProperty(name, add ? current + value : value);
    }
}

}  // namespace

GVTransitionImproved::GVTransitionImproved() : runtime_(&platform::Runtime::current()) {
    // The step captures a bare this, so the destructor must remove it while the same runtime is
    // current.
    frameStep_ = runtime_->addFrameStep(platform::FramePhase::EnterFrame, [this] { onFrame(); });
}

GVTransitionImproved::~GVTransitionImproved() {
    if (platform::Runtime::currentOrNull() == runtime_) runtime_->removeFrameStep(frameStep_);
}

void GVTransitionImproved::cancel(const TweenPtr& tween) {
    if (tween) tween->cancel();
}

void GVTransitionImproved::pause(const TweenPtr& tween) {
    if (tween) tween->pause();
}

void GVTransitionImproved::resume(const TweenPtr& tween) {
    if (tween) tween->resume();
}

TweenPtr GVTransitionImproved::to(const std::shared_ptr<platform::Animatable>& object,
                                  const TweenParams& params) {
    auto tween = std::make_shared<Tween>(
        Tween::Private{}, std::static_pointer_cast<GVTransitionImproved>(shared_from_this()),
        object, params, runtime_->frameNumber());
    tween->prevTime_ = runtime_->getTimer();
    registry_.push_back(tween);
    return tween;
}

TweenPtr GVTransitionImproved::from(const std::shared_ptr<platform::Animatable>& object,
                                    TweenParams& params) {
    // With x at 30 and a value of 100, the object jumps to 100 and the caller's params then hold
    // 30, so to() brings it back. With delta and a value of 20 it jumps to 50 and params hold -20.
    // Properties the object lacks keep their given value.
    for (std::size_t i = 0; object && i < kTweenPropertyCount; ++i) {
        const auto property = static_cast<TweenProperty>(i);
        auto& value = params[property];
        if (!value) continue;
        const auto current = object->animatableProperty(tweenPropertyName(property));
        if (!current) continue;
        place(*object, property, *value, params.delta);
        value = params.delta ? -*value : *current;
    }
    return to(object, params);
}

void GVTransitionImproved::cancelAll() {
    const auto tweens = registry_;  // cancelling may sweep the registry
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) (*it)->cancel();
}

void GVTransitionImproved::pauseAll() {
    // Walks registry_ without a copy, so pause() must not add or remove entries.
    for (const auto& tween : registry_) {
        if (tween->isRegistered()) tween->pause();
    }
}

void GVTransitionImproved::resumeAll() {
    for (const auto& tween : registry_) {
        if (tween->isRegistered()) tween->resume();
    }
}

void GVTransitionImproved::addImprovedTransitionControlsToTable(const TablePtr& object) {
    if (object) TransitionControls::installOn(object, std::make_shared<TransitionControls>());
}

std::vector<TweenPtr> GVTransitionImproved::tweens() const {
    std::vector<TweenPtr> out;
    for (const auto& tween : registry_) {
        if (tween->isRegistered()) out.push_back(tween);
    }
    return out;
}

void GVTransitionImproved::unregister(Tween&) {
    ++cancelledInRegistry_;
    // Sweeps when more than half the entries are cancelled: of 10, the fifth leaves the list alone
    // and the sixth shrinks it to 4. The tween must already be marked unregistered, as the sweep
    // goes by that mark and then resets the count.
    if (!inFrame_ && cancelledInRegistry_ * 2 > registry_.size()) {
        std::erase_if(registry_, [](const TweenPtr& t) { return !t->isRegistered(); });
        cancelledInRegistry_ = 0;
    }
}

void GVTransitionImproved::onFrame() {
    const double time = runtime_->getTimer();
    const auto frame = runtime_->frameNumber();
    struct Frame {
        GVTransitionImproved& engine;
        explicit Frame(GVTransitionImproved& e) : engine(e) { engine.inFrame_ = true; }
        // As a destructor this also runs when a listener throws, so inFrame_ cannot stay set and
        // block later sweeps.
        ~Frame() {
            engine.inFrame_ = false;
            if (engine.cancelledInRegistry_ == 0) return;
            std::erase_if(engine.registry_, [](const TweenPtr& t) { return !t->isRegistered(); });
            engine.cancelledInRegistry_ = 0;
        }
    } running(*this);
    // Entries stay in place while the frame runs (cancelled ones are swept afterwards), so each
    // tween stays alive through its own listeners; tweens started meanwhile are appended.
    for (std::size_t i = 0, n = registry_.size(); i < n; ++i) {
        // Indexing survives a reallocation of registry_ when a listener starts a tween, and the
        // tween itself does not move.
        Tween& tween = *registry_[i];
        if (tween.registered_ && tween.startFrame_ < frame) tween.onFrame(time);
    }
}

}  // namespace gv
