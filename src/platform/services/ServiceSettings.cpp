/*
 * Resolves named settings from three layers, asked in the order environment, file values,
 * fallback. The file is read once, in the constructor, into fileValues_, while the environment is
 * asked again at each lookup, so later edits to the file go unseen. The file problems checked here
 * end in warnings and leave the other layers working. value() and source() must walk the layers in
 * the same order, since describe() prints the answers of both together.
 */
#include "platform/services/ServiceSettings.hpp"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.hpp"
#include "platform/core/Value.hpp"
#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

constexpr std::string_view kModule = "ServiceSettings";
constexpr const char* kFileVariable = "ZORVANE_SETTINGS_FILE";
constexpr const char* kFileName = "settings.json";

void warnAboutFile(const std::filesystem::path& file, std::string_view problem) {
    gv::warn(kModule, "load", "settings file '" + file.string() + "' " + std::string(problem));
}

// A JSON value as the text of a setting; nothing for kinds that have no such text.
std::optional<std::string> settingText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<long long>());
        // The parser stores non-negative integers as unsigned, so values above the long long
        // range, such as 18446744073709551615, keep their digits.
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<unsigned long long>());
        case nlohmann::json::value_t::number_float:
            return gv::formatNumber(value.get<double>());
        // Booleans, null, arrays and objects end here, and readFile() then skips that entry with a
        // warning.
        default:
            return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<ServiceSettings> ServiceSettings::createDefault(Runtime& runtime) {
    auto environment = processEnvironment();
    if (auto file = environment(kFileVariable)) {
        // A file named by the variable replaces the one in the documents folder altogether: if it
        // is missing, settings.json is not tried.
        return std::make_shared<ServiceSettings>(environment, std::filesystem::path(*file), true);
    }
    const auto file = runtime.service<Folders>().documentsDirectory() / kFileName;
    return std::make_shared<ServiceSettings>(environment, file, false);
}

ServiceSettings::ServiceSettings(Environment environment, std::optional<std::filesystem::path> file,
                                 bool required)
    : environment_(std::move(environment)) {
    if (file) readFile(*file, required);
}

ServiceSettings::Environment ServiceSettings::processEnvironment() {
    return [](const std::string& variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable.c_str());
        // An empty variable counts as unset, so it cannot blank out a file value or a fallback.
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
}

ServiceSettings::Environment ServiceSettings::fixedEnvironment(
    std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& variable) {
        auto it = variables.find(variable);
        // Keeps the same rule for empty values as processEnvironment(), so both behave alike in a
        // lookup.
        if (it == variables.end() || it->second.empty()) return std::optional<std::string>();
        return std::optional<std::string>(it->second);
    };
}

// An underscore goes before a capital only after a lower-case letter or digit, and a character
// that is neither letter nor digit becomes one: "ad2Key.id" gives ZORVANE_AD2_KEY_ID, while
// "URLBase" gives ZORVANE_URLBASE. Different names can thus meet in one variable, as "a.b" and
// "a_b" do.
std::string ServiceSettings::environmentVariable(std::string_view name) {
    std::string variable = "ZORVANE_";
    bool afterLowerOrDigit = false;
    for (const char c : name) {
        // The cast matters: the cctype functions are undefined for a negative char other than EOF.
        const auto u = static_cast<unsigned char>(c);
        if (std::isupper(u) && afterLowerOrDigit) variable += '_';
        variable += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
        afterLowerOrDigit = std::islower(u) || std::isdigit(u);
    }
    return variable;
}

std::string ServiceSettings::value(const SettingDefinition& definition) const {
    if (auto fromEnv = fromEnvironment(definition)) return *fromEnv;
    if (auto it = fileValues_.find(definition.name); it != fileValues_.end()) return it->second;
    return std::string(definition.fallback);
}

ServiceSettings::Source ServiceSettings::source(const SettingDefinition& definition) const {
    if (fromEnvironment(definition)) return Source::Environment;
    if (fileValues_.count(definition.name)) return Source::File;
    return Source::Default;
}

std::string ServiceSettings::describe(const SettingDefinition& definition) const {
    // Indexed by the Source value, so the order must match the enum: Default 0, File 1,
    // Environment 2.
    static constexpr const char* kSourceNames[] = {"default", "settings file", "environment"};
    const std::string shown = definition.secret ? "<hidden>" : value(definition);
    return std::string(definition.name) + " = " + shown + " (" +
           kSourceNames[static_cast<int>(source(definition))] + ")";
}

std::optional<std::string> ServiceSettings::fromEnvironment(
    const SettingDefinition& definition) const {
    if (!environment_) return std::nullopt;
    return environment_(environmentVariable(definition.name));
}

void ServiceSettings::readFile(const std::filesystem::path& file, bool required) {
    std::error_code error;
    // With the error_code overload a failed check does not throw; it counts as not found.
    if (!std::filesystem::exists(file, error)) {
        if (required) warnAboutFile(file, "not found; using the defaults");
        return;
    }
    const auto contents = Files::readText(file);
    if (!contents) {
        warnAboutFile(file, "cannot be read; using the defaults");
        return;
    }

    // The parser's own message quotes the text it choked on, which may be a key: give the
    // position only.
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*contents);
    } catch (const nlohmann::json::parse_error& e) {
        warnAboutFile(file, "is not valid JSON (error at byte " + std::to_string(e.byte) +
                                "); using the defaults");
        return;
    }
    if (!document.is_object()) {
        warnAboutFile(file, "does not hold a JSON object; using the defaults");
        return;
    }
    for (const auto& [name, entry] : document.items()) {
        if (auto text = settingText(entry)) {
            // Numbers are kept as text, so 8080 and "8080" in the file give the same setting.
            fileValues_[name] = *text;
        } else {
            gv::warn(kModule, "load",
                     "setting '" + name + "' in settings file '" + file.string() +
                         "' is neither text nor a number; ignored");
        }
    }
}

}  // namespace platform
