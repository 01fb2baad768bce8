#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.hpp"
#include "platform/scene/Scene.hpp"

namespace platform {

class Runtime;

// How a scene is changed or an overlay shown: an effect ("fade": the old content fades out, then
// the new one in, half the time each; "crossFade": both at once; none: at once), its time in ms
// (the manager's default when absent) and parameters handed to the scene's events.
struct SceneOptions {
    std::string effect;
    std::optional<double> time;
    gv::TablePtr params;
    bool isModal = true;

    // {effect, time, params, isModal}
    static SceneOptions fromTable(const gv::TablePtr& options);
};

// The scene manager: scenes by dotted name, made by their modules through the runtime's module
// loader. One scene is current; one modal overlay at most is shown over it. Touches are blocked
// while a transition runs. With purging on scene change, the scene that was left loses its content
// (it is created anew on its next visit). A scene that cannot be loaded is reported, not shown.
class SceneManager {
public:
    static constexpr double kDefaultTime = 500;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Shows the scene. An overlay is hidden first and its parent told, before the current scene's
    // hide begins. Returns false when the scene could not be loaded.
    bool gotoScene(const std::string& name, const SceneOptions& options = {});
    // Shows a modal overlay over the current scene, replacing the one shown.
    bool showOverlay(const std::string& name, const SceneOptions& options = {});
    // Hides the overlay (its content is dropped, so each showing builds it anew).
    void hideOverlay(const SceneOptions& options = {});
    // Loads and creates a scene without showing it.
    bool loadScene(const std::string& name, const gv::TablePtr& params = nullptr);
    // Drops a scene's content (the "destroy" event); the module is kept.
    void purgeScene(const std::string& name);
    // Drops a scene's content and its module, so the next visit makes it anew.
    void removeScene(const std::string& name);
    // Removes every scene but the current one.
    void removeAll();

    std::string currentSceneName() const { return current_; }
    std::string previousSceneName() const { return previous_; }
    std::string overlayName() const { return overlay_; }
    ScenePtr scene(const std::string& name) const;

    void setPurgeOnSceneChange(bool on) { purgeOnSceneChange_ = on; }
    bool purgeOnSceneChange() const { return purgeOnSceneChange_; }
    void setDefaultTime(double ms) { defaultTime_ = ms; }
    double defaultTime() const { return defaultTime_; }
    bool isTransitioning() const { return !steps_.empty(); }
    // Completes a running transition at once.
    void finishTransition();

    // The group all scene views live in, at the bottom of the stage.
    const GroupPtr& layer() const { return layer_; }

private:
    struct Step {
        double duration = 0;
        std::function<void(double)> update;  // progress 0..1
        std::function<void()> done;
        std::optional<double> start;
    };

    ScenePtr obtain(const std::string& name, const std::string& operation);
    void create(const ScenePtr& scene, const gv::TablePtr& params);
    void purge(const ScenePtr& scene);
    void send(const ScenePtr& scene, const std::string& name, const std::string& phase,
              const gv::TablePtr& params = nullptr);
    void sendOverlayHide(const ScenePtr& overlay, const std::string& phase);
    void hideOverlayNow();
    void finishOverlay();
    void queue(double duration, std::function<void(double)> update, std::function<void()> done);
    void runSteps();
    // Runs the first step to its end and drops it.
    void completeFirstStep();
    double timeOf(const SceneOptions& options) const;
    std::string effectOf(const SceneOptions& options, const std::string& operation) const;
    void beginTransition();
    void endTransition();

    Runtime& runtime_;
    GroupPtr layer_;
    std::map<std::string, ScenePtr> scenes_;
    std::string current_;
    std::string previous_;
    std::string overlay_;
    DisplayObjectPtr blocker_;
    bool purgeOnSceneChange_ = false;
    double defaultTime_ = kDefaultTime;
    std::deque<Step> steps_;
    bool touchesBlocked_ = false;
    int frameStep_ = 0;
};

}  // namespace platform
