/*
 * Checks where a setting's value comes from: the environment first, then a JSON file, then the
 * default in its definition. Tests that build ServiceSettings directly hand it a fixed map of
 * variables, so the machine's own environment plays no part; the last two go through the runtime's
 * service and read the real process environment. A file that cannot be used costs a warning but
 * leaves the other two sources working, and the recorded output of TestApp is compared with the
 * exact warning text.
 */
#include "platform/services/ServiceSettings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "support/TestApp.hpp"

using platform::ServiceSettings;
using platform::SettingDefinition;
using testing_support::TestApp;

namespace {

constexpr SettingDefinition kHost{"linkHost", "https://links.example.invalid"};
// The third field marks the setting as secret: describe hides its value, while value still returns
// it in full.
constexpr SettingDefinition kKey{"analyticsKeyIos", "PLACEHOLDER000000000", true};

std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& contents) {
    const auto path = dir / "settings.json";
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Opening it again truncates, so a loop can reuse one folder and each round sees only its own
    // contents.
    std::ofstream(path) << contents;
    return path;
}

// Sets an environment variable for the life of the guard.
class ScopedVariable {
public:
    // Only the pointer is kept, so the name must outlive the guard, as the string literals used
    // here do. setenv copies the value, and its last argument of 1 replaces one already set.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

}  // namespace

TEST(ServiceSettings, EnvironmentVariableNames) {
    // A capital letter starts a new word, but a digit stays with the word before it: board2Id
    // gives BOARD2_ID, not BOARD_2_ID.
    const struct {
        const char* name;
        const char* variable;
    } cases[] = {
        {"linkHost", "ZORVANE_LINK_HOST"},
        {"appstoreId", "ZORVANE_APPSTORE_ID"},
        {"analyticsKeyIos", "ZORVANE_ANALYTICS_KEY_IOS"},
        {"pushDebugAppSecret", "ZORVANE_PUSH_DEBUG_APP_SECRET"},
        {"board2Id", "ZORVANE_BOARD2_ID"},
        {"plain", "ZORVANE_PLAIN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServiceSettings::environmentVariable(c.name), c.variable);
    }
}

TEST(ServiceSettings, EnvironmentOverridesTheFileWhichOverridesTheDefault) {
    TestApp app;
    const struct {
        std::optional<std::string> environment;
        std::optional<std::string> file;
        std::string expected;
        ServiceSettings::Source source;
    } cases[] = {
        {std::nullopt, std::nullopt, "https://links.example.invalid",
         ServiceSettings::Source::Default},
        {std::nullopt, "http://127.0.0.1:8080", "http://127.0.0.1:8080",
         ServiceSettings::Source::File},
        {"http://localhost:9", "http://127.0.0.1:8080", "http://localhost:9",
         ServiceSettings::Source::Environment},
        {"http://localhost:9", std::nullopt, "http://localhost:9",
         ServiceSettings::Source::Environment},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> variables;
        if (c.environment) variables["ZORVANE_LINK_HOST"] = *c.environment;
        // The value is pasted in unescaped, so it must hold no quotes or backslashes. Without one
        // the file is an empty object, which exists and parses but lacks the key, so the next
        // source is used without a warning.
        const auto file = writeFile(app.temporaryDirectory(),
                                    c.file ? R"({"linkHost": ")" + *c.file + R"("})" : "{}");
        const ServiceSettings settings(ServiceSettings::fixedEnvironment(variables), file);
        EXPECT_EQ(settings.value(kHost), c.expected);
        EXPECT_EQ(settings.source(kHost), c.source);
    }
    EXPECT_TRUE(app.printed().empty());
}

TEST(ServiceSettings, FileValuesAreTextsOrNumbers) {
    TestApp app;
    const auto file = writeFile(app.temporaryDirectory(),
                                R"({"appstoreId": 123456789, "ratio": 1.5, "flag": true,
                                    "linkHost": "https://links.test.invalid"})");
    const ServiceSettings settings(ServiceSettings::fixedEnvironment({}), file);
    EXPECT_EQ(settings.value({"appstoreId", "0"}), "123456789");
    EXPECT_EQ(settings.value({"ratio", "0"}), "1.5");
    // A boolean is dropped as if the key were absent, at the cost of one warning; the other
    // entries of the same file still load.
    EXPECT_EQ(settings.value({"flag", "fallback"}), "fallback");
    EXPECT_EQ(settings.value(kHost), "https://links.test.invalid");
    EXPECT_EQ(app.printed(), std::vector<std::string>{
                                 "WARNING : ServiceSettings : load - setting 'flag' in settings "
                                 "file '" +
                                 file.string() +
                                 "' is neither text nor a number; "
                                 "ignored"});
}

TEST(ServiceSettings, ABadFileIsReportedAndTheDefaultsHold) {
    const struct {
        const char* contents;
        const char* problem;
    } cases[] = {
        {R"({"analyticsKeyIos": "SECRETKEY1234567890X)", "is not valid JSON (error at byte 42)"},
        {R"({"linkHost": "http://x.invalid",})", "is not valid JSON (error at byte 33)"},
        {"", "is not valid JSON (error at byte 1)"},
        {R"(["linkHost"])", "does not hold a JSON object"},
        {R"("linkHost")", "does not hold a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        TestApp app;
        const auto file = writeFile(app.temporaryDirectory(), c.contents);
        const ServiceSettings settings(ServiceSettings::fixedEnvironment({}), file);
        EXPECT_EQ(settings.value(kHost), "https://links.example.invalid");
        EXPECT_EQ(settings.value(kKey), "PLACEHOLDER000000000");
        EXPECT_EQ(app.printed(), std::vector<std::string>{
                                     "WARNING : ServiceSettings : load - settings file '" +
                                     file.string() + "' " + c.problem + "; using the defaults"});
        // The message never quotes the file's contents, which may hold a key.
        EXPECT_FALSE(app.printedContaining("SECRETKEY"));
    }
}

TEST(ServiceSettings, TheEnvironmentStillAppliesWhenTheFileIsBad) {
    TestApp app;
    const auto file = writeFile(app.temporaryDirectory(), "{");
    const ServiceSettings settings(
        ServiceSettings::fixedEnvironment({{"ZORVANE_LINK_HOST", "http://127.0.0.1"}}), file);
    EXPECT_EQ(settings.value(kHost), "http://127.0.0.1");
}

TEST(ServiceSettings, MissingAndUnreadableFiles) {
    TestApp app;
    const auto missing = app.temporaryDirectory() / "nothing-here.json";
    {
        // The last argument says whether the file is expected: when false, a missing file is
        // passed over in silence; when true, it is reported. The defaults apply either way.
        const ServiceSettings optional(ServiceSettings::fixedEnvironment({}), missing, false);
        EXPECT_EQ(optional.value(kHost), "https://links.example.invalid");
        EXPECT_TRUE(app.printed().empty());
    }
    {
        const ServiceSettings required(ServiceSettings::fixedEnvironment({}), missing, true);
        EXPECT_EQ(required.value(kHost), "https://links.example.invalid");
        EXPECT_TRUE(app.printedLine("WARNING : ServiceSettings : load - settings file '" +
                                    missing.string() + "' not found; using the defaults"));
    }
    app.clearPrinted();
    {
        // A directory exists but cannot be read as a file, which earns a different message from a
        // missing one.
        const ServiceSettings directory(ServiceSettings::fixedEnvironment({}),
                                        app.temporaryDirectory(), true);
        EXPECT_EQ(directory.value(kHost), "https://links.example.invalid");
        EXPECT_TRUE(app.printedLine("WARNING : ServiceSettings : load - settings file '" +
                                    app.temporaryDirectory().string() +
                                    "' cannot be read; using the defaults"));
    }
}

TEST(ServiceSettings, DescriptionsHideSecrets) {
    const ServiceSettings settings(
        ServiceSettings::fixedEnvironment({{"ZORVANE_ANALYTICS_KEY_IOS", "REALKEY0123456789ABC"}}),
        std::nullopt);
    EXPECT_EQ(settings.describe(kKey), "analyticsKeyIos = <hidden> (environment)");
    EXPECT_EQ(settings.describe(kHost), "linkHost = https://links.example.invalid (default)");
    EXPECT_EQ(settings.value(kKey), "REALKEY0123456789ABC");
}

TEST(ServiceSettings, TheRuntimeServiceReadsTheProcessEnvironmentAndTheNamedFile) {
    TestApp app;
    const auto file = writeFile(app.temporaryDirectory(), R"({"linkHost": "http://from.file"})");
    const ScopedVariable fileVariable("ZORVANE_SETTINGS_FILE", file.string());
    const ScopedVariable keyVariable("ZORVANE_ANALYTICS_KEY_IOS", "ENVKEY00000000000000");
    // The application was built before the variables were set, so this holds only because the
    // service reads the environment no earlier than this lookup. The key is absent from the file
    // and the host from the environment, which shows both sources in use.
    const auto& settings = app.runtime().service<ServiceSettings>();
    EXPECT_EQ(settings.value(kHost), "http://from.file");
    EXPECT_EQ(settings.value(kKey), "ENVKEY00000000000000");
}

TEST(ServiceSettings, WithoutANamedFileTheDocumentsFolderIsRead) {
    TestApp app;
    // A value inherited from the shell would name another file and keep the documents folder from
    // being read. In that folder the service looks for settings.json, the name writeFile uses.
    unsetenv("ZORVANE_SETTINGS_FILE");
    writeFile(app.documentsDirectory(), R"({"linkHost": "http://from.documents"})");
    EXPECT_EQ(app.runtime().service<ServiceSettings>().value(kHost), "http://from.documents");
}
