/*
 * Starts the library by requiring its modules one after another in a fixed order. Each row of the
 * table names a module, the global it is published under, if any, and an action to run on it
 * afterwards. The order matters: the first module changes how all later ones are found, and a
 * module can rely only on globals set by rows above its own.
 */
#include "gvkit/GVLibrary.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVRegister.hpp"
#include "gvkit/GVVersion.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// A module of another type is passed over, so a replacement without init() does not stop the
// start.
void initVersion(const Value& module) {
    if (auto version = module.toObject<GVVersion>()) version->init();
}

// The install ping of the store build, sent at every start until one has succeeded.
void registerInstall(const Value& module) {
    // The module comes in two forms: a GVRegister object, or a plain table with a function under
    // "register". The object is tried first, and a module that is neither is left alone.
    if (const auto ping = module.toObject<GVRegister>()) {
        ping->registerInstall();
        return;
    }
    if (const auto table = module.toTable(); table && table->get("register").isFunction()) {
        table->get("register").call();
    }
}

// clang-format off
constexpr GVLibrary::Step kSteps[] = {
    // step  module                   global                   then
    /*  1 */ {"GVRequire",            nullptr,                 nullptr},
    /*  2 */ {"GVUtil",               nullptr,                 nullptr},
    /*  3 */ {"GVScreenDimensions",   nullptr,                 nullptr},
    /*  4 */ {"GVDevices",            nullptr,                 nullptr},
    /*  5 */ {"GVAnalytics",          nullptr,                 nullptr},
    /*  6 */ {"GVLoadingScreen",      nullptr,                 nullptr},
    /*  7 */ {"GVStyle",              "GVStyle",               nullptr},
    /*  8 */ {"GVTimer",              "GVTimer",               nullptr},
    /*  9 */ {"GVTransition",         "GVTransition",          nullptr},
    /* 10 */ {"GVTransitionImproved", "GVTransitionImproved",  nullptr},
    /* 11 */ {"GVUI",                 "GVUI",                  nullptr},
    /* 12 */ {"GVSettingsFile",       "GVSettings",            nullptr},
    /* 13 */ {"GVVersion",            nullptr,                 initVersion},
    /* 14 */ {"GVLogger",             "GVLogger",              nullptr},
    /* 15 */ {"GVRating",             "GVRating",              nullptr},
    /* 16 */ {"GVMoreGames",          "GVMoreGames",           nullptr},
    /* 17 */ {"GVAds",                "GVAds",                 nullptr},
    /* 18 */ {"GVAudio",              "GVAudio",               nullptr},
    /* 19 */ {"GVRegister",           "GVRegister",            registerInstall},
    /* 20 */ {"GVShop",               "GVShop",                nullptr},
    /* 21 */ {"GVProducts",           "GVProductManager",      nullptr},
    /* 22 */ {"GVCredits",            "GVCredits",             nullptr},
    /* 23 */ {"GVStateMachine",       "GVStateMachine",        nullptr},
    /* 24 */ {"GVCache",              "GVCache",               nullptr},
    /* 25 */ {"GVDebug",              "GVDebug",               nullptr},
    /* 26 */ {"GVBackKeyListeners",   "GVBackKeyListeners",    nullptr},
    /* 27 */ {"GVPromo",              "GVPromo",               nullptr},
    /* 28 */ {"GVNotification",       "GVNotification",        nullptr},
};
// clang-format on

}  // namespace

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const GVLibrary::Step> GVLibrary::steps() {
    return kSteps;
}

std::shared_ptr<GVLibrary> GVLibrary::load() {
    auto& modules = platform::Runtime::current().modules();
    for (const auto& step : kSteps) {
        // Before step 1 this is the platform's loader; from then on the resolver.
        const Value module = modules.require(libraryModulePath(step.module));
        // The global is set before the step's action, so code run by that action can already find
        // the module there. The two names may differ: GVSettingsFile is published as GVSettings
        // and GVProducts as GVProductManager.
        if (step.global) setGlobal(step.global, module);
        // A module that loads as nil skips its action, and the loop goes on with the next step.
        if (step.then && !module.isNil()) step.then(module);
    }
    // The returned object is given none of the modules; they are reached through their globals or
    // by requiring them.
    return std::make_shared<GVLibrary>();
}

}  // namespace gv
