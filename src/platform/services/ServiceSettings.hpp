#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Runtime;

// A named setting that the application declares: its name, its default and whether it is a
// secret (a service key), whose value is never printed.
struct SettingDefinition {
    std::string_view name;
    std::string_view fallback;
    bool secret = false;
};

// Settings of outside services (hosts, identifiers, keys), kept out of the code. A setting's value
// comes from the environment variable ZORVANE_<NAME> ("linkHost" is ZORVANE_LINK_HOST), else from
// the settings file (a JSON object of name to text or number), else from its default.
//
// The file is ZORVANE_SETTINGS_FILE when that is set, else "settings.json" in the documents
// folder; it is optional. A file that cannot be read or is not a JSON object is reported and
// left out entirely, so every setting falls back to the environment and the defaults.
class ServiceSettings {
public:
    enum class Source { Default, File, Environment };
    // Looks up one environment variable; nothing when it is unset or empty.
    using Environment = std::function<std::optional<std::string>(const std::string& variable)>;

    static std::shared_ptr<ServiceSettings> createDefault(Runtime& runtime);

    // `file` is read at once. `required` makes a missing file worth a warning (it was asked for).
    ServiceSettings(Environment environment, std::optional<std::filesystem::path> file,
                    bool required = false);

    // The process environment.
    static Environment processEnvironment();
    // An environment of exactly these variables (tests, tools).
    static Environment fixedEnvironment(std::map<std::string, std::string> variables);
    // "linkHost" -> "ZORVANE_LINK_HOST".
    static std::string environmentVariable(std::string_view name);

    std::string value(const SettingDefinition& definition) const;
    Source source(const SettingDefinition& definition) const;
    // "name = value (source)", with "<hidden>" in place of a secret's value.
    std::string describe(const SettingDefinition& definition) const;

private:
    void readFile(const std::filesystem::path& file, bool required);
    std::optional<std::string> fromEnvironment(const SettingDefinition& definition) const;

    Environment environment_;
    std::map<std::string, std::string, std::less<>> fileValues_;
};

}  // namespace platform
