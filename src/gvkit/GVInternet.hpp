#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace gv {

// Probes connectivity once, with one HTTP GET of a public page (the setting "connectivityProbe"),
// and runs one of two functions by the answer: the global `internet` is absent until the probe
// answers, then true or false. Calls made while the probe is pending wait and run, newest first,
// when it answers. Also published: the global function `executeIfInternet` (ifYes, ifNo).
//
// It also stands in front of the platform's web popup (`showWebPopup` and `cancelWebPopup` of the
// global table `native`, kept in GV.old under those names): while the global flag `simulator` is
// set, a grey rectangle stands where the popup would be.
class GVInternet : public Module {
public:
    using Action = std::function<void()>;
    static constexpr platform::SettingDefinition kProbeSetting{
        "connectivityProbe", "https://connectivity.zorvane.invalid/"};

    // Makes the module, publishes `executeIfInternet` and starts the probe.
    static std::shared_ptr<GVInternet> load();

    // Runs ifYes and answers true with internet, runs ifNo and answers false without; while the
    // probe is pending, queues the pair and answers nothing.
    std::optional<bool> executeIfInternet(Action ifYes, Action ifNo);

    // The web popup: the six arguments go to the platform's popup, or a placeholder rectangle
    // shows while `simulator` is set.
    void showWebPopup(const Args& args);
    void cancelWebPopup();
    const platform::DisplayObjectPtr& placeholder() const { return placeholder_; }

private:
    void installWebPopup();
    void probe();
    void answered(bool online);

    std::vector<std::pair<Action, Action>> waiting_;
    platform::DisplayObjectPtr placeholder_;
};

}  // namespace gv
