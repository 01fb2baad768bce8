/*
 * Checks how a stored version number is brought up to the configured one, with a fixture operation
 * run on the way for each version that has one. A test sets the configuration, writes a stored
 * version through the settings module and calls init(). It then looks at the stored number, the
 * log of fixtures run and the printed warnings. An operation that does not answer true stops the
 * migration at the last version reached, while faulty configuration raises an assertion error.
 */
#include "gvkit/GVVersion.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVSettingsFile;
using gv::GVVersion;
using gv::Table;
using gv::Value;

namespace {

// Prepares the application, the settings configuration and a module of fake migration steps. The
// steps write to ran, so a test can check which ones ran and in what order.
struct VersionFixture : ::testing::Test {
    testing_support::TestApp app;
    std::vector<std::string> ran;
    int saves = 0;

    VersionFixture() {
        platform::require("gvkit.GVRequire");  // fixtures load through the resolver
        gv::setGlobal("configGVSettingsFile", Table::make());
        // A fixture module whose operations log their name and answer as told.
        auto fixtures = Table::make();
        for (const auto& [name, answer] : std::vector<std::pair<std::string, Value>>{
                 {"ok", true}, {"nothing", Value()}, {"no", false}}) {
            // Name and answer are captured by copy because the operation is called long after the
            // loop's list is gone.
            fixtures->set(name, gv::makeFunction([this, name, answer](const gv::Args&) {
                              ran.push_back(name);
                              return answer;
                          }));
        }
        app.runtime().modules().add("fixtures.Steps", [fixtures] { return Value(fixtures); });
    }

    // Replaces the whole configuration. The keys of fixtures are target versions: the entry at 2
    // runs on the way from 1 to 2. A plain list therefore starts with version 1.
    void configure(Value version, gv::TablePtr fixtures = Table::make()) {
        gv::setGlobal("configGVVersion", Table::of({{"version", version}, {"fixtures", fixtures}}));
    }
    static gv::TablePtr fixture(const char* load) {
        return Table::of({{"module", "fixtures.Steps"}, {"load", load}});
    }
    std::shared_ptr<GVSettingsFile> settings() {
        return platform::requireAs<GVSettingsFile>("gvkit.GVSettingsFile");
    }
    std::shared_ptr<GVVersion> version() {
        return platform::requireAs<GVVersion>("gvkit.GVVersion");
    }
    // Writing an absent value clears the entry, which makes the next init() behave like a first
    // run.
    void store(Value stored) { settings()->write("GVVersionNumber", stored); }
    Value stored() { return settings()->read("GVVersionNumber"); }
};

}  // namespace

TEST_F(VersionFixture, AFirstRunStoresTheConfiguredVersionWithoutRunningFixtures) {
    // Fixtures exist for versions 1 to 3, yet none may run: without a stored version there is no
    // older data to convert.
    configure(3, Table::list({fixture("ok"), fixture("ok"), fixture("ok")}));
    version()->init();
    EXPECT_EQ(stored(), Value(3));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(gv::globals()->get("kGVVersionNumber"), Value("GVVersionNumber"));
}

TEST_F(VersionFixture, MigrationsRunStepByStepAndStopAtAFailure) {
    struct Case {
        const char* what;
        double storedVersion;
        gv::TablePtr fixtures;
        Value expected;
        std::vector<std::string> ran;
        std::string warning;
    };
    // A version without a fixture counts as reached, so in the fifth case 1 moves to 2 before
    // fixture 3 fails. An absent answer is a failure just like false. A stored version above the
    // configured one is left alone with a warning, not lowered.
    const Case cases[] = {
        {"equal versions", 3, Table::make(), 3, {}, ""},
        {"no fixtures", 1, Table::make(), 3, {}, ""},
        {"fixtures succeed",
         1,
         Table::of({{2, fixture("ok")}, {3, fixture("ok")}}),
         3,
         {"ok", "ok"},
         ""},
        {"fixture 2 answers nothing",
         1,
         Table::of({{2, fixture("nothing")}, {3, fixture("ok")}}),
         1,
         {"nothing"},
         "WARNING : GVVersion : forwardToVersion - failed when running fixture #2! (current "
         "version: 1)"},
        {"fixture 3 answers false",
         1,
         Table::of({{3, fixture("no")}}),
         2,
         {"no"},
         "WARNING : GVVersion : forwardToVersion - failed when running fixture #3! (current "
         "version: 2)"},
        {"stored above configured",
         5,
         Table::make(),
         5,
         {},
         "WARNING : GVVersion : forwardToVersion - update version is older that current version!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        app.clearPrinted();
        // init() reads the configuration on each call, so replacing it between cases is enough.
        configure(3, c.fixtures);
        store(c.storedVersion);
        version()->init();
        EXPECT_EQ(stored(), c.expected);
        EXPECT_EQ(ran, c.ran);
        if (c.warning.empty()) {
            EXPECT_FALSE(app.printedContaining("GVVersion"));
        } else {
            EXPECT_TRUE(app.printedLine(c.warning));
        }
    }
}

TEST_F(VersionFixture, AFarOffOrBrokenStoredVersionCostsOnlyTheStepsThatExist) {
    // Counting up one version at a time from any of these would take hours or never end.
    struct Case {
        const char* what;
        Value stored;
        std::string warning;
    };
    // The first value is a valid whole number and gives no warning. The others count as 0, so
    // fixture 2 runs on the way to 3. That it runs also shows that 2.5 is not rounded and the text
    // "3" is not converted, since starting from 3 would run nothing.
    const Case cases[] = {
        {"four billion versions below", -4e9, ""},
        {"far beyond whole numbers", -1e300,
         "WARNING : GVVersion : forwardToVersion - stored version -1e+300 is no whole number in "
         "range; it counts as version 0!"},
        {"a fraction", 2.5,
         "WARNING : GVVersion : forwardToVersion - stored version 2.5 is no whole number in "
         "range; it counts as version 0!"},
        {"a text", "3",
         "WARNING : GVVersion : forwardToVersion - stored version of kind string is no whole "
         "number in range; it counts as version 0!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        app.clearPrinted();
        configure(3, Table::of({{2, fixture("ok")}}));
        store(c.stored);
        version()->init();
        EXPECT_EQ(stored(), Value(3));
        EXPECT_EQ(ran, std::vector<std::string>{"ok"});
        if (c.warning.empty()) {
            EXPECT_FALSE(app.printedContaining("GVVersion"));
        } else {
            EXPECT_TRUE(app.printedLine(c.warning));
        }
    }
}

TEST_F(VersionFixture, TheVersionBeforeAFixtureIsStoredBeforeItRuns) {
    // Versions -99 to 3 have no fixture and are passed over together. Version 3 is stored before
    // fixture 4 is tried, so its failure does not lose that progress.
    configure(5, Table::of({{4, fixture("no")}}));
    store(-100);
    version()->init();
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVVersion : forwardToVersion - failed when running fixture #4! (current "
        "version: 3)"));
    // A new settings object stands for the next start of the program. It reads what was saved, not
    // what the object in use holds in memory.
    auto nextRun = std::make_shared<GVSettingsFile>();
    EXPECT_EQ(nextRun->read("GVVersionNumber"), Value(3));
}

TEST_F(VersionFixture, EachStepIsSavedSoAnInterruptedMigrationResumes) {
    // Version 2 has no fixture and is reached, then fixture 3 fails. The saved value must be 2, so
    // that the next run resumes at fixture 3.
    configure(3, Table::of({{3, fixture("no")}}));
    store(1);
    version()->init();
    auto nextRun = std::make_shared<GVSettingsFile>();
    EXPECT_EQ(nextRun->read("GVVersionNumber"), Value(2));
}

TEST_F(VersionFixture, ProgrammingErrorsStopWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"no configuration", [] { gv::setGlobal("configGVVersion", Value()); },
         "ERROR : GVVersion : init - configGVVersion not found!"},
        {"a version that is no number", [this] { configure("2"); },
         "ERROR : GVVersion : setVersion - expected number on version (got stringinstead)!"},
        {"a missing operation",
         [this] {
             // The stored 1 is needed here: without it init() would take this for a first run and
             // never look at the fixture.
             configure(2, Table::of({{2, fixture("absent")}}));
             store(1);
         },
         "ERROR : GVVersion : loadFixture - load method absent not found!"},
        {"a module that does not load",
         [this] {
             // A module that cannot be loaded ends in the same message as a missing operation, so
             // the text names the operation and not the module.
             configure(2,
                       Table::of({{2, Table::of({{"module", "fixtures.None"}, {"load", "ok"}})}}));
             store(1);
         },
         "ERROR : GVVersion : loadFixture - load method ok not found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the version stored by the case before. Cases that need a migration store their
        // own in setUp.
        settings()->write("GVVersionNumber", Value());
        c.setUp();
        try {
            version()->init();
            // Reached only when init() returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "expected " << c.message;
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
