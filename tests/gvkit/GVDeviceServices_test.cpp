/*
 * Covers three small device modules: the user agent lookup, the start of analytics and the
 * handling of the back key. The first two depend on globals and services, so each case builds a
 * new application, prepares these and only then requires the module. The back key tests share a
 * fixture that sends key events through the runtime and uses the result of the dispatch to tell
 * whether a listener consumed the key.
 */
#include <gtest/gtest.h>

#include "gvkit/GVAnalytics.hpp"
#include "gvkit/GVBackKeyListeners.hpp"
#include "gvkit/GVNativeInfo.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "platform/services/SystemServices.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

TEST(GVNativeInfo, TheExtensionsAnswerOrTheFallbackOfThePlatform) {
    struct Case {
        const char* what;
        bool android;
        std::optional<std::string> extensionAnswer;  // nothing: no extension
        std::string userAgent;
        bool missingMessage;
    };
    // The platform matters only when the extension is there and answers with an empty text.
    // Without the extension the iPhone fallback is used even on Android, and the missing message
    // is printed.
    const Case cases[] = {
        {"no extension on Android", true, std::nullopt, gv::GVNativeInfo::kIPhoneFallback, true},
        {"no extension on iOS", false, std::nullopt, gv::GVNativeInfo::kIPhoneFallback, true},
        {"empty answer on Android", true, "", gv::GVNativeInfo::kAndroidFallback, false},
        {"empty answer on iOS", false, "", gv::GVNativeInfo::kIPhoneFallback, false},
        {"an answer", true, "Device/1.0", "Device/1.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        gv::setGlobal("platform", Table::of({{"android", c.android}}));
        if (c.extensionAnswer) {
            // A copy captured by value, so the function owns its answer and does not depend on the
            // case table.
            const std::string answer = *c.extensionAnswer;
            app.runtime().service<platform::NativeExtensions>().add(
                "GVNNativeInfo",
                Table::of({{"getUserAgent", gv::makeFunction([answer](const gv::Args&) {
                                return Value(answer);
                            })}}));
        }
        auto info = platform::requireAs<gv::GVNativeInfo>("gvkit.GVNativeInfo");
        EXPECT_EQ(info->getUserAgent(), c.userAgent);
        EXPECT_EQ(app.printedLine("Kestrum Enterprise: GVNNativeInfo missing."), c.missingMessage);
    }
}

TEST(GVAnalytics, TheFirstStoreFlagSetPicksTheKey) {
    struct Case {
        gv::TablePtr store;
        std::optional<std::string> key;
    };
    // The order of preference is google, apple, amazon. A flag that is present but false does not
    // count, so the last case starts nothing.
    const Case cases[] = {
        {Table::of({{"google", true}, {"apple", true}}), "ANDROIDKEY"},
        {Table::of({{"apple", true}, {"amazon", true}}), "IOSKEY"},
        {Table::of({{"amazon", true}}), "AMAZONKEY"},
        {Table::of({{"google", false}}), std::nullopt},
    };
    for (const auto& c : cases) {
        testing_support::TestApp app;
        gv::setGlobal("GVStore", c.store);
        // The same in every case, so the google case getting the Android key shows that the store
        // flags decide and not the platform.
        gv::setGlobal("platform", Table::of({{"ios", true}}));
        gv::setGlobal(
            "configGVAnalytics",
            Table::of({{"android", "ANDROIDKEY"}, {"iOS", "IOSKEY"}, {"amazon", "AMAZONKEY"}}));
        // Requiring the module is what starts analytics, so the store flags and the keys have to
        // be set beforehand.
        platform::require("gvkit.GVAnalytics");
        auto& analytics = app.analytics();
        EXPECT_EQ(gv::global<platform::Analytics>("analytics").get(), &analytics);
        EXPECT_EQ(analytics.isStarted(), c.key.has_value());
        // Without a start the key is the empty text.
        EXPECT_EQ(analytics.key(), c.key.value_or(""));
        // All three keys contain "KEY", so this one search shows that no key reached the printed
        // output.
        EXPECT_FALSE(app.printedContaining("KEY"));
    }
}

namespace {

gv::TablePtr keyEvent(const char* key, const char* phase) {
    auto event = gv::makeEvent("key");
    event->set("keyName", key);
    event->set("phase", phase);
    return event;
}

struct BackKeyFixture : ::testing::Test {
    testing_support::TestApp app;
    // Initialised after app, in the order of declaration, so the application is already up when
    // the module is required.
    std::shared_ptr<gv::GVBackKeyListeners> keys =
        platform::requireAs<gv::GVBackKeyListeners>("gvkit.GVBackKeyListeners");
    // True means that a listener consumed the event, false that it was left for the system.
    bool press(const char* key, const char* phase) {
        return app.runtime().events().dispatchEvent(keyEvent(key, phase));
    }
};

}  // namespace

TEST_F(BackKeyFixture, TheBlockerSwallowsBothPhasesAndNothingElse) {
    keys->addBackKeyBlocker();
    keys->addBackKeyBlocker();  // one shared listener
    EXPECT_EQ(app.runtime().events().listeners("key").size(), 1u);
    EXPECT_TRUE(press("back", "down"));
    EXPECT_TRUE(press("back", "up"));
    EXPECT_FALSE(press("a", "up"));
    // One removal is enough after two additions: calls are not counted, and the next press goes
    // through.
    keys->removeBackKeyBlocker();
    EXPECT_FALSE(press("back", "up"));
}

TEST_F(BackKeyFixture, TheHandlerRunsOnReleaseOnlyAndTheSlotHoldsOne) {
    int calls = 0;
    keys->addBackKeyListener([&] { ++calls; });
    // The press is not consumed even though a handler is set; only the release runs the handler
    // and is consumed.
    EXPECT_FALSE(press("back", "down"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(press("back", "up"));
    EXPECT_EQ(calls, 1);
    try {
        keys->addBackKeyListener([] {});
        // Reached only if the second addition did not throw. The slot must be emptied before
        // another handler is set.
        ADD_FAILURE();
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "Already has a back button listener, remove old one first");
    }
    keys->removeBackKeyListener();
    EXPECT_FALSE(press("back", "up"));
    // Must not throw: removing the first handler has freed the slot.
    keys->addBackKeyListener([] {});
}

TEST_F(BackKeyFixture, TheHomeScreenQuitsAfterAnExitEventAndElsewhereTheKeyIsSwallowed) {
    std::vector<std::string> order;
    // Records the type of each system event, so that the exit event can be checked along with the
    // quit.
    app.runtime().events().addEventListener(
        "system", gv::makeFunction([&](const gv::Args& a) {
            order.push_back(a[0].asTable()->stringOr("type", ""));
            return Value();
        }));
    // Away from the home screen the key is consumed but has no effect, so the quit count stays 0.
    keys->removeHomeBackKeyListener();
    EXPECT_TRUE(press("back", "up"));
    EXPECT_EQ(app.system().quitCount(), 0);
    keys->addHomeBackKeyListener();
    EXPECT_FALSE(press("back", "down"));  // the quit listener reacts to the release only
    EXPECT_TRUE(press("back", "up"));
    // Exactly one event in total, so neither the swallowed key nor the press before the release
    // sent one.
    EXPECT_EQ(order, std::vector<std::string>{"applicationExit"});
    EXPECT_EQ(app.system().quitCount(), 1);
}
