/*
 * Moves scenes and overlays in and out of one layer group and runs their fades as a queue of timed
 * steps. A change obtains its scene through the module loader, sends the "will" events, then
 * either completes at once or queues steps which a frame callback advances; the closure ending a
 * step sends the "did" events. Going to a scene and showing or hiding an overlay first complete a
 * pending transition, so its closing events come before the new change begins. Scene events are
 * delivered in the middle of these methods, and their handlers may call back into the manager.
 */
#include "platform/scene/SceneManager.hpp"

#include <algorithm>

#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {
constexpr const char* kModule = "SceneManager";
}  // namespace

// A null table gives the defaults. An absent time stays unset, so the manager's default applies
// later in timeOf, and an absent isModal leaves the overlay modal.
SceneOptions SceneOptions::fromTable(const gv::TablePtr& options) {
    SceneOptions out;
    if (!options) return out;
    out.effect = options->stringOr("effect", "");
    out.time = options->number("time");
    out.params = options->table("params");
    if (const auto modal = options->boolean("isModal")) out.isModal = *modal;
    return out;
}

// The callback captures this, so the destructor has to remove the frame step before the manager is
// gone.
SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime), layer_(Group::create()) {
    runtime_.service<Stage>().root()->insert(1, layer_);
    frameStep_ = runtime_.addFrameStep(FramePhase::Tweens, [this] { runSteps(); });
}

SceneManager::~SceneManager() {
    runtime_.removeFrameStep(frameStep_);
}

ScenePtr SceneManager::scene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second;
}

// Both failures are printed and return null before the map is touched, so scenes_ only gains
// modules that proved to be scenes. Each success stores the name again, which also covers a module
// that was unloaded and made anew.
ScenePtr SceneManager::obtain(const std::string& name, const std::string& operation) {
    ScenePtr made;
    try {
        made = runtime_.modules().require(name).toObject<Scene>();
    } catch (const std::exception& e) {
        print(gv::errorText(kModule, operation,
                            "scene \"" + name + "\" could not be loaded: " + e.what()));
        return nullptr;
    }
    if (!made) {
        print(gv::errorText(kModule, operation, "\"" + name + "\" is not a scene"));
        return nullptr;
    }
    made->name_ = name;
    scenes_[name] = made;
    return made;
}

// A null scene is accepted, so callers can pass the scene being left without checking whether
// there was one. Phase and params are left out of the event when not given.
void SceneManager::send(const ScenePtr& scene, const std::string& name, const std::string& phase,
                        const gv::TablePtr& params) {
    if (!scene) return;
    auto event = gv::makeEvent(name);
    if (!phase.empty()) event->set("phase", phase);
    if (params) event->set("params", params);
    scene->dispatchEvent(event);
}

// The view exists and is in the layer before "create" is sent, so handlers can fill it. It stays
// invisible until a transition or an immediate showing reveals it.
void SceneManager::create(const ScenePtr& scene, const gv::TablePtr& params) {
    scene->view_ = Group::create();
    scene->view_->setVisible(false);
    layer_->insert(scene->view_);
    send(scene, "create", "", params);
}

// Does nothing for a null scene or one without a view. "destroy" goes out while the content still
// exists; the view is checked again afterwards because a handler has run in between.
void SceneManager::purge(const ScenePtr& scene) {
    if (!scene || !scene->isCreated()) return;
    send(scene, "destroy", "");
    if (scene->view_) scene->view_->removeSelf();
    scene->view_.reset();
}

// A negative time counts as 0, which callers treat as a change without a transition.
double SceneManager::timeOf(const SceneOptions& options) const {
    return std::max(0.0, options.time.value_or(defaultTime_));
}

std::string SceneManager::effectOf(const SceneOptions& options,
                                   const std::string& operation) const {
    if (options.effect.empty() || options.effect == "fade" || options.effect == "crossFade") {
        return options.effect;
    }
    gv::warn(kModule, operation, "unknown effect \"" + options.effect + "\", shown at once");
    return "";
}

// The flag pairs each block with one unblock, however often either method is called.
void SceneManager::beginTransition() {
    if (touchesBlocked_) return;
    touchesBlocked_ = true;
    runtime_.service<Stage>().touches().block();
}

void SceneManager::queue(double duration, std::function<void(double)> update,
                         std::function<void()> done) {
    // The first step starts now; each later one where the one before it ends.
    std::optional<double> start;
    // With steps already waiting the start stays empty, and runSteps sets it when the step's turn
    // comes.
    if (steps_.empty()) start = runtime_.getTimer();
    steps_.push_back(Step{duration, std::move(update), std::move(done), start});
}

// Runs every frame. A step of 500 ms started at 1000 gets progress 0.5 at 1250; at 1510 it is
// completed, and the next step starts at 1510, not at 1500. The loop goes on to that step in the
// same frame with progress 0, so its first state is applied without a frame's gap. A duration of 0
// completes straight away.
void SceneManager::runSteps() {
    const double now = runtime_.getTimer();
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (!step.start) step.start = now;
        const double progress = step.duration > 0 ? (now - *step.start) / step.duration : 1;
        if (progress < 1) {
            if (step.update) step.update(std::clamp(progress, 0.0, 1.0));
            break;
        }
        completeFirstStep();
        // The next step starts where this one ended, in this frame.
        if (!steps_.empty() && !steps_.front().start) steps_.front().start = now;
    }
    // Also reached on frames with nothing queued, where the flag in endTransition makes it a
    // no-op.
    if (steps_.empty()) endTransition();
}

// The step is moved out and popped before its closures run, because done sends events whose
// handlers may queue steps or finish the transition, changing the deque. The update with 1 makes
// the final state exact even if no frame landed on it.
void SceneManager::completeFirstStep() {
    Step finished = std::move(steps_.front());
    steps_.pop_front();
    if (finished.update) finished.update(1);
    if (finished.done) finished.done();
}

void SceneManager::endTransition() {
    if (!touchesBlocked_) return;
    touchesBlocked_ = false;
    runtime_.service<Stage>().touches().unblock();
}

void SceneManager::finishTransition() {
    while (!steps_.empty()) completeFirstStep();
    endTransition();
}

// The running transition and the overlay are dealt with before loading, so they are gone even when
// the scene cannot be loaded and false is returned. Going to the current scene succeeds without
// any show or hide event.
bool SceneManager::gotoScene(const std::string& name, const SceneOptions& options) {
    finishTransition();
    hideOverlayNow();
    const ScenePtr next = obtain(name, "gotoScene");
    if (!next) return false;
    const ScenePtr prev = scene(current_);
    if (next == prev) return true;
    if (!next->isCreated()) create(next, options.params);
    next->view_->toFront();

    // The names change before the events, so a handler asking for the current scene already gets
    // the new one. The first scene shown leaves the previous name as it was.
    if (prev) previous_ = current_;
    current_ = name;
    send(prev, "hide", "will");
    send(next, "show", "will", options.params);

    // The closures may run frames later, when the caller's options no longer exist, so they hold
    // their own copy of the params pointer.
    const auto params = options.params;
    // The view is checked on each call: the scene being left is no longer current, so it can be
    // purged while its fade still runs.
    auto setAlpha = [](const ScenePtr& s, double alpha, bool visible) {
        if (s && s->view_) {
            s->view_->setAlpha(alpha);
            s->view_->setVisible(visible);
        }
    };
    // Alpha goes back to 1 after the fade took it to 0. Purging comes last, so the scene still has
    // its content when it hears "hide" with phase "did".
    auto hidden = [this, prev, setAlpha] {
        if (!prev) return;
        setAlpha(prev, 1, false);
        send(prev, "hide", "did");
        if (purgeOnSceneChange_) purge(prev);
    };
    auto shown = [this, next, params, setAlpha] {
        setAlpha(next, 1, true);
        send(next, "show", "did", params);
    };

    const double time = timeOf(options);
    const std::string effect = effectOf(options, "gotoScene");
    // Without a transition the order of events is the same, the old scene's "did" before the new
    // one's, but touches are not blocked.
    if (effect.empty() || time <= 0) {
        hidden();
        shown();
        return true;
    }
    beginTransition();
    if (effect == "fade") {
        // The new scene stays invisible during the first half. With a time of 500 the old one
        // fades for 250 ms, then the new one for 250; with no old scene only the second step is
        // queued.
        setAlpha(next, 0, false);
        if (prev)
            queue(
                time / 2, [prev, setAlpha](double p) { setAlpha(prev, 1 - p, true); }, hidden);
        queue(
            time / 2, [next, setAlpha](double p) { setAlpha(next, p, true); }, shown);
    } else {
        setAlpha(next, 0, true);
        queue(
            time,
            [prev, next, setAlpha](double p) {
                setAlpha(prev, 1 - p, true);
                setAlpha(next, p, true);
            },
            [hidden, shown] {
                hidden();
                shown();
            });
    }
    return true;
}

// Showing the overlay that is already up hides and purges it first, so it is created again with
// the new params.
bool SceneManager::showOverlay(const std::string& name, const SceneOptions& options) {
    finishTransition();
    hideOverlayNow();
    const ScenePtr overlay = obtain(name, "showOverlay");
    if (!overlay) return false;
    const ScenePtr parent = scene(current_);
    if (overlay == parent) {
        print(gv::errorText(kModule, "showOverlay", "\"" + name + "\" is the current scene"));
        return false;
    }
    if (!overlay->isCreated()) create(overlay, options.params);
    if (options.isModal) {
        // Below the overlay's view, over everything else: takes every touch.
        const auto& m = runtime_.service<Stage>().metrics();
        // The rectangle is placed by its centre: a screen origin of -40 and a width of 400 give x
        // = 160. It is invisible but hit-testable, and its listeners return true to claim the
        // touch.
        auto blocker = Rect::create(m.actualContentWidth, m.actualContentHeight);
        blocker->setPosition(m.screenOriginX + m.actualContentWidth / 2,
                             m.screenOriginY + m.actualContentHeight / 2);
        blocker->setVisible(false);
        blocker->setHitTestable(true);
        const auto swallow = gv::makeFunction([](const gv::Args&) { return gv::Value(true); });
        blocker->addEventListener("touch", swallow);
        blocker->addEventListener("tap", swallow);
        layer_->insert(blocker);
        blocker_ = blocker;
    }
    // Has to follow the blocker's insertion, or the blocker would lie above the overlay and take
    // its touches.
    overlay->view_->toFront();
    overlay_ = name;

    send(overlay, "show", "will", options.params);
    auto began = gv::makeEvent("overlayBegan");
    began->set("sceneName", name);
    if (options.params) began->set("params", options.params);
    if (parent) parent->dispatchEvent(began);

    const auto params = options.params;
    auto shown = [this, overlay, params] {
        if (overlay->view_) {
            overlay->view_->setAlpha(1);
            overlay->view_->setVisible(true);
        }
        send(overlay, "show", "did", params);
    };
    const double time = timeOf(options);
    if (effectOf(options, "showOverlay").empty() || time <= 0) {
        shown();
        return true;
    }
    beginTransition();
    overlay->view_->setAlpha(0);
    overlay->view_->setVisible(true);
    queue(
        time,
        [overlay](double p) {
            if (overlay->view_) overlay->view_->setAlpha(p);
        },
        shown);
    return true;
}

// Name and blocker are cleared before the events, so handlers find no overlay shown. The parent
// hears "overlayEnded" before the overlay's content is purged.
void SceneManager::finishOverlay() {
    const ScenePtr overlay = scene(overlay_);
    const ScenePtr parent = scene(current_);
    const std::string name = overlay_;
    overlay_.clear();
    if (blocker_) {
        blocker_->removeSelf();
        blocker_.reset();
    }
    if (overlay && overlay->view_) overlay->view_->setVisible(false);
    if (overlay) sendOverlayHide(overlay, "did");
    auto ended = gv::makeEvent("overlayEnded");
    ended->set("sceneName", name);
    if (parent) parent->dispatchEvent(ended);
    purge(overlay);
}

// An overlay's hide event names the scene it lay over.
void SceneManager::sendOverlayHide(const ScenePtr& overlay, const std::string& phase) {
    auto event = gv::makeEvent("hide");
    event->set("phase", phase);
    if (auto parent = scene(current_)) event->set("parent", gv::Value(parent));
    overlay->dispatchEvent(event);
}

void SceneManager::hideOverlayNow() {
    if (overlay_.empty()) return;
    if (const ScenePtr overlay = scene(overlay_)) sendOverlayHide(overlay, "will");
    finishOverlay();
}

// If the pending transition was this overlay's own fade-out, completing it already ran
// finishOverlay, and the empty name ends the call here.
void SceneManager::hideOverlay(const SceneOptions& options) {
    finishTransition();
    if (overlay_.empty()) return;
    const ScenePtr overlay = scene(overlay_);
    const double time = timeOf(options);
    if (effectOf(options, "hideOverlay").empty() || time <= 0 || !overlay || !overlay->view_) {
        hideOverlayNow();
        return;
    }
    sendOverlayHide(overlay, "will");
    beginTransition();
    queue(
        time,
        [overlay](double p) {
            if (overlay->view_) overlay->view_->setAlpha(1 - p);
        },
        [this] { finishOverlay(); });
}

// A scene that already has its content is left as it is, and the params then go unused.
bool SceneManager::loadScene(const std::string& name, const gv::TablePtr& params) {
    const ScenePtr loaded = obtain(name, "loadScene");
    if (!loaded) return false;
    if (!loaded->isCreated()) create(loaded, params);
    return true;
}

void SceneManager::purgeScene(const std::string& name) {
    if (name == current_ || name == overlay_) {
        gv::warn(kModule, "purgeScene", "\"" + name + "\" is shown and stays");
        return;
    }
    purge(scene(name));
}

// The local pointer keeps the scene alive while it is purged and leaves the map. An unknown name
// is ignored.
void SceneManager::removeScene(const std::string& name) {
    if (name == current_ || name == overlay_) {
        gv::warn(kModule, "removeScene", "\"" + name + "\" is shown and stays");
        return;
    }
    const ScenePtr removed = scene(name);
    if (!removed) return;
    purge(removed);
    scenes_.erase(name);
    runtime_.modules().unload(name);
}

// Names are collected first because removeScene erases from the map being walked. The overlay must
// be hidden before the loop, since removeScene refuses a scene that is shown.
void SceneManager::removeAll() {
    std::vector<std::string> names;
    for (const auto& [name, s] : scenes_) {
        if (name != current_) names.push_back(name);
    }
    if (!overlay_.empty() && overlay_ != current_) hideOverlayNow();
    for (const auto& name : names) removeScene(name);
}

}  // namespace platform
