/*
 * Pins down the HTML that wraps an ad and the viewport tag and host object that go with it. The
 * page helpers are string functions, tested by exact comparison. The viewport tag and the chosen
 * platform depend on global flags, and the tag on the output size too, so those tests create an
 * app and set its state before asking.
 */
#include "gvkit/GVQuorvex/AdPage.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/core/Globals.hpp"
#include "support/TestApp.hpp"

using gv::Table;

TEST(AdPage, TheStyleBlockCentresTheAdInItsContainer) {
    // The literal text is pinned only here; the tests below build their expected pages from
    // adStyleBlock().
    EXPECT_EQ(gv::adStyleBlock(),
              "#adContainer { width:320; height:50; display: table-cell; vertical-align: middle; "
              "} #adContainer img { max-width: 100%; max-height: 100%; display: block; margin: "
              "0px auto; }");
}

TEST(AdPage, TheStyleBlockGoesIntoTheLastStyleElementElseIntoTheHead) {
    const std::string b = gv::adStyleBlock();
    const std::string css = "<style type=\"text/css\">";
    // The exact opening tag with its type attribute selects the style branch; a plain "<style>"
    // does not, so that page gets a new element in its head. Once the opening tag is found, a
    // missing end leaves the page unchanged even if it has a head. In the head branch the
    // insertion goes before the last "</head>", and an end that precedes its start is ignored.
    // Matching is case-sensitive, so "<HEAD>" is not found.
    const std::pair<std::string, std::string> cases[] = {
        {css + "p{}</style>", css + "p{}" + b + "</style>"},
        {css + "a{}</style><x>" + css + "b{}</style>",
         css + "a{}</style><x>" + css + "b{}" + b + "</style>"},
        {"</style>" + css + "a{}", "</style>" + css + "a{}"},
        {css + "no end, and a <head></head>", css + "no end, and a <head></head>"},
        {"<style>p{}</style><head></head>",
         "<style>p{}</style><head>" + css + b + "</style></head>"},
        {"<html><head><title>t</title></head><body></body></html>",
         "<html><head><title>t</title>" + css + b + "</style></head><body></body></html>"},
        {"<head></head><p></head>", "<head></head><p>" + css + b + "</style></head>"},
        {"</head><head>", "</head><head>"},
        {"<HEAD></HEAD>", "<HEAD></HEAD>"},
        {"<p>a fragment</p>", "<p>a fragment</p>"},
        {"", ""},
    };
    for (const auto& [page, expected] : cases) {
        EXPECT_EQ(gv::insertStyleBlock(page), expected) << page;
    }
}

TEST(AdPage, APictureAdBecomesALinkedImageInTheContainer) {
    EXPECT_EQ(gv::imageLinkPage("http://a.example/i.png", "http://a.example/go?x=1", "<meta/>"),
              "<html><head><meta/><style type=\"text/css\">" + gv::adStyleBlock() +
                  "</style></head><body style=\"margin:0; padding:0;\"><div "
                  "id=\"adContainer\"><a href='http://a.example/go?x=1'><img "
                  "src='http://a.example/i.png'/></a></div></body></html>");
}

TEST(Quorvex, TheViewportTagFollowsTheDevice) {
    struct Case {
        const char* device;
        gv::TablePtr flags;
        int outputWidth;
        std::string content;
    };
    // On an iPad the scale is the output width over 480: 960 gives 2 and 1200 gives 2.5. 3840
    // gives 8, which is halved to 4. Android keeps a range of 1 to 2 at the same 960, and other
    // devices get no scale.
    const Case cases[] = {
        {"android", Table::of({{"android", true}}), 960,
         "width=320; initial-scale=1; minimum-scale=1; maximum-scale=2; user-scalable=0;"},
        {"iPad at 2", Table::of({{"ios", true}, {"iPad", true}}), 960,
         "width=320; initial-scale=2; minimum-scale=2; maximum-scale=2; user-scalable=0;"},
        {"iPad at 2.5", Table::of({{"ios", true}, {"iPad", true}}), 1200,
         "width=320; initial-scale=2.5; minimum-scale=2.5; maximum-scale=2.5; user-scalable=0;"},
        {"iPad at 8, halved", Table::of({{"ios", true}, {"iPad", true}}), 3840,
         "width=320; initial-scale=4; minimum-scale=4; maximum-scale=4; user-scalable=0;"},
        {"an iPhone", Table::of({{"ios", true}}), 960, "width=320; user-scalable=0;"},
        {"the desktop", Table::make(), 960, "width=320; user-scalable=0;"},
    };
    for (const auto& c : cases) {
        // A new app for each row keeps one row's size and flags out of the next.
        testing_support::TestApp app;
        app.setOutputSize(c.outputWidth, c.outputWidth * 2 / 3);
        gv::setGlobal("platform", c.flags);
        EXPECT_EQ(gv::Quorvex::viewportMetaTagForPlatform(),
                  "<meta name=\"viewport\" content=\"" + c.content + "\"/>")
            << c.device;
    }
}

TEST(Quorvex, TheHostIsPublishedWithItsConstantsAndNoPlatformYet) {
    testing_support::TestApp app;
    const auto host = gv::Quorvex::publish("agent/1.0");
    EXPECT_EQ(gv::global<gv::Quorvex>("Quorvex"), host);
    EXPECT_EQ(host->clientIPAddress(), "");
    EXPECT_EQ(host->getUserAgentString(), "agent/1.0");
    EXPECT_FALSE(host->getPlatform());
    // The flags are set after publishing, and the host takes them up when choosePlatform() is
    // called.
    gv::setGlobal("platform", Table::of({{"ios", true}}));
    host->choosePlatform();
    EXPECT_EQ(host->getPlatform(), gv::Quorvex::PLATFORM_IOS);
    // The numbers themselves are fixed, not only the names.
    EXPECT_EQ(gv::Quorvex::PLATFORM_IOS, 0);
    EXPECT_EQ(gv::Quorvex::PLATFORM_ANDROID, 1);
}
