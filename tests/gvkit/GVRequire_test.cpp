/*
 * Tests the module resolver GVRequire and the pattern-based stringSplit that is published with it.
 * The Resolver fixture puts a recorder in front of the platform's loader and then loads GVRequire,
 * which places itself before the recorder. A request made through platform::require therefore
 * passes the resolver and its memo first, and shows up in reached() only when they pass it on.
 * Served names, printed lines and that record together show which candidates were tried and in
 * what order. The split tests need no fixture, except the one for the global function.
 */
#include "gvkit/GVRequire.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVRequire;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using testing_support::TestApp;

namespace {

using Strings = std::vector<std::string>;

// A test world with the resolver installed behind a recording loader, so a test sees every
// request that reaches the platform's loader.
class Resolver {
public:
    Resolver() : loader_(app_.runtime().modules()) {
        zorvane::registerModules(loader_);
        // Has to be in place before GVRequire is loaded: set afterwards, it would replace the
        // resolver instead of standing behind it.
        loader_.setFrontEnd([this](const std::string& name) {
            reached_.push_back(name);
            return loader_.load(name);
        });
        module_ = loader_.load("gvkit.GVRequire").toObject<GVRequire>();
        // Requests made while the resolver itself was loading don't count.
        reached_.clear();
    }

    // A module whose value is a fresh table {name = name}.
    void add(const std::string& name) {
        // The builder runs when the module is loaded, not here, so it holds its own copy of the
        // name.
        loader_.add(name, [name] { return Value(Table::of({{"name", name}})); });
    }

    // The name of the module the global loader served, or "none".
    std::string served(const std::string& request) {
        const Value module = platform::require(request);
        if (module.isNil()) return "none";
        // The "?" tells a table without a name from a module that wasn't served.
        return module.asTable()->stringOr("name", "?");
    }

    TestApp& app() { return app_; }
    platform::ModuleLoader& loader() { return loader_; }
    GVRequire& module() { return *module_; }
    Strings& reached() { return reached_; }

private:
    TestApp app_;
    // Refers to the loader inside app_, so app_ has to be declared, and thus built, before it.
    platform::ModuleLoader& loader_;
    std::shared_ptr<GVRequire> module_;
    Strings reached_;
};

}  // namespace

TEST(GVRequire, ServesVersionsFromTheOldFolderWithFallBacks) {
    struct Case {
        const char* what;
        std::string request;
        std::map<std::string, std::string> config;
        std::string served;
        Strings printed;
    };
    // The order of tries is the old folder, the full name, then the name without version. A miss
    // in the old folder is silent, the other two print. "lib.Missing" has no dash, so its last two
    // tries ask for the same name and print the same line twice. A pinned version is looked up by
    // the name without its folder: "Thing" for "lib.Thing".
    const Case cases[] = {
        {"the old version wins over the current module",
         "gvkit.GVTrials-v1",
         {},
         "gvkit.old.GVTrials-v1",
         {}},
        {"the base ends at the first dash",
         "lib.Enemies-sheet-ipad",
         {},
         "lib.Enemies",
         {"module 'lib.Enemies-sheet-ipad' not found"}},
        {"no old version: the full name, silently",
         "Screens.Options-sheet",
         {},
         "Screens.Options-sheet",
         {}},
        {"neither old nor full: the name without version",
         "lib.Thing-v2",
         {},
         "lib.Thing",
         {"module 'lib.Thing-v2' not found"}},
        {"the configuration pins a version",
         "widget",
         {{"widget", "v1"}},
         "gvkit.old.widget-v1",
         {}},
        {"a pinned version that is missing", "lib.Thing", {{"Thing", "v9"}}, "lib.Thing", {}},
        {"the configuration leaves versioned names alone",
         "gvkit.GVTrials-v2",
         {{"GVTrials", "v1"}},
         "gvkit.GVTrials",
         {"module 'gvkit.GVTrials-v2' not found"}},
        {"a missing module prints twice",
         "lib.Missing",
         {},
         "none",
         {"module 'lib.Missing' not found", "module 'lib.Missing' not found"}},
        {"a missing versioned module",
         "lib.Gone-v1",
         {},
         "none",
         {"module 'lib.Gone-v1' not found", "module 'lib.Gone' not found"}},
    };
    for (const auto& c : cases) {
        // A new resolver for each case, so that no memo entry or loaded module carries over.
        Resolver resolver;
        // Some names compete on purpose: "lib.Enemies-sheet" would win if the base ended at the
        // last dash, and "Screens.Options" if the base name came before the full one.
        for (const char* name : {"gvkit.old.GVTrials-v1", "gvkit.GVTrials", "lib.Thing",
                                 "lib.Enemies-sheet", "lib.Enemies", "Screens.Options-sheet",
                                 "Screens.Options", "widget", "gvkit.old.widget-v1"}) {
            resolver.add(name);
        }
        // Set when the resolver is already loaded, so the configuration has to be read at the time
        // of a request.
        if (!c.config.empty()) {
            const auto config = Table::make();
            for (const auto& [base, version] : c.config) config->set(base, version);
            gv::setGlobal("GVRequireConfig", config);
        }
        resolver.app().clearPrinted();
        EXPECT_EQ(resolver.served(c.request), c.served) << c.what;
        EXPECT_EQ(resolver.app().printed(), c.printed) << c.what;
    }
}

TEST(GVRequire, ErrorsWhileLoadingArePrintedAndTheCallerGoesOn) {
    Resolver resolver;
    resolver.loader().add("gvkit.GVBroken", []() -> Value {
        gv::fail("GVBroken", "load", "configGVBroken is missing");
    });
    // An int carries no message, so the resolver can print only its general line with the module's
    // name.
    resolver.loader().add("gvkit.GVOdd", []() -> Value { throw 42; });
    // Starts as a text so that nil afterwards proves the request was made and answered.
    Value heardBroken = "not asked";
    resolver.loader().add("gvkit.GVUser", [&] {
        heardBroken = platform::require("gvkit.GVBroken");
        return Value(Table::of({{"name", "gvkit.GVUser"}}));
    });

    EXPECT_EQ(resolver.served("gvkit.GVUser"), "gvkit.GVUser");
    EXPECT_TRUE(heardBroken.isNil());
    // The error appears twice because the resolver tries the unversioned name two times; GVUser
    // itself loads without a message.
    EXPECT_EQ(resolver.app().printed(),
              (Strings{"ERROR : GVBroken : load - configGVBroken is missing",
                       "ERROR : GVBroken : load - configGVBroken is missing"}));

    resolver.app().clearPrinted();
    EXPECT_EQ(resolver.served("gvkit.GVOdd"), "none");
    EXPECT_THAT(resolver.app().printed(), ElementsAre("error loading module 'gvkit.GVOdd'",
                                                      "error loading module 'gvkit.GVOdd'"));
}

TEST(GVRequire, TheMemoAnswersRepeatedRequests) {
    Resolver resolver;
    resolver.add("lib.A");
    const Value first = platform::require("lib.A");
    EXPECT_EQ(platform::require("lib.A"), first);
    // One entry for two requests: the second was answered before it got to the recorder.
    EXPECT_EQ(resolver.reached(), Strings{"lib.A"});

    // A failure is not remembered: the next request resolves again.
    resolver.reached().clear();
    platform::require("lib.Missing");
    platform::require("lib.Missing");
    // Two requests with two tries each make four entries.
    EXPECT_EQ(resolver.reached(),
              (Strings{"lib.Missing", "lib.Missing", "lib.Missing", "lib.Missing"}));
}

TEST(GVRequire, TheMemoHoldsModulesWeakly) {
    Resolver resolver;
    resolver.add("lib.A");
    // The table is held by a temporary only, so after this line the test has no more than a weak
    // reference.
    std::weak_ptr<Table> watch = platform::require("lib.A").asTable();
    // Once the platform's loader forgets the module, nothing keeps it alive.
    resolver.loader().unload("lib.A");
    EXPECT_TRUE(watch.expired());
    resolver.reached().clear();
    // The memo's entry has expired, so the request goes on to the loader, which builds the module
    // a second time.
    EXPECT_EQ(resolver.served("lib.A"), "lib.A");
    EXPECT_EQ(resolver.reached(), Strings{"lib.A"});
    EXPECT_EQ(resolver.loader().loadCount("lib.A"), 2);

    // A module that yields no table is remembered as it is.
    resolver.loader().add("lib.Plain", [] { return Value(); });
    // A builder that returns nil is served as true. This is no object that could expire, so the
    // memo can keep the value itself.
    EXPECT_EQ(platform::require("lib.Plain"), Value(true));
    resolver.reached().clear();
    EXPECT_EQ(platform::require("lib.Plain"), Value(true));
    EXPECT_TRUE(resolver.reached().empty());
}

TEST(GVRequire, TheModuleRecord) {
    Resolver resolver;
    resolver.add("lib.A");
    // `require` is the resolver without the memo; `oldRequire` the loader it stands in front of.
    const Value a = resolver.module().require("lib.A");
    EXPECT_EQ(resolver.module().require("lib.A"), a);
    // Both calls got to the recorder. The values are equal because the loader keeps the module,
    // not because of the memo.
    EXPECT_EQ(resolver.reached(), (Strings{"lib.A", "lib.A"}));
    EXPECT_EQ(resolver.module().oldRequire("lib.A"), a);
    // The same missing name throws here but gives nil from require, which catches the error and
    // prints it.
    EXPECT_THROW(resolver.module().oldRequire("lib.Missing"), platform::ModuleError);
    EXPECT_TRUE(resolver.module().require("lib.Missing").isNil());
}

TEST(GVRequire, ModulesLoadedBeforeTheResolverStayTheSame) {
    // Built by hand because Resolver would load GVRequire before "config" could be requested.
    TestApp app;
    auto& loader = app.runtime().modules();
    zorvane::registerModules(loader);
    loader.add("config", [] { return Value(Table::make()); });
    const Value early = platform::require("config");
    platform::require("gvkit.GVRequire");
    EXPECT_TRUE(loader.hasFrontEnd());
    EXPECT_EQ(platform::require("config"), early);
    EXPECT_EQ(platform::require("gvkit.GVRequire"), loader.load("gvkit.GVRequire"));
    EXPECT_TRUE(app.printed().empty());
}

TEST(GVRequireStringSplit, SplitsAtEveryMatchOfThePattern) {
    struct Case {
        std::string text;
        std::string separator;
        Strings pieces;
    };
    // An empty piece is kept between two matches but dropped at either end: "..a" loses the one
    // before the first dot and keeps the one between the dots. "<.->" takes the shortest match; a
    // greedy one would swallow "<x>b<yy>" and leave only "a" and "c". With "^" only a match at the
    // very start splits. A dash that follows nothing repeatable, or that ends a set, stands for
    // itself.
    const Case cases[] = {
        {"gvkit.old.GVTrials-v1", "%.", {"gvkit", "old", "GVTrials-v1"}},
        {"a..b", "%.", {"a", "", "b"}},
        {".a", "%.", {"a"}},
        {"..a", "%.", {"", "a"}},
        {"a.", "%.", {"a"}},
        {"abc", "%.", {"abc"}},
        {"", "%.", {}},
        {".", "%.", {}},
        {"a.b", ".", {"", ""}},  // "." is any character
        {"a, b, c", ", ", {"a", "b", "c"}},
        {"k=v", "=", {"k", "v"}},
        {"a|b+c", "|", {"a", "b+c"}},
        {"x+y", "%+", {"x", "y"}},
        {"100%", "%%", {"100"}},
        {"a1b22c", "%d+", {"a", "b", "c"}},
        {"ab12cd", "%d", {"ab", "", "cd"}},
        {"12ab34", "%A+", {"ab"}},
        {"one \t two", "%s+", {"one", "two"}},
        {"a,b;c", "[,;]", {"a", "b", "c"}},
        {"a1b-c", "[%d-]", {"a", "b", "c"}},
        {"aXbYc", "[^a-c]", {"a", "b", "c"}},
        {"a<x>b<yy>c", "<.->", {"a", "b", "c"}},
        {"-a-b", "^-", {"a-b"}},
        {"a-b-", "-$", {"a-b"}},
        {"abc", "x*", {"abc"}},  // a separator that matches nothing does not split
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gv::stringSplit(c.text, c.separator), c.pieces)
            << "'" << c.text << "' by '" << c.separator << "'";
    }
}

TEST(GVRequireStringSplit, UnsupportedPatternsAreRefused) {
    // "text" contains neither an "a" nor a bracket, so the refusal doesn't depend on finding a
    // match.
    const std::pair<const char*, const char*> cases[] = {
        {"%b()", "ERROR : GVRequire : stringSplit - unsupported pattern item '%b'"},
        {"(a)", "ERROR : GVRequire : stringSplit - unsupported pattern item (captures)"},
        {"[ab", "ERROR : GVRequire : stringSplit - malformed pattern (missing ']')"},
        {"a%", "ERROR : GVRequire : stringSplit - malformed pattern (ends with '%')"},
        {"[%S]", "ERROR : GVRequire : stringSplit - unsupported pattern item '%S' in a set"},
    };
    for (const auto& [pattern, message] : cases) {
        EXPECT_THAT([&] { gv::stringSplit("text", pattern); },
                    ThrowsMessage<gv::AssertionError>(StrEq(message)))
            << pattern;
    }
}

TEST(GVRequireStringSplit, LoadingTheResolverPublishesTheGlobalFunction) {
    // Needed only for its effect: building it loads the resolver, which sets the global.
    Resolver resolver;
    const auto split = gv::globals()->function("stringSplit");
    ASSERT_NE(split, nullptr);
    const auto pieces = (*split)({"a..b", "%."}).asTable();
    // The global form returns a table that counts from 1, where the C++ function returns a vector.
    ASSERT_EQ(pieces->length(), 3u);
    EXPECT_EQ(pieces->at(1), Value("a"));
    EXPECT_EQ(pieces->at(2), Value(""));
    EXPECT_EQ(pieces->at(3), Value("b"));
}
