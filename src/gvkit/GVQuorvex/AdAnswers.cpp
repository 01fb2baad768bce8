/*
 * Extracts the fields of several ad answer formats from raw response text into plain structs. The
 * markup formats are searched for fixed strings and not parsed, so spelling, quotes and attribute
 * order have to match exactly; the JSON format is decoded and its fields are checked one by one.
 * readGmsgLink takes apart a link address instead of a response. The readers share no state and
 * report missing parts through empty optionals, unset fields or an unchanged kind, so callers have
 * to test these before use.
 */
#include "gvkit/GVQuorvex/AdAnswers.hpp"

#include <cmath>
#include <cstdlib>

#include "gvkit/GVQuorvex/AdPage.hpp"
#include "platform/core/Json.hpp"
#include "platform/net/Url.hpp"

namespace gv {

namespace {

// The text from right after `prefix` up to the next `quote`; nothing without both.
std::optional<std::string> quotedAfter(std::string_view body, std::string_view prefix, char quote) {
    // Takes the first prefix and the nearest quote after it. An empty value between quotes is
    // returned as an empty string, which differs from nothing found.
    const auto at = body.find(prefix);
    if (at == std::string_view::npos) return std::nullopt;
    const auto start = at + prefix.size();
    const auto end = body.find(quote, start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(body.substr(start, end - start));
}

constexpr std::size_t kCdataOpen = 9;   // "<![CDATA["
constexpr std::size_t kCdataClose = 3;  // "]]>"

// Cuts by length alone, so the value must be exactly one CDATA section with no blanks around it. A
// wrapped `yes` has 15 characters, and 15 - 9 - 3 leaves 3. An empty section gives an empty
// string, a shorter value nothing.
std::optional<std::string> unwrapped(const std::optional<std::string>& value) {
    if (!value || value->size() < kCdataOpen + kCdataClose) return std::nullopt;
    return value->substr(kCdataOpen, value->size() - kCdataOpen - kCdataClose);
}

// A number, or a text that is wholly one, as long as it is finite and above 0.
std::optional<double> positiveNumber(const Value& value) {
    std::optional<double> number = value.toNumber();
    if (const auto text = value.toString(); text && !text->empty()) {
        char* end = nullptr;
        const double parsed = std::strtod(text->c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        // strtod stops at the first character it cannot use, so `50 ` is accepted once its blank
        // is skipped, while `50px` stops at the `p` and is not taken from here. A text of blanks
        // parses as 0 and falls to the test below, which also drops the infinities and NaN that
        // strtod accepts.
        if (end && *end == '\0') number = parsed;
    }
    if (!number || !std::isfinite(*number) || *number <= 0) return std::nullopt;
    return number;
}

}  // namespace

// Pairs the first opening with the last closing: with `[` and `]` as markers, `[a][b]` gives
// `a][b`. Empty content gives nothing, unlike quotedAfter.
std::optional<std::string> textBetween(std::string_view body, std::string_view open,
                                       std::string_view close) {
    const auto first = body.find(open);
    if (first == std::string_view::npos) return std::nullopt;
    const auto start = first + open.size();
    const auto last = body.rfind(close);
    // Also catches a closing marker that stands before the opening one, where the subtraction
    // below would wrap around.
    if (last == std::string_view::npos || last <= start) return std::nullopt;
    return std::string(body.substr(start, last - start));
}

std::optional<ImageAd> readInmobiAnswer(std::string_view body) {
    auto image = textBetween(body, "<ImageURL>", "</ImageURL>");
    auto click = textBetween(body, "<AdURL>", "</AdURL>");
    // An ad needs both its picture and its click address, so one without the other is no ad.
    if (!image || !click) return std::nullopt;
    return ImageAd{std::move(*image), std::move(*click)};
}

InneractiveAnswer readInneractiveAnswer(std::string_view body) {
    InneractiveAnswer answer;
    // The fields are read independently: an answer without this success marker can still carry
    // addresses, so callers have to look at the flag.
    answer.succeeded = body.find("id=\"inneractive-error\" value=\"OK\"") != std::string_view::npos;
    if (auto id = quotedAfter(body, "id=\"inneractive-cid\" value=\"", '"')) {
        answer.clientId = std::move(*id);
    }
    // The second form is tried only when the first is absent. An empty address counts as found and
    // stops the search.
    answer.clickUrl = quotedAfter(body, "href=\"", '"');
    if (!answer.clickUrl) answer.clickUrl = quotedAfter(body, "a href='", '\'');
    answer.imageUrl = quotedAfter(body, "<img id=\"iaAd\" src=\"", '"');
    if (!answer.imageUrl) answer.imageUrl = quotedAfter(body, "img src=\"", '"');
    return answer;
}

HereweadAnswer readHereweadAnswer(std::string_view body) {
    HereweadAnswer answer;
    // Each field is empty when its element is absent, has no content or is too short to be
    // wrapped. `exists` stays a text for the caller to interpret.
    answer.imageUrl = unwrapped(textBetween(body, "<imageSource>", "</imageSource>"));
    answer.clickUrl = unwrapped(textBetween(body, "<clickUrl>", "</clickUrl>"));
    answer.exists = unwrapped(textBetween(body, "<exists>", "</exists>"));
    return answer;
}

TapitAnswer readTapitAnswer(std::string_view body) {
    TapitAnswer answer;
    const auto decoded = json::decode(std::string(body));
    const auto object = decoded ? decoded->toTable() : nullptr;
    // An array decodes to a list; only an object holds the answer's fields.
    if (!object || object->length() > 0) return answer;
    // Tested before the type, so an answer with both an error and a type is an error.
    if (object->has("error")) {
        answer.kind = TapitAnswer::Kind::Error;
        return answer;
    }
    const std::string type = object->stringOr("type", "");
    if (type == "alert") {
        const auto title = object->string("adtitle");
        const auto decline = object->string("declinestring");
        const auto action = object->string("calltoaction");
        const auto click = object->string("clickurl");
        // All four texts must be present, though they may be empty. kind is set only after this
        // test, so an incomplete alert keeps the default kind.
        if (!title || !decline || !action || !click) return answer;
        answer.kind = TapitAnswer::Kind::Alert;
        answer.title = *title;
        answer.decline = *decline;
        answer.callToAction = *action;
        answer.clickUrl = *click;
        return answer;
    }
    // These three types are handled alike, as markup with a height; an unknown type leaves the
    // answer at its defaults.
    if (type != "banner" && type != "html" && type != "text") return answer;
    const auto html = object->string("html");
    const auto height = positiveNumber(object->get("adHeight"));
    if (!html || !height) return answer;
    // The width is required only from kTallHeight upwards. Below that `adWidth` is not read, and
    // its absence does not reject the ad.
    if (*height >= TapitAnswer::kTallHeight) {
        const auto width = positiveNumber(object->get("adWidth"));
        if (!width) return answer;
        answer.width = *width;
    }
    answer.kind = TapitAnswer::Kind::Markup;
    answer.html = *html;
    answer.height = *height;
    return answer;
}

GmsgLink readGmsgLink(std::string_view address) {
    const auto parts = platform::UrlParts::parse(address);
    GmsgLink link;
    link.path = parts.path;
    std::string query = parts.query.value_or("");
    // Undone before the split, since `a=1&amp;u=x` would otherwise yield a parameter named `amp;u`
    // and the target would be missed.
    replaceAll(query, "&amp;", "&");
    replaceAll(query, "&lt;", "<");
    replaceAll(query, "&gt;", ">");
    std::size_t start = 0;
    // An empty query makes one pass over an empty pair. Setting start to one past the end then
    // stops the loop.
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string_view pair(query.data() + start, end - start);
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == "u") {
            // Decoded only after the split, so an encoded `%26` inside the target does not end it.
            // The value starts after the first `=` and may contain more of them; when `u` is
            // repeated, the last one wins.
            link.target = platform::percentDecode(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return link;
}

}  // namespace gv
