/*
 * Builds the HTML page of a picture ad and puts the centring style rules into pages. imageLinkPage
 * writes a page with a head but no style element and hands it to insertStyleBlock, which gets the
 * rules from adStyleBlock and looks for a place with insertBeforeLastClose, first in a style
 * element, then in the head. No state is kept between calls.
 */
#include "gvkit/GVQuorvex/AdPage.hpp"

#include "platform/core/Value.hpp"

namespace gv {

namespace {

constexpr std::string_view kStyleStart = "<style type=\"text/css\">";
constexpr std::string_view kStyleEnd = "</style>";
constexpr std::string_view kHeadStart = "<head>";
constexpr std::string_view kHeadEnd = "</head>";

// Inserts text before the last `end` that comes after the first `start`; nothing when there is
// no such pair.
bool insertBeforeLastClose(std::string& page, std::string_view start, std::string_view end,
                           std::string_view text) {
    const auto open = page.find(start);
    if (open == std::string::npos) return false;
    // The close tag must lie behind the whole open tag; one that stands before it does not count.
    const auto close = page.rfind(end);
    if (close != std::string::npos && close >= open + start.size()) page.insert(close, text);
    // True says that the start tag was found, which ends the search in insertStyleBlock.
    return true;
}

}  // namespace

std::string adStyleBlock() {
    return "#adContainer { width:" + formatNumber(kScriptAdWidth) +
           "; height:" + formatNumber(kScriptAdHeight) +
           "; display: table-cell; vertical-align: middle; } #adContainer img { max-width: 100%; "
           "max-height: 100%; display: block; margin: 0px auto; }";
}

std::string insertStyleBlock(std::string_view page) {
    std::string out(page);
    const std::string block = adStyleBlock();
    if (insertBeforeLastClose(out, kStyleStart, kStyleEnd, block)) return out;
    const std::string element = std::string(kStyleStart) + block + std::string(kStyleEnd);
    insertBeforeLastClose(out, kHeadStart, kHeadEnd, element);
    return out;
}

std::string imageLinkPage(std::string_view imageUrl, std::string_view adUrl,
                          std::string_view viewportTag) {
    std::string page = "<html><head>";
    page += viewportTag;
    page += "</head><body style=\"margin:0; padding:0;\"><div id=\"adContainer\"><a href='";
    page += adUrl;
    page += "'><img src='";
    page += imageUrl;
    page += "'/></a></div></body></html>";
    // The rules land just before the end of the head, after the viewport tag.
    return insertStyleBlock(page);
}

}  // namespace gv
