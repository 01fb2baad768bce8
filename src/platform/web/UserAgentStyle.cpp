/*
 * Holds the default page style as one constant string. Most rules only give an element its usual
 * display, font and margins; the first group hides elements together with all they contain, so
 * text inside a form or a label does not appear either. The rule for html carries the one
 * "!important" here, which by the CSS cascade outranks what a page declares for the same property.
 */
#include "platform/web/UserAgentStyle.hpp"

namespace platform {

// The string is a literal: it lasts for the whole run, and the caller must not free it. Sizes in
// em build on the body's 16px, so an h1 directly in the body gets 32px text and, as margins use
// the element's own font size, about 21px above and below.
const char* userAgentStyleSheet() {
    // Everything up to the closing delimiter is part of the sheet, so a C++ comment written among
    // the rules would reach the CSS parser as text.
    return R"css(
html { display: block !important; height: 100%; width: 100%; position: relative; }
head, style, script, title, meta, link, base, template, noembed, param,
form, input, button, select, option, optgroup, textarea, label, fieldset, legend,
iframe, frame, frameset, object, embed, applet, audio, video, canvas, map, area, datalist {
    display: none;
}
body {
    display: block; margin: 8px; height: auto;
    font-family: sans-serif; font-size: 16px; line-height: normal; color: black;
}
p { display: block; margin-top: 1em; margin-bottom: 1em; }
b, strong { display: inline; font-weight: bold; }
i, em, cite, var, dfn { display: inline; font-style: italic; }
u, ins { display: inline; text-decoration: underline; }
s, strike, del { display: inline; text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
tt, code, kbd, samp { display: inline; font-family: monospace; }
center { display: block; text-align: center; }
div, section, article, aside, header, footer, nav, main, address, figure, figcaption,
hgroup, details, summary, dl, dt { display: block; }
dd { display: block; margin-left: 40px; }
blockquote { display: block; margin: 1em 40px; }
pre { display: block; white-space: pre; font-family: monospace; margin: 1em 0; }
hr {
    display: block; height: 0; margin: 0.5em auto; border-style: inset; border-width: 1px;
    border-color: #a0a0a0;
}
h1 { display: block; font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { display: block; font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { display: block; font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { display: block; margin: 1.33em 0; font-weight: bold; }
h5 { display: block; font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { display: block; font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
ul, menu, dir { display: block; list-style-type: disc; margin: 1em 0; padding-left: 40px; }
ol { display: block; list-style-type: decimal; margin: 1em 0; padding-left: 40px; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
a { display: inline; color: #0000ee; text-decoration: underline; cursor: pointer; }
a:visited { color: #551a8b; }
img { display: inline-block; }
span, font, abbr, acronym, q, mark, time, data, output { display: inline; }
br { display: block; }
nobr { display: inline; white-space: nowrap; }
table {
    display: table; border-collapse: separate; border-spacing: 2px; border-color: gray;
    text-align: left;
}
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
)css";
}

}  // namespace platform
