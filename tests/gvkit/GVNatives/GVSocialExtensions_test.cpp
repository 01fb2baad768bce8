/*
 * Checks the two social modules against native extensions that are either absent or replaced by
 * recording tables. The first test calls the modules with nothing registered and expects one
 * printed line for each extension. The second registers the fakes and the configuration globals,
 * then loads the modules and compares the recorded calls, in order and with their arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gvkit/GVNatives/GVFBInstall.hpp"
#include "gvkit/GVNatives/GVGooglePlus.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

// A fake native extension that records its calls as "operation arg arg ...".
gv::TablePtr recordingExtension(std::vector<std::string>& calls,
                                std::initializer_list<const char*> operations) {
    auto extension = Table::make();
    for (const char* operation : operations) {
        // The calls vector is captured by reference, so it must still exist whenever an operation
        // runs. The operation name is a plain pointer, which suits the string literals passed in.
        extension->set(operation, gv::makeFunction([&calls, operation](const gv::Args& args) {
                           std::string call = operation;
                           for (const auto& a : args) call += " " + a.describe();
                           calls.push_back(call);
                           return Value();
                       }));
    }
    return extension;
}

}  // namespace

TEST(GVSocialExtensions, MissingExtensionsAreReportedOnceAndDoNothing) {
    testing_support::TestApp app;
    const auto install = platform::requireAs<gv::GVFBInstall>("gvkit.GVNatives.GVFBInstall");
    const auto plus = platform::requireAs<gv::GVGooglePlus>("gvkit.GVNatives.GVGooglePlus");
    install->registerInstall();
    plus->newPlusOneButton(1, 2);
    plus->removePlusOneButton();
    // The button module is called twice but its missing extension is reported once, and none of
    // the three calls throws.
    EXPECT_EQ(app.printed(),
              (std::vector<std::string>{"Kestrum Enterprise: GVNFacebook missing.",
                                        "Kestrum Enterprise: GVNGooglePlus missing."}));
}

TEST(GVSocialExtensions, PresentExtensionsHearTheCalls) {
    testing_support::TestApp app;
    std::vector<std::string> calls;
    auto& extensions = app.runtime().service<platform::NativeExtensions>();
    extensions.add("GVNFacebook", recordingExtension(calls, {"registerInstall"}));
    extensions.add("GVNGooglePlus", recordingExtension(calls, {"init", "createPlusOneButton",
                                                               "removePlusOneButton"}));
    // The values come from globals: appId becomes the argument of registerInstall, and
    // androidBundle that of init.
    gv::setGlobal("configGVFB", Table::of({{"appId", "4242"}}));
    gv::setGlobal("configGV", Table::of({{"androidBundle", "org.example.game"}}));

    platform::requireAs<gv::GVFBInstall>("gvkit.GVNatives.GVFBInstall")->registerInstall();
    const auto plus = platform::requireAs<gv::GVGooglePlus>("gvkit.GVNatives.GVGooglePlus");
    plus->newPlusOneButton(1, 2);
    plus->newPlusOneButton(1, 2, gv::GVGooglePlus::ButtonSizeSmall,
                           gv::GVGooglePlus::AnnotationTypeInline);
    plus->removePlusOneButton();
    // A single init precedes both buttons. Left to its defaults a button is sent size 3 and
    // annotation 0; the small inline one is sent 0 and 2.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"registerInstall 4242", "init org.example.game",
                                        "createPlusOneButton 1 2 3 0",
                                        "createPlusOneButton 1 2 0 2", "removePlusOneButton"}));
    EXPECT_TRUE(app.printedLine("Google+ using bundle: \torg.example.game"));
}
