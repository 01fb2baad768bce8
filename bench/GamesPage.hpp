/*
 * Builds the same HTML text on every call: a fixed head with its styles, then numbered rows added
 * in a loop.
 */
#pragma once

#include <string>

namespace bench_pages {

// 60 games, each a row of icon, title, description and a button: about 20 KB.
inline std::string gamesPage() {
    // Icon and button both float, so `overflow: hidden` is what makes a row enclose them.
    std::string page = R"(<html><head><style>
body { margin: 0; font-family: sans-serif; background: #1b1b24; color: #eeeeee; }
.game { overflow: hidden; border-bottom: 1px solid #444; padding: 6px; }
.game img { float: left; width: 57px; height: 57px; margin-right: 8px; }
.game h2 { font-size: 14px; margin: 0 0 4px 0; }
.game p { font-size: 11px; margin: 0; color: #bbbbbb; }
a.get { float: right; background: #2a7; color: white; padding: 4px 10px; text-decoration: none; }
</style></head><body>)";
    for (int i = 1; i <= 60; ++i) {
        const std::string n = std::to_string(i);
        // The link precedes the heading because a float placed after the text would start below
        // it. Row 7 gets icons/7.png, an id ending in game7 and "Game number 7".
        page += "<div class=\"game\"><img src=\"icons/" + n +
                ".png\"><a class=\"get\" "
                "href=\"market://details?id=com.example.game" +
                n + "\">Get</a><h2>Game number " + n +
                "</h2><p>An arcade game of quick taps and sharp eyes, with three modes, " +
                "daily goals, a leaderboard for friends and a new street to explore every "
                "week. Free to play, no account needed.</p></div>\n";
    }
    return page + "</body></html>";
}

}  // namespace bench_pages
