/*
 * Feeds literal response bodies and link addresses to the ad networks' parsers and compares the
 * fields they return. No app or server is needed, because each parser works on the string alone.
 * The tables mix complete answers with truncated, empty and malformed ones, which have to come
 * back as missing or unavailable rather than throw. Each check prints its input on failure, so the
 * failing row can be found.
 */
#include "gvkit/GVQuorvex/AdAnswers.hpp"

#include <gtest/gtest.h>

using Kind = gv::TapitAnswer::Kind;

TEST(AdAnswers, TextBetweenRunsFromTheFirstOpeningToTheLastClosingTag) {
    struct Case {
        std::string body;
        std::optional<std::string> text;
    };
    // With two elements the result spans both: "<a>x</a><a>y</a>" gives "x</a><a>y", since the
    // search for the closing tag runs from the end. Empty text counts as missing, as does a
    // closing tag that stands before the opening one.
    const Case cases[] = {
        {"<a>x</a>", "x"},         {"..<a>x</a><a>y</a>..", "x</a><a>y"},
        {"<a></a>", std::nullopt}, {"</a><a>x", std::nullopt},
        {"<a>x", std::nullopt},    {"<a>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(gv::textBetween(c.body, "<a>", "</a>"), c.text) << c.body;
}

TEST(AdAnswers, InmobiNeedsBothAPictureAndALink) {
    const auto ad = gv::readInmobiAnswer(
        "<Ads><Ad><ImageURL>http://i.example/a.png</ImageURL><AdURL>"
        "http://c.example/go</AdURL></Ad></Ads>");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->imageUrl, "http://i.example/a.png");
    EXPECT_EQ(ad->clickUrl, "http://c.example/go");
    // Each body lacks one of the two parts. An empty ImageURL element counts as lacking too, so a
    // picture without an address never becomes an ad.
    for (const char* body : {"<ImageURL>i</ImageURL>", "<AdURL>c</AdURL>",
                             "<ImageURL></ImageURL><AdURL>c</AdURL>", "no ad", ""}) {
        EXPECT_FALSE(gv::readInmobiAnswer(body)) << body;
    }
}

TEST(AdAnswers, InneractiveReadsItsMarkClientIdLinkAndPicture) {
    struct Case {
        std::string body;
        bool succeeded;
        std::string clientId;
        std::optional<std::string> click;
        std::optional<std::string> image;
    };
    const std::string ok = R"(<input id="inneractive-error" value="OK"/>)";
    const std::string cid = R"(<input id="inneractive-cid" value="77"/>)";
    // Success depends on the "OK" mark alone: the third row has a link and a picture but no mark,
    // so both are still read while the answer is unavailable. The client id falls back to "0" when
    // its element is absent or its value has no closing quote.
    const Case cases[] = {
        {ok + cid + R"(<a href="http://c/"><img id="iaAd" src="http://i/a.png"/></a>)", true, "77",
         "http://c/", "http://i/a.png"},
        // The single-quoted link and the plain picture are the second choices.
        {ok + R"(<a href='http://c/'><img src="http://i/b.png"/></a>)", true, "0", "http://c/",
         "http://i/b.png"},
        {cid + R"(<a href="http://c/"><img src="http://i/a.png"/>)", false, "77", "http://c/",
         "http://i/a.png"},
        {R"(<input id="inneractive-error" value="Error"/>)", false, "0", std::nullopt,
         std::nullopt},
        {R"(id="inneractive-cid" value="unclosed)", false, "0", std::nullopt, std::nullopt},
        {"", false, "0", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto answer = gv::readInneractiveAnswer(c.body);
        EXPECT_EQ(answer.succeeded, c.succeeded) << c.body;
        EXPECT_EQ(answer.clientId, c.clientId) << c.body;
        EXPECT_EQ(answer.clickUrl, c.click) << c.body;
        EXPECT_EQ(answer.imageUrl, c.image) << c.body;
        // Availability needs the mark, the link and the picture together, so the expected value is
        // worked out from those columns instead of being listed again.
        EXPECT_EQ(answer.available(), c.succeeded && c.click && c.image) << c.body;
    }
}

TEST(AdAnswers, HereweadValuesLoseTheirCdataWrappingAndShortOnesCountAsMissing) {
    // Builds an element the way the network sends it, with its value inside a CDATA section.
    const auto wrapped = [](const std::string& tag, const std::string& value) {
        return "<" + tag + "><![CDATA[" + value + "]]></" + tag + ">";
    };
    const std::string picture = wrapped("imageSource", "http://i/a.png");
    const std::string link = wrapped("clickUrl", "http://c/");
    struct Case {
        std::string body;
        bool available;
        bool noAdMark;
    };
    // The wrapping takes 9 + 3 = 12 characters. "short" has 5, so it is missing, while a bare
    // "<![CDATA[]]>" has exactly 12 and counts as a present, empty value. The unwrapped "0" in
    // exists is too short as well, so it is no refusal and that ad stays available. A missing link
    // makes an ad unavailable without setting the no-ad mark.
    const Case cases[] = {
        {picture + link + wrapped("exists", "1"), true, false},
        {picture + link, true, false},
        {picture + link + wrapped("exists", "0"), false, true},
        {picture, false, false},
        // Shorter than "<![CDATA[" and "]]>" together: missing, never cut out of range.
        {"<imageSource>short</imageSource>" + link, false, false},
        {picture + link + "<exists>0</exists>", true, false},
        {"<imageSource><![CDATA[]]></imageSource><clickUrl><![CDATA[]]></clickUrl>", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const auto answer = gv::readHereweadAnswer(c.body);
        EXPECT_EQ(answer.available(), c.available) << c.body;
        EXPECT_EQ(answer.noAdMark(), c.noAdMark) << c.body;
    }
    // The table checks only the two flags; here the values themselves must come out without their
    // wrapping.
    const auto full = gv::readHereweadAnswer(picture + link);
    EXPECT_EQ(full.imageUrl, "http://i/a.png");
    EXPECT_EQ(full.clickUrl, "http://c/");
}

TEST(AdAnswers, TapitAnswersAreObjectsWithUsableFields) {
    struct Case {
        std::string body;
        Kind kind;
        bool tall;
    };
    // Sizes may be numbers or numeric strings. A height of 50 is not tall, while 53 and 250 are.
    // Zero, a negative width, a word and 1e999, which is beyond the range of a double, are
    // unusable. An error field wins even over a complete banner, and an alert with only its title
    // is unavailable. Valid JSON that is not an object is treated like text that is not JSON.
    const Case cases[] = {
        {R"({"type": "banner", "html": "<b>ad</b>", "adHeight": 50, "adWidth": 320})", Kind::Markup,
         false},
        {R"({"type": "html", "html": "<b>ad</b>", "adHeight": "250", "adWidth": "300"})",
         Kind::Markup, true},
        {R"({"type": "text", "html": "ad", "adHeight": 53, "adWidth": 300})", Kind::Markup, true},
        // A tall ad needs a usable width, a short one does not.
        {R"({"type": "banner", "html": "ad", "adHeight": 50})", Kind::Markup, false},
        {R"({"type": "banner", "html": "ad", "adHeight": 250})", Kind::Unavailable, false},
        {R"({"type": "banner", "html": "ad", "adHeight": 250, "adWidth": -3})", Kind::Unavailable,
         false},
        {R"({"type": "banner", "html": "ad", "adHeight": 0})", Kind::Unavailable, false},
        {R"({"type": "banner", "html": "ad", "adHeight": "tall"})", Kind::Unavailable, false},
        {R"({"type": "banner", "html": "ad", "adHeight": 1e999})", Kind::Unavailable, false},
        {R"({"type": "banner", "html": 5, "adHeight": 50})", Kind::Unavailable, false},
        {R"({"type": "banner", "adHeight": 50})", Kind::Unavailable, false},
        {R"({"type": "video", "html": "ad", "adHeight": 50})", Kind::Unavailable, false},
        {R"({"error": "no ad"})", Kind::Error, false},
        {R"({"error": "no ad", "type": "banner", "html": "a", "adHeight": 50})", Kind::Error,
         false},
        {R"({"type": "alert", "adtitle": "Play", "declinestring": "No", "calltoaction": "Yes",
             "clickurl": "http://c/"})",
         Kind::Alert, false},
        {R"({"type": "alert", "adtitle": "Play"})", Kind::Unavailable, false},
        {R"([{"type": "banner"}])", Kind::Unavailable, false},
        {R"("banner")", Kind::Unavailable, false},
        {"not json", Kind::Unavailable, false},
        {"", Kind::Unavailable, false},
    };
    for (const auto& c : cases) {
        const auto answer = gv::readTapitAnswer(c.body);
        EXPECT_EQ(answer.kind, c.kind) << c.body;
        // Checked for every kind: a height of 250 without a width is unavailable and must not
        // report itself as tall either.
        EXPECT_EQ(answer.isTall(), c.tall) << c.body;
    }
    // The kind alone would not reveal swapped fields, so the four alert texts are checked one by
    // one.
    const auto alert = gv::readTapitAnswer(
        R"({"type": "alert", "adtitle": "Play", "declinestring": "No", "calltoaction": "Yes",
            "clickurl": "http://c/"})");
    EXPECT_EQ(alert.title, "Play");
    EXPECT_EQ(alert.decline, "No");
    EXPECT_EQ(alert.callToAction, "Yes");
    EXPECT_EQ(alert.clickUrl, "http://c/");
}

TEST(AdAnswers, AGmsgAddressGivesItsPathAndTheDecodedTargetOfItsQuery) {
    struct Case {
        std::string address;
        std::string path;
        std::optional<std::string> target;
    };
    // HTML entities are decoded before the query is split; otherwise "&amp;u=" would yield a
    // parameter named "amp;u", and "a%3Cb%3E&lt;c" would end at the "&". Percent decoding follows,
    // leaving the malformed "%zz" and the "+" as they are. A value starts after the first "=", so
    // "one=two" stays whole. Without a u parameter there is no target, but the path is still
    // given.
    const Case cases[] = {
        {"gmsg://mobileads.example/click?u=http%3A%2F%2Fc.example%2Fgo%3Fa%3D1", "/click",
         "http://c.example/go?a=1"},
        {"gmsg://mobileads.example/open?x=1&amp;u=http%3A%2F%2Fo.example%2F&amp;y=2", "/open",
         "http://o.example/"},
        {"gmsg://mobileads.example/open?u=a%3Cb%3E&lt;c", "/open", "a<b><c"},
        {"gmsg://mobileads.example/open?u=%zz+1", "/open", "%zz+1"},
        {"gmsg://mobileads.example/open?u=one=two", "/open", "one=two"},
        {"gmsg://mobileads.example/click?x=1", "/click", std::nullopt},
        {"gmsg://mobileads.example/click", "/click", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto link = gv::readGmsgLink(c.address);
        EXPECT_EQ(link.path, c.path) << c.address;
        EXPECT_EQ(link.target, c.target) << c.address;
    }
}
