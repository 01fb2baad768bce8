/*
 * Runs the library's start-up against loaders that log what is asked of them, and checks the order
 * of loading, the global names published and the two ways a failing module is handled. The fixture
 * sets the configuration globals and registers a loader per start-up step, and a test then
 * requires gvkit.GVLibrary, which runs the steps. Any change to the configuration or to a loader
 * has to come before that call. The results are read from the two logs and from the globals.
 */
#include "gvkit/GVLibrary.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVRequire.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVVersion.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

// Every step's module replaced by one that logs its load; the resolver and the two modules whose
// operations the loader calls stay real. Some modules load others, as their own modules do.
struct LibraryFixture : ::testing::Test {
    testing_support::TestApp app;
    // Names in the order their loaders began. A name is logged before its loader requires anything
    // else, so a module precedes the ones it pulls in.
    std::vector<std::string> loaded;
    // Calls of a module's register function. Each of the table modules offers one, so a call to
    // the wrong module would show up here.
    std::vector<std::string> calls;

    LibraryFixture() {
        // The settings and version modules used here are real, so their configuration must exist
        // before start-up. The 4 and the firstPlay flag set here are what the first test reads
        // back from the settings.
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}, {"debug", true}}));
        gv::setGlobal("configGVSettingsFile", Table::of({{"firstPlay", true}}));
        gv::setGlobal("configGVVersion", Table::of({{"version", 4}, {"fixtures", Table::make()}}));
        auto& modules = app.runtime().modules();
        // Taking the names from the library's own steps gives a newly added step a loader without
        // an edit here; the expected lists in the tests still need one.
        for (const auto& step : gv::GVLibrary::steps()) {
            const std::string name = std::string("gvkit.") + step.module;
            // The name is captured by value because it goes out of scope with each pass of the
            // loop, while the loader runs much later.
            modules.add(name, [this, name, &modules]() -> Value {
                loaded.push_back(name);
                if (name == "gvkit.GVRequire") return Value(gv::GVRequire::install(modules));
                if (name == "gvkit.GVSettingsFile") return Value(gv::GVSettingsFile::load());
                if (name == "gvkit.GVVersion") return Value(gv::GVVersion::load());
                // This makes a chain: GVMoreGames pulls in GVAds, which pulls in GVCredits. All
                // three are logged in that order during the one step.
                if (name == "gvkit.GVMoreGames") platform::require("gvkit.GVAds");
                if (name == "gvkit.GVAds") platform::require("gvkit.GVCredits");
                if (name == "gvkit.GVShop") {
                    platform::require("gvkit.GVProducts");
                    platform::require("gvkit.GVNotification");
                }
                auto module = Table::of({{"name", name}});
                module->set("register", gv::makeFunction([this, name](const gv::Args&) {
                                calls.push_back(name + ".register");
                                return Value();
                            }));
                return Value(module);
            });
        }
    }
    // Tells which module a published table belongs to; a table without a name gives an empty
    // string, which matches no expected module.
    static std::string globalName(const Value& v) { return v.asTable()->stringOr("name", ""); }
};

}  // namespace

TEST_F(LibraryFixture, TheStepsRunInOrderAndModulesLoadedAsDependenciesAreOnlyPublished) {
    platform::require("gvkit.GVLibrary");
    // Each name appears once. GVCredits, for instance, follows GVAds because it is loaded as a
    // dependency, and it is not loaded a second time for its own step.
    const std::vector<std::string> expected = {"gvkit.GVRequire",
                                               "gvkit.GVUtil",
                                               "gvkit.GVScreenDimensions",
                                               "gvkit.GVDevices",
                                               "gvkit.GVAnalytics",
                                               "gvkit.GVLoadingScreen",
                                               "gvkit.GVStyle",
                                               "gvkit.GVTimer",
                                               "gvkit.GVTransition",
                                               "gvkit.GVTransitionImproved",
                                               "gvkit.GVUI",
                                               "gvkit.GVSettingsFile",
                                               "gvkit.GVVersion",
                                               "gvkit.GVLogger",
                                               "gvkit.GVRating",
                                               "gvkit.GVMoreGames",
                                               "gvkit.GVAds",
                                               "gvkit.GVCredits",
                                               "gvkit.GVAudio",
                                               "gvkit.GVRegister",
                                               "gvkit.GVShop",
                                               "gvkit.GVProducts",
                                               "gvkit.GVNotification",
                                               "gvkit.GVStateMachine",
                                               "gvkit.GVCache",
                                               "gvkit.GVDebug",
                                               "gvkit.GVBackKeyListeners",
                                               "gvkit.GVPromo"};
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(calls, std::vector<std::string>{"gvkit.GVRegister.register"});
    // The data version is initialised at once, after the settings have their defaults.
    const auto settings = gv::global<gv::GVSettingsFile>("GVSettings");
    // Stops the test here if the settings were not published, since the next lines dereference the
    // pointer.
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->read("GVVersionNumber"), Value(4));
    EXPECT_EQ(settings->read("firstPlay"), Value(true));
    // The same settings object is reachable under two global names.
    EXPECT_EQ(gv::global<gv::GVSettingsFile>("GVSettingsFile"), settings);
}

TEST_F(LibraryFixture, EachModuleIsPublishedUnderItsGlobalName) {
    platform::require("gvkit.GVLibrary");
    // The global name matches the module's except for GVProducts, which is published as
    // GVProductManager. Modules first loaded as dependencies, such as GVNotification, must get
    // their global as well.
    const std::pair<const char*, const char*> published[] = {
        {"GVStyle", "gvkit.GVStyle"},
        {"GVTimer", "gvkit.GVTimer"},
        {"GVTransition", "gvkit.GVTransition"},
        {"GVTransitionImproved", "gvkit.GVTransitionImproved"},
        {"GVUI", "gvkit.GVUI"},
        {"GVLogger", "gvkit.GVLogger"},
        {"GVRating", "gvkit.GVRating"},
        {"GVMoreGames", "gvkit.GVMoreGames"},
        {"GVAds", "gvkit.GVAds"},
        {"GVAudio", "gvkit.GVAudio"},
        {"GVRegister", "gvkit.GVRegister"},
        {"GVShop", "gvkit.GVShop"},
        {"GVProductManager", "gvkit.GVProducts"},
        {"GVCredits", "gvkit.GVCredits"},
        {"GVStateMachine", "gvkit.GVStateMachine"},
        {"GVCache", "gvkit.GVCache"},
        {"GVDebug", "gvkit.GVDebug"},
        {"GVBackKeyListeners", "gvkit.GVBackKeyListeners"},
        {"GVPromo", "gvkit.GVPromo"},
        {"GVNotification", "gvkit.GVNotification"},
    };
    for (const auto& [global, module] : published) {
        EXPECT_EQ(globalName(gv::globals()->get(global)), module) << global;
    }
    // The steps do load these modules, but no global of that name may appear. GVProducts is listed
    // because its table goes by its other name.
    for (const char* none : {"GVUtil", "GVScreenDimensions", "GVDevices", "GVLoadingScreen",
                             "GVVersion", "GVProducts", "GVRequire"}) {
        EXPECT_TRUE(gv::globals()->get(none).isNil()) << none;
    }
}

TEST_F(LibraryFixture, AModuleThatFailsIsReportedPublishedAbsentAndStartUpGoesOn) {
    // Registering the name again replaces the fixture's loader, so it must be done before the
    // library is required. This loader does not write to the log.
    app.runtime().modules().add("gvkit.GVRating", []() -> Value {
        gv::checkMessage(false, "ERROR : configGVRating - configGVRating not found!");
        return {};
    });
    platform::require("gvkit.GVLibrary");
    EXPECT_TRUE(app.printedLine("ERROR : configGVRating - configGVRating not found!"));
    EXPECT_TRUE(gv::globals()->get("GVRating").isNil());
    // GVPromo is the last step, so finding it at the end of the log shows that start-up carried on
    // past the failure.
    EXPECT_EQ(loaded.back(), "gvkit.GVPromo");
}

TEST_F(LibraryFixture, TheDataVersionsAssertionStopsStartUp) {
    // Clears the version configuration set by the fixture. Unlike the failing GVRating load in the
    // previous test, this error must reach the caller of require.
    gv::setGlobal("configGVVersion", Value());
    try {
        platform::require("gvkit.GVLibrary");
        // Reached only if start-up returns normally; without it a missing exception would let the
        // test go on to the later check.
        ADD_FAILURE();
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVVersion : init - configGVVersion not found!");
    }
    // The loader logs its name before it loads the real module, so GVVersion being last means no
    // later step began.
    EXPECT_EQ(loaded.back(), "gvkit.GVVersion");
}
