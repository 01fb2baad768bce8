/*
 * Checks a store of named counters that is kept in memory and mirrored in a JSON file. Loading the
 * module merges the defaults from the global configGVCredits with the file, so a test prepares
 * both before it calls load(). A change is written at once unless its last argument is true; then
 * it waits for a save or for the suspend event. The tests compare the returned or held value with
 * what the file contains at that moment.
 */
#include "gvkit/GVCredits.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVCredits;
using gv::Table;
using gv::Value;
using platform::Files;

namespace {

struct CreditsFixture : ::testing::Test {
    testing_support::TestApp app;
    // Built from app, which is declared above it and is therefore constructed first.
    std::filesystem::path file = app.documentsDirectory() / "GVCreditsFile.json";

    CreditsFixture() {
        // Sets the defaults before any test body runs, because they are read while the module
        // loads. A test that wants other conditions changes the global or the file and then calls
        // load().
        gv::setGlobal("configGVCredits", Table::of({{"kCreditCoins", 0}, {"kCreditMarker", 0}}));
    }
    std::shared_ptr<GVCredits> load() { return platform::requireAs<GVCredits>("gvkit.GVCredits"); }
    // Reads and decodes the file afresh on each call, so it shows what was saved and not what the
    // module holds in memory. The file has to exist and hold a JSON record, since the result is
    // used unchecked.
    Value stored(const char* credit) const {
        return gv::json::decode(*Files::readText(file))->asTable()->get(credit);
    }
};

}  // namespace

TEST_F(CreditsFixture, AFirstRunHoldsEveryCreditAtZeroAndAStoredOneSurvives) {
    auto credits = load();
    // Loading publishes the same instance as a global.
    EXPECT_EQ(gv::global<GVCredits>("GVCredits"), credits);
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVTableToFile : read - File GVCreditsFile.json does not exist."));
    EXPECT_EQ(stored("kCreditCoins"), Value(0));
    EXPECT_EQ(stored("kCreditMarker"), Value(0));

    credits->setCredits("kCreditMarker", 5);
    // A second instance stands for the next start of the app. It shares no memory with the first,
    // so a 5 found here can only have come through the file.
    auto nextRun = std::make_shared<GVCredits>();
    nextRun->init();
    EXPECT_EQ(nextRun->getCredits("kCreditMarker"), Value(5));
    EXPECT_TRUE(nextRun->getCredits("kCreditUnknown").isNil());
}

TEST_F(CreditsFixture, AddAndRemoveDefaultToOneAndHaveNoLowerBound) {
    auto credits = load();
    struct Case {
        const char* what;
        std::function<double()> change;
        double result;
    };
    // The rows share one credit and build on each other, so their order matters: 0, 1, 1, -2, -3,
    // 2, -1. An amount of 0 is kept apart from no amount, which counts as 1.
    const Case cases[] = {
        {"add with no amount", [&] { return credits->addCredits("kCreditCoins"); }, 1},
        {"add 0 changes nothing", [&] { return credits->addCredits("kCreditCoins", 0); }, 1},
        {"add a negative amount", [&] { return credits->addCredits("kCreditCoins", -3); }, -2},
        {"remove with no amount", [&] { return credits->removeCredits("kCreditCoins"); }, -3},
        {"remove a negative amount", [&] { return credits->removeCredits("kCreditCoins", -5); }, 2},
        {"remove 3 from 2", [&] { return credits->removeCredits("kCreditCoins", 3); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.change(), c.result);
        // No save is called, so the file must already hold the new value after each change.
        EXPECT_EQ(stored("kCreditCoins"), Value(c.result));
    }
}

TEST_F(CreditsFixture, DeferredChangesReachTheFileOnSuspendOrTheNextSave) {
    auto credits = load();
    // The third argument puts off the write: memory holds 10 while the file still shows 0.
    credits->addCredits("kCreditCoins", 10, true);
    credits->setCredits("kCreditMarker", 2, true);
    EXPECT_EQ(stored("kCreditCoins"), Value(0));
    app.runtime().raiseSystemEvent("applicationSuspend");
    EXPECT_EQ(stored("kCreditCoins"), Value(10));
    credits->addCredits("kCreditCoins", 1, true);
    credits->saveCredits();
    // The deferred 1 is added to the 10 in memory, and the explicit save writes 11.
    EXPECT_EQ(stored("kCreditCoins"), Value(11));
}

TEST_F(CreditsFixture, ChangingACreditThatHoldsNoNumberIsAnError) {
    auto credits = load();
    // setCredits takes text as it is; it is the later arithmetic on it that fails. A credit that
    // does not exist fails with the same kind of message.
    credits->setCredits("kCreditName", "text");
    struct Case {
        std::function<void()> change;
        const char* message;
    };
    const Case cases[] = {
        {[&] { credits->addCredits("kCreditMissing"); },
         "ERROR : GVCredits : addCredits - credits currentValue not found"},
        {[&] { credits->removeCredits("kCreditName"); },
         "ERROR : GVCredits : removeCredits - credits currentValue not found"},
    };
    for (const auto& c : cases) {
        try {
            c.change();
            ADD_FAILURE() << "expected " << c.message;
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(CreditsFixture, ACreditStoredAsTextOrAListTakesItsDefaultAndCanBeChangedAgain) {
    // Written before load(), since the file is read as the module loads. kOwn has no default and
    // is there to show that a stored credit outside the defaults is kept.
    ASSERT_FALSE(Files::writeText(file, R"({"kCreditCoins":"lots","kCreditMarker":[3],"kOwn":4})"));
    auto credits = load();
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVCredits : load - GVCreditsFile.json: \"kCreditCoins\" holds a string where a "
        "number belongs; it takes its default."));
    EXPECT_TRUE(app.printedContaining("\"kCreditMarker\" holds a table where a number belongs"));
    EXPECT_EQ(credits->getCredits("kOwn"), Value(4));
    // The end of a round adds its coins: that must work.
    EXPECT_EQ(credits->addCredits("kCreditCoins", 12), 12);
    // The list was replaced by the default 0, so adding with no amount gives 1.
    EXPECT_EQ(credits->addCredits("kCreditMarker"), 1);
    EXPECT_EQ(stored("kCreditCoins"), Value(12));
}

TEST_F(CreditsFixture, WithoutDefaultsItWarnsAndACorruptFileIsKept) {
    // A nil global takes away the defaults that the fixture set.
    gv::setGlobal("configGVCredits", Value());
    ASSERT_FALSE(Files::writeText(file, "[1,"));
    auto credits = load();
    EXPECT_TRUE(app.printedLine("WARNING : GVCredits : init - configGVCredits not found!"));
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVCredits : load - GVCreditsFile.json does not hold a JSON record; it is kept "
        "as GVCreditsFile.json.corrupt and the document starts empty."));
    // The unreadable text is moved aside unchanged, so its content can still be recovered, and no
    // new file has taken its place after loading.
    EXPECT_EQ(Files::readText(app.documentsDirectory() / "GVCreditsFile.json.corrupt"), "[1,");
    EXPECT_FALSE(Files::exists(file));
}
