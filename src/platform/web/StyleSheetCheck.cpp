/*
 * Cleans a style sheet by copying out the parts that pass its checks and dropping the others.
 * Comments go first, over the whole text, so the later steps need not know about them. SheetReader
 * then walks the text rule by rule, entering a "@media" block by calling itself once, and
 * selectorCost judges each selector of a rule. The clean text comes back as a return value, while
 * the costs are added to the CheckedStyleSheet on the way, one for each selector written and in
 * the same order.
 */
#include "platform/web/StyleSheetCheck.hpp"

#include <optional>

namespace platform {

namespace {

// Measured after trimming: a selector of exactly 200 bytes still passes.
constexpr std::size_t kMaxSelectorBytes = 200;
// This also bounds chains of ">" and "+", which the limit on combinators does not count: a 17th
// compound refuses the selector.
constexpr int kMaxCompounds = 16;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The result is a view into the same characters, so it lives only as long as the text it was cut
// from.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The sheet without its comments (an unclosed comment runs to the end).
std::string withoutComments(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    std::size_t at = 0;
    while (at < css.size()) {
        const auto open = css.find("/*", at);
        if (open == std::string_view::npos) {
            out.append(css.substr(at));
            break;
        }
        out.append(css.substr(at, open - at));
        out += ' ';
        const auto close = css.find("*/", open + 2);
        at = close == std::string_view::npos ? css.size() : close + 2;
    }
    return out;
}

// Where a quoted string that begins at `at` ends (after its closing quote), or the end.
std::size_t skipString(std::string_view text, std::size_t at) {
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote or line break does not
        // end the string.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == quote || text[i] == '\n') {
            // An unescaped line break ends the string too, as in CSS, so that a forgotten quote
            // costs one line and not the rest of the sheet.
            return i + 1;
        }
    }
    return text.size();
}

// The first of the characters at the top level (outside strings, brackets and parentheses).
std::optional<std::size_t> findTopLevel(std::string_view text, std::size_t from,
                                        std::string_view characters) {
    int nesting = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // One step back, because the loop's own increment then lands on the first character
            // after the string.
            i = skipString(text, i) - 1;
        } else if (c == '(' || c == '[') {
            ++nesting;
        } else if ((c == ')' || c == ']') && nesting > 0) {
            // A closing mark without an opening one does not count, so the nesting never falls
            // below zero.
            --nesting;
        } else if (nesting == 0 && characters.find(c) != std::string_view::npos) {
            return i;
        }
    }
    return std::nullopt;
}

// The end (after the closing brace) of the block whose opening brace is at `open`.
std::optional<std::size_t> blockEnd(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = skipString(text, i) - 1;
        } else if (c == '{') {
            // The brace at `open` itself makes the depth 1, so for "{a{b}c}" the inner pair goes
            // to 2 and back and only the last brace reaches 0.
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    // The block is never closed; both callers then give up the rest of their text.
    return std::nullopt;
}

// The declarations without "!important": the user-agent sheet's important rules (those that
// keep the document's root a block) must win.
std::string withoutImportance(std::string_view declarations) {
    std::string out;
    std::size_t at = 0;
    while (at < declarations.size()) {
        const auto bang = declarations.find('!', at);
        if (bang == std::string_view::npos) {
            out.append(declarations.substr(at));
            break;
        }
        out.append(declarations.substr(at, bang - at));
        // CSS allows spaces between the mark and the word, so "! important" is recognised as well.
        std::size_t word = bang + 1;
        while (word < declarations.size() && isSpace(declarations[word])) ++word;
        constexpr std::string_view kImportant = "important";
        // Checked before the comparison, which would otherwise read past the end of the
        // declarations.
        bool important = word + kImportant.size() <= declarations.size();
        for (std::size_t i = 0; important && i < kImportant.size(); ++i) {
            const char c = declarations[word + i];
            important =
                (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kImportant[i];
        }
        // Only the mark and its word are cut: "color: red !important; top: 0" becomes "color: red
        // ; top: 0". Any other "!" is copied as it stands.
        if (important) {
            at = word + kImportant.size();
        } else {
            out += '!';
            at = bang + 1;
        }
    }
    return out;
}

// Only commas at the top level separate, so ":is(a, b)" stays whole. The pieces are untrimmed
// views, and an empty prelude or a trailing comma gives an empty piece, which selectorCost
// refuses.
std::vector<std::string_view> splitSelectors(std::string_view prelude) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const auto comma = findTopLevel(prelude, from, ",");
        out.push_back(prelude.substr(from, comma ? *comma - from : std::string_view::npos));
        if (!comma) break;
        from = *comma + 1;
    }
    return out;
}

// The cost of a selector the renderer can match at a bounded price, or none.
std::optional<SelectorCost> selectorCost(std::string_view selector, int maxCombinators) {
    selector = trim(selector);
    if (selector.empty() || selector.size() > kMaxSelectorBytes) return std::nullopt;
    SelectorCost cost;
    int compounds = 0;
    bool inCompound = false;      // inside a compound selector
    bool afterCombinator = true;  // a compound must come next
    bool spaced = false;
    int parens = 0;
    int brackets = 0;
    for (std::size_t i = 0; i < selector.size(); ++i) {
        const char c = selector[i];
        // Inside parentheses or brackets the text is only followed to its closing mark. One level
        // is allowed: ":not(.a)" passes, ":not([x])" does not.
        if (parens > 0 || brackets > 0) {
            if (c == '"' || c == '\'') {
                i = skipString(selector, i) - 1;
            } else if (c == ')' && parens > 0) {
                --parens;
            } else if (c == ']' && brackets > 0) {
                --brackets;
            } else if (c == '(' || c == '[' || c == '{' || c == '}' || c == ';' || c == '<') {
                return std::nullopt;  // nested, or no selector at all
            }
            continue;
        }
        if (isSpace(c)) {
            // A space is only noted here, since what follows decides its meaning: in "a b" it is a
            // descendant combinator, in "a > b" it merely surrounds one.
            if (inCompound) spaced = true;
            inCompound = false;
            continue;
        }
        if (c == '>' || c == '+' || c == '~') {
            // Two combinators in a row, or one at the very start, have no compound between them to
            // match.
            if (afterCombinator) return std::nullopt;
            if (c == '~') ++cost.generalSiblings;
            afterCombinator = true;
            inCompound = false;
            spaced = false;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        const bool simple = u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') ||
                            (u >= 'A' && u <= 'Z') || c == '-' || c == '_' || c == '.' ||
                            c == '#' || c == '*' || c == ':' || c == '\\' || c == '(' || c == '[';
        if (!simple) return std::nullopt;
        if (!inCompound) {
            // For "a b c" this counts 2 descendants, which the default limit of 2 allows; "a b c
            // d" has 3 and is refused.
            if (spaced && !afterCombinator) ++cost.descendants;
            if (++compounds > kMaxCompounds) return std::nullopt;
            inCompound = true;
            afterCombinator = false;
            spaced = false;
        }
        if (c == '\\') ++i;  // an escaped character belongs to the name
        if (c == '(') ++parens;
        if (c == '[') ++brackets;
    }
    // Something was left open, or the selector ends in a combinator, as "a >" does.
    if (parens > 0 || brackets > 0 || afterCombinator) return std::nullopt;
    if (cost.descendants + cost.generalSiblings > maxCombinators) return std::nullopt;
    return cost;
}

class SheetReader {
public:
    SheetReader(CheckedStyleSheet& sheet, int maxCombinators)
        : sheet_(sheet), maxCombinators_(maxCombinators) {}

    // Reads the rules of a sheet (or of a "@media" block) and returns their clean text.
    std::string rules(std::string_view text, bool insideMedia) {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && isSpace(text[at])) ++at;
            if (at >= text.size()) break;
            if (text[at] == '@') {
                at = atRule(text, at, insideMedia, out);
                continue;
            }
            const auto brace = findTopLevel(text, at, "{}");
            // No brace is left, so the remaining text holds no complete rule and is dropped.
            if (!brace) break;
            if (text[*brace] == '}') {  // a stray closing brace
                at = *brace + 1;
                continue;
            }
            const auto end = blockEnd(text, *brace);
            if (!end) break;
            // `end` lies after the closing brace, hence the 2: in "p{x}" the brace is at 1 and the
            // end at 4, which leaves a block of 1 character, "x".
            rule(text.substr(at, *brace - at), text.substr(*brace + 1, *end - *brace - 2), out);
            at = *end;
        }
        return out;
    }

private:
    // Returns where reading goes on, always past `at`, so the loop in rules() moves forward
    // whatever the at-rule was.
    std::size_t atRule(std::string_view text, std::size_t at, bool insideMedia, std::string& out) {
        const auto stop = findTopLevel(text, at, "{;");
        if (!stop) return text.size();
        if (text[*stop] == ';') return *stop + 1;  // @import, @charset and the like: dropped
        const auto end = blockEnd(text, *stop);
        if (!end) return text.size();
        const auto prelude = trim(text.substr(at, *stop - at));
        // The character after the name must be a space, so that a longer name beginning with
        // "@media" is not taken for it.
        const bool media =
            prelude.starts_with("@media") && (prelude.size() == 6 || isSpace(prelude[6]));
        // A "@media" inside another is dropped, which keeps the recursion one level deep however
        // the sheet is nested.
        if (media && !insideMedia && prelude.find_first_of("<{}") == std::string_view::npos) {
            const std::string inner = rules(text.substr(*stop + 1, *end - *stop - 2), true);
            if (!inner.empty()) out += std::string(prelude) + " {\n" + inner + "}\n";
        }
        return *end;
    }

    void rule(std::string_view prelude, std::string_view block, std::string& out) {
        // A block with blocks of its own, or markup, is not a declaration block.
        if (block.find_first_of("{}") != std::string_view::npos ||
            block.find('<') != std::string_view::npos) {
            return;
        }
        std::string selectors;
        std::vector<SelectorCost> costs;
        for (const auto selector : splitSelectors(prelude)) {
            const auto cost = selectorCost(selector, maxCombinators_);
            // Each selector stands or falls alone: with a limit of 2, "p, a b c d" is kept as "p".
            if (!cost) continue;
            if (!selectors.empty()) selectors += ", ";
            selectors += trim(selector);
            costs.push_back(*cost);
        }
        if (costs.empty()) return;
        // Reached only when the rule is written, so costs of dropped rules never enter the list.
        sheet_.selectors.insert(sheet_.selectors.end(), costs.begin(), costs.end());
        out += selectors + " { " + withoutImportance(trim(block)) + " }\n";
    }

    CheckedStyleSheet& sheet_;
    int maxCombinators_;
};

}  // namespace

CheckedStyleSheet checkStyleSheet(std::string_view css, int maxCombinators) {
    CheckedStyleSheet sheet;
    // Must outlive the reader's work, as the preludes, blocks and selectors it handles are views
    // into this string.
    const std::string text = withoutComments(css);
    sheet.text = SheetReader(sheet, maxCombinators).rules(text, false);
    return sheet;
}

}  // namespace platform
