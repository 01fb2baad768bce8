/*
 * Checks the platform record that GVDevices publishes as a global when it is required. Each case
 * installs a device profile as a service, loads the module in a new application and compares the
 * record's name, platform flags, iPad flag and tablet flag with the table.
 */
#include "gvkit/GVDevices.hpp"

#include <gtest/gtest.h>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using testing_support::TestApp;

TEST(GVDevices, FlagsForEachPlatformAndModel) {
    struct Case {
        platform::DeviceProfile device;
        const char* name;
        const char* flag;  // the one platform flag set, or none
        bool iPad, tablet;
    };
    // The name is the platform name in lower case. Size decides about tablets on Android only: 4.5
    // by 5.5 inches is one and 2.5 by 4.5 is not, while a Windows or Mac screen of 20 by 12 is not
    // either. An iPad counts without any size, in the simulator too.
    const Case cases[] = {
        {{"iPhone OS", "iPad", "arm", {}, {}}, "iphone os", "ios", true, true},
        {{"iPhone OS", "iPad Simulator", "x86", {}, {}}, "iphone os", "ios", true, true},
        {{"iPhone OS", "iPhone", "arm", {}, {}}, "iphone os", "ios", false, false},
        // Without a reported size an Android device is 1 by 1 inch: no tablet.
        {{"Android", "Nexus", "arm", {}, {}}, "android", "android", false, false},
        {{"Android", "Nexus 7", "arm", 4.5, 5.5}, "android", "android", false, true},
        {{"Android", "Phone", "arm", 2.5, 4.5}, "android", "android", false, false},
        {{"Android", "Kindle Fire", "arm", 7.0, {}}, "android", "android", false, true},
        {{"Win", "PC", "x86", 20, 12}, "win", "win", false, false},
        {{"Mac OS X", "iMac", "x86", 20, 12}, "mac os x", "mac", false, false},
        {{"Linux", "Desktop", "x86_64", {}, {}}, "linux", nullptr, false, false},
    };
    for (const auto& c : cases) {
        TestApp app;
        zorvane::registerModules(app.runtime().modules());
        // Has to come before the require, which reads the profile while filling the record.
        app.runtime().setService(std::make_shared<platform::DeviceInfo>(c.device));
        platform::require("gvkit.GVDevices");
        const auto record = gv::globalTable("platform");
        ASSERT_TRUE(record);
        const std::string label = c.device.platformName + " " + c.device.model;
        EXPECT_EQ(record->stringOr("name", ""), c.name) << label;
        for (const char* flag : {"android", "ios", "win", "mac"}) {
            // The null test comes first because a std::string must not be compared with a null
            // pointer; on Linux it makes all four flags expected absent.
            const bool set = c.flag && std::string(flag) == c.flag;
            if (set) {
                EXPECT_EQ(record->get(flag), gv::Value(true)) << label << " " << flag;
            } else {
                // Flags of other platforms are absent rather than false, unlike iPad and tablet,
                // which are always set to true or false.
                EXPECT_TRUE(record->get(flag).isNil()) << label << " " << flag;
            }
        }
        EXPECT_EQ(record->get("iPad"), gv::Value(c.iPad)) << label;
        EXPECT_EQ(record->get("tablet"), gv::Value(c.tablet)) << label;
    }
}
