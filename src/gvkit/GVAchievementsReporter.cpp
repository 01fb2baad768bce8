/*
 * Bridges the engine-wide achievements event to the outside services. `load` makes the module and
 * `init` hands the dispatcher one stored procedure, which leads to `report` while the module
 * lives; `shutdown` takes that same procedure out again. The services are looked up during a
 * report and not kept, so one published after `init` is still found.
 */
#include "gvkit/GVAchievementsReporter.hpp"

#include "gvkit/GVAchievementsManager.hpp"
#include "gvkit/GVFB.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// The published service, or the library's module of that name when the game published none.
template <class T>
std::shared_ptr<T> service(const char* name) {
    if (auto published = global<T>(name)) return published;
    return requireLibraryModule(name).toObject<T>();
}

}  // namespace

std::shared_ptr<GVAchievementsReporter> GVAchievementsReporter::load() {
    auto module = std::make_shared<GVAchievementsReporter>();
    module->init();
    return module;
}

void GVAchievementsReporter::init() {
    // Made once and kept, because `shutdown` must pass the same object that was added; an `init`
    // after `shutdown` adds it again.
    if (!listener_) {
        // The weak pointer keeps the listener from owning the module: once the module is gone, the
        // procedure does nothing. `shared_from_this` needs a shared owner, hence `init` runs after
        // construction.
        listener_ = makeProcedure([weak = std::weak_ptr<GVAchievementsReporter>(
                                       std::static_pointer_cast<GVAchievementsReporter>(
                                           shared_from_this()))](const Args& args) {
            if (auto self = weak.lock()) self->report(arg(args, 0).toTable());
        });
    }
    platform::Runtime::current().events().addEventListener(GVAchievementsManager::kEventName,
                                                           listener_);
}

void GVAchievementsReporter::shutdown() {
    if (!listener_) return;
    platform::Runtime::current().events().removeEventListener(GVAchievementsManager::kEventName,
                                                              listener_);
}

void GVAchievementsReporter::report(const TablePtr& event) {
    if (!event || event->get("phase") != Value("completed")) return;
    const auto achievements = event->table("achievements");
    if (!achievements) return;
    const bool showBanner = event->truthy("showBanner");
    for (std::size_t i = 1; i <= achievements->length(); ++i) {
        const auto achievement = achievements->table(i);
        if (!achievement) continue;
        const Value networkId = achievement->get("achievementID");
        if (!networkId.isNil()) {
            if (auto network = service<GVGameNetwork>("GVGameNetwork")) {
                network->unlockAchievement(networkId, {}, showBanner);
            }
        }
        // Independent of the network id above: an achievement may carry both, one or neither.
        if (const auto url = achievement->string("facebookURL")) {
            auto social = service<GVFB>("GVFB");
            if (social && social->didLogin()) social->completeAchievement(*url);
        }
    }
}

}  // namespace gv
