#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/ListenerRegistry.hpp"

namespace platform {

// A scene of the scene manager: a module's object whose content lives in its view while it is
// created. It hears the events "create" {params}, "show" {phase = "will" | "did", params}, "hide"
// {phase = "will" | "did"}, "destroy", "overlayBegan" and "overlayEnded" {sceneName, params}: first
// through `sceneEvent` (scenes written as C++ classes), then through its listeners.
class Scene : public gv::Object {
public:
    Scene() = default;

    // The scene's content group; empty while the scene is not created.
    const GroupPtr& view() const { return view_; }
    bool isCreated() const { return view_ != nullptr; }
    // The dotted name the scene was loaded by.
    const std::string& name() const { return name_; }

    bool addEventListener(const std::string& name, const gv::Value& listener) {
        return listeners_.add(name, listener);
    }
    void removeEventListener(const std::string& name, const gv::Value& listener) {
        listeners_.remove(name, listener);
    }
    std::vector<gv::Value> functionListeners(const std::string& name) const {
        return listeners_.functionListeners(name);
    }
    std::vector<gv::Value> objectListeners(const std::string& name) const {
        return listeners_.objectListeners(name);
    }
    void dispatchEvent(const gv::TablePtr& event);

protected:
    virtual void sceneEvent(const gv::TablePtr& event) { (void)event; }

private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
    ListenerRegistry listeners_;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace platform
