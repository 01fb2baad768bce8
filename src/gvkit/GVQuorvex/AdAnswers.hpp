#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gv {

// Readers of the ad servers' answers to the script adapters. Each reads text from outside and
// only reads it: nothing in an answer is run, and an answer that is not what the reader expects
// gives "not available".

// A picture and the address a tap on it opens.
struct ImageAd {
    std::string imageUrl;
    std::string clickUrl;
};

// The text between the first `open` and the last `close` after it, at least one character;
// nothing when there is none.
std::optional<std::string> textBetween(std::string_view body, std::string_view open,
                                       std::string_view close);

// inmobi: the picture between <ImageURL> tags and the address between <AdURL> tags.
std::optional<ImageAd> readInmobiAnswer(std::string_view body);

// inneractive: whether the answer carries its success mark, the client id it gives ("0" when
// none) and its picture and link when it has them.
struct InneractiveAnswer {
    bool succeeded = false;
    std::string clientId = "0";
    std::optional<std::string> clickUrl;
    std::optional<std::string> imageUrl;

    bool available() const { return succeeded && clickUrl && imageUrl; }
};
InneractiveAnswer readInneractiveAnswer(std::string_view body);

// herewead: the picture, the link and the existence mark, each unwrapped from its CDATA section
// (its first 9 and last 3 characters); a value too short to have been wrapped counts as missing.
struct HereweadAnswer {
    std::optional<std::string> imageUrl;
    std::optional<std::string> clickUrl;
    std::optional<std::string> exists;

    // The server says it has no ad, and wants its beacon picture fetched.
    bool noAdMark() const { return imageUrl && clickUrl && exists == "0"; }
    bool available() const { return imageUrl && clickUrl && !noAdMark(); }
};
HereweadAnswer readHereweadAnswer(std::string_view body);

// tapit: a JSON object. An error, an ad of a kind the adapter does not show, or one whose
// fields cannot be used, is `Unavailable`; an alert ad brings its texts; a banner, html or text
// ad its markup and size (the width is needed only for a tall ad, of 53 units or more).
struct TapitAnswer {
    enum class Kind { Unavailable, Error, Alert, Markup };
    static constexpr double kTallHeight = 53;

    Kind kind = Kind::Unavailable;
    std::string html;
    double width = 0;
    double height = 0;
    std::string title;
    std::string decline;
    std::string callToAction;
    std::string clickUrl;

    bool isTall() const { return kind == Kind::Markup && height >= kTallHeight; }
};
TapitAnswer readTapitAnswer(std::string_view body);

// admob: the path of a "gmsg://" address ("/click", "/open" ...) and its target, the
// percent-decoded `u` of its query (read after "&amp;", "&lt;" and "&gt;" are turned back).
struct GmsgLink {
    std::string path;
    std::optional<std::string> target;
};
GmsgLink readGmsgLink(std::string_view address);

}  // namespace gv
