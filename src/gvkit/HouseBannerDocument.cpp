/*
 * Turns a JSON text into a list of house banners, dropping bad entries one by one instead of
 * refusing the whole document. readHouseBanners checks the size, decodes the text and hands the
 * named entries to readBanner, which either returns a filled banner or adds one console line to
 * the shared message list and returns nothing. A refused document leaves banners unset, while a
 * document whose entries were all skipped gives an empty list.
 */
#include "gvkit/HouseBannerDocument.hpp"

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "platform/core/Json.hpp"

namespace gv {

namespace {

constexpr std::size_t kMaxNameBytes = 64;

bool isObject(const TablePtr& table) {
    // A list is a table whose integer run covers all its entries, so length equals size. {"a": 1}
    // has size 1 and length 0 and passes; ["a"] has 1 and 1 and fails. An empty table passes,
    // since it could be either.
    return table && (table->empty() || table->length() != table->size());
}

std::string skipped(const std::string& name, const std::string& reason) {
    return "WARNING: Fullbanner \"" + printableName(name) + "\" skipped: " + reason;
}

std::optional<HouseBanner> readBanner(const std::string& name, const Value& value,
                                      std::vector<std::string>& messages) {
    if (!isPlainFileName(name)) {
        messages.push_back(skipped(name, "its name is not a plain file name"));
        return std::nullopt;
    }
    const auto entry = value.toTable();
    if (!isObject(entry)) {
        messages.push_back(skipped(name, "it is not an object"));
        return std::nullopt;
    }
    HouseBanner banner;
    banner.name = name;
    const auto apps = entry->table("apps");
    if (!apps || apps->size() != apps->length()) {
        messages.push_back(skipped(name, "apps is not a list"));
        return std::nullopt;
    }
    for (std::size_t i = 1; i <= apps->length(); ++i) {
        // An element that gives no text is left out without a message, and the banner is kept.
        if (const auto app = apps->at(i).toString()) banner.apps.push_back(*app);
    }
    const auto img = entry->string("img");
    if (!img) {
        messages.push_back(skipped(name, "img is not a text"));
        return std::nullopt;
    }
    banner.img = *img;
    const Value url = entry->get("url");
    if (!url.isNil() && !url.isString()) {
        messages.push_back(skipped(name, "url is not a text"));
        return std::nullopt;
    }
    banner.url = url.toString();
    banner.purge = entry->get("purge") == Value("true");
    return banner;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    // The explicit count of 3 keeps the NUL in the set; a view made from the bare literal would
    // end before it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

HouseBannerReading readHouseBanners(std::string_view text) {
    HouseBannerReading reading;
    if (text.size() > kMaxHouseBannerDocumentBytes) {
        reading.messages.push_back("WARNING: Fullbanner Info is larger than 256 KiB");
        return reading;
    }
    const auto decoded = json::decode(std::string(text));
    const auto document = decoded ? decoded->toTable() : nullptr;
    if (!isObject(document)) {
        reading.messages.push_back("WARNING: Fullbanner Info is not a JSON object");
        return reading;
    }
    std::vector<HouseBanner> banners;
    for (const auto& [key, value] : document->entries()) {
        const auto name = key.toString();
        if (!name) continue;
        if (auto banner = readBanner(*name, value, reading.messages)) {
            banners.push_back(std::move(*banner));
        }
    }
    reading.banners = std::move(banners);
    return reading;
}

}  // namespace gv
