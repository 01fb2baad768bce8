/*
 * Turns the text of the ad configuration into typed records without letting one wrong member spoil
 * the rest. `readAdInfo` decodes the JSON and checks the root, then a `Reader` walks its three
 * sections, filling a document and adding a message for most of what it skips. Only an unreadable
 * text or a root that is not an object leaves the result without a document. `printableName`
 * cleans names taken from the text before they enter a message.
 */
#include "gvkit/GVAds/AdInfoDocument.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Json.hpp"

namespace gv {

namespace {

constexpr const char* kInvalidJson = "GVAds :: Error :: Ad info response contained invalid json";
constexpr const char* kNotAnObject = "GVAds :: Error :: Ad info document is not a JSON object";
constexpr const char* kWarning = "GVAds :: Warning :: Ad info ";

// Decoded JSON: an array is a table of its list part alone; an object has none (an empty table
// is taken for an empty object, as either would be).
bool isObject(const TablePtr& table) {
    // An object has no list part, so its length is 0 however many members it has.
    return table && table->length() == 0;
}

bool isList(const TablePtr& table) {
    // Equal counts mean that no entry lies outside the list part: three items give 3 and 3, while
    // an object with two members gives 2 and 0 and fails. An empty table passes both tests.
    return table && table->size() == table->length();
}

std::optional<double> finiteNumber(const TablePtr& table, const char* key) {
    // The table must not be null. A caller can't tell a missing number from a wrong one: both give
    // none, without a message.
    const auto number = table->number(key);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

std::optional<std::vector<std::string>> stringList(const Value& value) {
    const auto list = value.toTable();
    // A value that is no list gives none, whereas an empty list gives an empty vector. Items
    // without a string form are dropped and the others keep their order.
    if (!isList(list)) return std::nullopt;
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= list->length(); ++i) {
        if (auto text = list->at(i).toString()) out.push_back(std::move(*text));
    }
    return out;
}

// Writes its warnings straight into the caller's reading, which must outlive it.
class Reader {
public:
    explicit Reader(AdInfoReading& reading) : reading_(reading) {}

    void read(const TablePtr& root) {
        AdInfoDocument document;
        readConfigs(root->get("configs"), document);
        readNetworks(root->get("networks"), document);
        readTypes(root->get("types"), document);
        // Set whatever the sections contained, so a root with no usable member still yields a
        // document, with its parts absent or empty.
        reading_.document = std::move(document);
    }

private:
    void warn(const std::string& what) { reading_.messages.push_back(kWarning + what); }

    // A member that must be an object when present: the table, or none with a warning.
    TablePtr object(const Value& value, const std::string& member) {
        // Absence is silent here; a section whose absence deserves a warning is tested by its
        // caller first, as `readTypes` does.
        if (value.isNil()) return nullptr;
        const auto table = value.toTable();
        if (isObject(table)) return table;
        warn("member " + member + " is not an object");
        return nullptr;
    }

    void readConfigs(const Value& value, AdInfoDocument& document) {
        const auto configs = object(value, "configs");
        if (!configs) return;
        if (const auto banner = object(configs->get("banner"), "configs.banner")) {
            // An empty `banner` object still makes a configuration, one without a period, so
            // `GVAds::apply` passes it on; a missing object makes none.
            document.banner = BannerConfiguration{finiteNumber(banner, "cyclingPeriod")};
        }
        if (const auto interstitial =
                object(configs->get("interstitial"), "configs.interstitial")) {
            document.interstitial =
                InterstitialConfiguration{finiteNumber(interstitial, "cutOffTimer")};
        }
        // Kept as the raw value, whatever its type, with no check of its shape.
        const Value incentivized = configs->get("incentivizedInterstitial");
        if (!incentivized.isNil()) document.incentivizedInterstitial = incentivized;
    }

    void readNetworks(const Value& value, AdInfoDocument& document) {
        const auto networks = value.toTable();
        if (!isList(networks)) {
            warn(value.isNil() ? "document has no member networks"
                               : "member networks is not a list");
            return;
        }
        // Lists count from 1, and so do the positions in the warnings: "network 2" is the second
        // entry.
        for (std::size_t i = 1; i <= networks->length(); ++i) {
            if (auto entry = readNetwork(networks->at(i), i)) {
                document.networks.push_back(std::move(*entry));
            }
        }
    }

    std::optional<AdNetworkEntry> readNetwork(const Value& value, std::size_t index) {
        const std::string position = "network " + std::to_string(index);
        const auto table = value.toTable();
        if (!isObject(table)) {
            warn(position + " is not an object");
            return std::nullopt;
        }
        AdNetworkEntry entry;
        // Name and type list are the two required members; without either the entry is dropped.
        // The name is read first so that later warnings can use it instead of the position.
        const auto name = table->string("name");
        if (!name) {
            warn(position + " has no name");
            return std::nullopt;
        }
        entry.name = *name;
        auto type = stringList(table->get("type"));
        // Only a missing or malformed list is refused. An empty one is kept, as an entry that
        // serves no kind.
        if (!type) {
            warn("network \"" + printableName(entry.name) + "\" has no type list");
            return std::nullopt;
        }
        entry.type = std::move(*type);
        // The document must say true outright; a missing or wrongly typed flag counts as false.
        entry.enabled = table->boolean("enabled").value_or(false);
        // Parameters that are not an object are left nil without a warning, and the entry itself
        // stays.
        if (const auto params = table->table("networkParams"); isObject(params)) {
            entry.networkParams = params;
        }
        entry.weight = finiteNumber(table, "weight");
        entry.bannerWeight = finiteNumber(table, "bannerWeight");
        entry.interstitialWeight = finiteNumber(table, "interstitialWeight");
        entry.incentivizedInterstitialWeight =
            finiteNumber(table, "incentivizedInterstitialWeight");
        entry.moreGamesWeight = finiteNumber(table, "moreGamesWeight");
        entry.bannerBackfillPriority = finiteNumber(table, "bannerBackfillPriority");
        entry.interstitialBackfillPriority = finiteNumber(table, "interstitialBackfillPriority");
        // Stays optional, unlike `enabled`, so that an absent flag remains distinct from false.
        entry.cache = table->boolean("cache");
        return entry;
    }

    void readTypes(const Value& value, AdInfoDocument& document) {
        if (value.isNil()) {
            warn("document has no member types");
            return;
        }
        const auto types = object(value, "types");
        if (!types) return;
        const auto screens = object(types->get("interstitials"), "types.interstitials");
        if (!screens) return;
        std::vector<std::pair<std::string, AdScreenEntry>> records;
        for (const auto& [key, entryValue] : screens->entries()) {
            // A key without a string form is named by its description, so its screen is still
            // recorded.
            const std::string name = key.toString().value_or(key.describe());
            const auto table = entryValue.toTable();
            if (!isObject(table)) {
                warn("screen \"" + printableName(name) + "\" is not an object");
                // One malformed screen costs only itself; those after it are still read.
                continue;
            }
            AdScreenEntry entry;
            entry.prob = finiteNumber(table, "prob");
            entry.networks = stringList(table->get("networks"));
            entry.ignoreCutOff = table->boolean("ignoreCutOff").value_or(false);
            entry.enabled = table->get("enabled");
            records.emplace_back(name, std::move(entry));
        }
        // An `interstitials` object without usable screens gives an empty list, not an absent one.
        document.interstitials = std::move(records);
    }

    AdInfoReading& reading_;
};

}  // namespace

bool AdNetworkEntry::serves(std::string_view kind) const {
    // The match is exact and case-sensitive: "Banner" does not serve "banner".
    return std::find(type.begin(), type.end(), kind) != type.end();
}

AdInfoReading readAdInfo(std::string_view text) {
    AdInfoReading reading;
    const auto decoded = json::decode(std::string(text));
    if (!decoded) {
        reading.messages.emplace_back(kInvalidJson);
        return reading;
    }
    const auto root = decoded->toTable();
    // An empty JSON array passes as an empty object; it gives a document without records and
    // warnings about the missing networks and types.
    if (!isObject(root)) {
        reading.messages.emplace_back(kNotAnObject);
        return reading;
    }
    Reader(reading).read(root);
    return reading;
}

std::string printableName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kMaxBytes = 64;
    std::string out;
    for (const char c : name.substr(0, kMaxBytes)) {
        // Plain `char` may be signed, and a negative value would index outside `kHex`. The byte
        // 0xc3 becomes \xc3: high half 12 picks "c", low half 3 picks "3".
        const auto u = static_cast<unsigned char>(c);
        // A backslash is escaped too, as \x5c, so one in the name can't be mistaken for the start
        // of an escape.
        if (u >= 0x20 && u < 0x7f && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
    // The limit counts input bytes, not output: a 70-byte name gives its first 64 and the dots,
    // and with every byte escaped that is 64 * 4 + 3 = 259 characters.
    if (name.size() > kMaxBytes) out += "...";
    return out;
}

}  // namespace gv
