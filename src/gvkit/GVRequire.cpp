/*
 * Resolves module requests through a chain of fallbacks and supplies the string splitter that this
 * resolution needs. stringSplit translates its separator pattern into a std::regex and walks the
 * text match by match; parseName uses it to cut a request into folder, base name and version.
 * install takes the loader's current front end as the old loader, then puts a memo and
 * GVRequire::require in its place, so a request goes from memo to resolver to old loader. The old
 * loader must be taken before the new front end is set, or the resolver would call itself.
 */
#include "gvkit/GVRequire.hpp"

#include <cctype>
#include <optional>
#include <regex>
#include <unordered_map>

#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVRequire";

// ---- Separator patterns, translated to ECMAScript regular expressions ----

[[noreturn]] void refusePattern(std::string_view what) {
    fail(kModule, "stringSplit", what);
}

bool isAlphanumeric(char c) {
    // The cast matters: a negative char passed to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The bracket-expression body of a lower-case class letter, or nothing for an unknown letter.
std::optional<std::string> classBody(char letter) {
    // The bodies carry no outer brackets, so one text serves both uses: "%d" alone becomes
    // "[0-9]", and "[%d_]" becomes "[0-9_]".
    switch (letter) {
        case 'a':
            return "[:alpha:]";
        case 'c':
            return "[:cntrl:]";
        case 'd':
            return "0-9";
        case 'g':
            return "[:graph:]";
        case 'l':
            return "[:lower:]";
        case 'p':
            return "[:punct:]";
        case 's':
            return "[:space:]";
        case 'u':
            return "[:upper:]";
        case 'w':
            return "[:alnum:]";
        case 'x':
            return "[:xdigit:]";
        default:
            return std::nullopt;
    }
}

// The character as a regular expression matches it: outside a set, or inside one.
std::string literal(char c, bool inSet = false) {
    // Inside a set only these five characters need a backslash; "." or "*" already stand for
    // themselves there.
    const std::string_view meta = inSet ? "\\]^-[" : "\\^$.|?*+()[]{}";
    std::string out;
    if (meta.find(c) != std::string_view::npos) out += '\\';
    out += c;
    return out;
}

// "%x" at p[i]: a class (complemented when upper case) or an escaped character. Advances i.
std::string translateEscape(std::string_view p, std::size_t& i, bool inSet) {
    if (i + 1 >= p.size()) refusePattern("malformed pattern (ends with '%')");
    const char e = p[i + 1];
    i += 2;
    if (!isAlphanumeric(e)) return literal(e, inSet);
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(e)));
    const auto body = classBody(lower);
    if (!body) refusePattern(std::string("unsupported pattern item '%") + e + "'");
    // An upper-case letter differs from its lower-case form and so asks for the complement: "%S"
    // becomes "[^[:space:]]". Within a set this negation cannot be written as one more member,
    // hence the refusal below.
    const bool complement = lower != e;
    if (inSet) {
        if (complement)
            refusePattern(std::string("unsupported pattern item '%") + e + "' in a set");
        return *body;
    }
    return (complement ? "[^" : "[") + *body + "]";
}

// "[...]" at p[i]. Advances i past the closing bracket.
std::string translateSet(std::string_view p, std::size_t& i) {
    std::string out = "[";
    ++i;
    if (i < p.size() && p[i] == '^') {
        out += '^';
        ++i;
    }
    // Each round consumes one escape, range or single character. "[a-c%d]" adds "a-c", then "0-9",
    // and ends as "[a-c0-9]".
    for (bool first = true;; first = false) {
        if (i >= p.size()) refusePattern("malformed pattern (missing ']')");
        const char c = p[i];
        if (c == ']' && !first) break;  // a ']' first in the set is itself a member
        if (c == '%') {
            out += translateEscape(p, i, true);
        } else if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
            // Reached only when the character after "-" is not the closing bracket; in "[a-]" the
            // "-" is therefore an ordinary member and comes out escaped.
            out += literal(c, true) + "-" + literal(p[i + 2], true);
            i += 3;
        } else {
            out += literal(c, true);
            ++i;
        }
    }
    ++i;
    return out + "]";
}

std::string translatePattern(std::string_view p) {
    std::string out;
    std::size_t i = 0;
    // Only a leading "^" is an anchor; further on it goes through literal and is escaped. The same
    // holds for a "$" that is not last.
    if (!p.empty() && p[0] == '^') {
        out += '^';
        i = 1;
    }
    // Each round translates one item and then its optional quantifier: "%s*,%s*" becomes
    // "[[:space:]]*,[[:space:]]*".
    while (i < p.size()) {
        const char c = p[i];
        if (c == '$' && i + 1 == p.size()) {
            out += '$';
            break;
        }
        std::string item;
        if (c == '%') {
            item = translateEscape(p, i, false);
        } else if (c == '[') {
            item = translateSet(p, i);
        } else if (c == '(' || c == ')') {
            refusePattern("unsupported pattern item (captures)");
        } else {
            // A plain ECMAScript "." does not match line breaks, so a set that covers every
            // character takes its place.
            item = c == '.' ? std::string("[\\s\\S]") : literal(c);
            ++i;
        }
        // One quantifier at most belongs to an item: in "a*?" the "?" starts a new item and
        // matches a question mark.
        if (i < p.size()) {
            const char q = p[i];
            if (q == '*' || q == '+' || q == '?') {
                item += q;
                ++i;
            } else if (q == '-') {
                item += "*?";
                ++i;
            }
        }
        out += item;
    }
    return out;
}

std::regex compilePattern(std::string_view pattern) {
    try {
        // A translation that std::regex rejects, such as a reversed range "[z-a]", ends in the
        // same kind of refusal as a form the translator turns down itself.
        return std::regex(translatePattern(pattern), std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        refusePattern("malformed pattern");
    }
}

// ---- Module names ----

struct ModuleName {
    std::string path;  // every component before the last, each followed by "."
    std::string base;
    std::optional<std::string> version;
};

ModuleName parseName(const std::string& name) {
    const auto components = stringSplit(name, "%.");
    ModuleName parsed;
    if (components.empty()) return parsed;
    // "gvkit.GVTable-12" gives path "gvkit.", base "GVTable" and version "12". Dots are split
    // first, so a version cannot contain one.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) parsed.path += components[i] + ".";
    const std::string& last = components.back();
    const auto dash = last.find('-');
    parsed.base = last.substr(0, dash);
    if (dash != std::string::npos) parsed.version = last.substr(dash + 1);
    return parsed;
}

std::optional<std::string> configuredVersion(const std::string& base) {
    const TablePtr config = globalTable("GVRequireConfig");
    if (!config) return std::nullopt;
    return config->string(base);
}

Value splitFunction(const Args& args) {
    auto list = Table::make();
    for (auto& piece : stringSplit(arg(args, 0).asString(), arg(args, 1).asString())) {
        list->append(std::move(piece));
    }
    return list;
}

}  // namespace

std::vector<std::string> stringSplit(std::string_view text, std::string_view separatorPattern) {
    const std::regex separator = compilePattern(separatorPattern);
    const std::string s(text);
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    // pieceStart marks where the current piece begins and searchFrom where the next search begins;
    // they part only after an empty match. For "a,,b" and "," the pieces are "a", "" and "b".
    std::size_t searchFrom = 0;
    std::smatch match;
    while (searchFrom <= s.size()) {
        // With the previous character available, "^" matches only at the very start.
        const auto flags = searchFrom > 0 ? std::regex_constants::match_prev_avail
                                          : std::regex_constants::match_default;
        const auto from = s.cbegin() + static_cast<std::ptrdiff_t>(searchFrom);
        if (!std::regex_search(from, s.cend(), match, separator, flags)) break;
        // The match position is relative to the iterator the search started from, so searchFrom is
        // added to get an index into s.
        const std::size_t at = searchFrom + static_cast<std::size_t>(match.position(0));
        if (match.length(0) == 0) {
            // Stepping one character on keeps the loop from finding the same empty match again.
            // pieceStart stays, so ",*" leaves "ab" in one piece.
            searchFrom = at + 1;
            continue;
        }
        // A separator at the very start makes no piece.
        if (at > 0) pieces.emplace_back(s, pieceStart, at - pieceStart);
        pieceStart = searchFrom = at + static_cast<std::size_t>(match.length(0));
    }
    if (pieceStart < s.size()) pieces.emplace_back(s, pieceStart);
    return pieces;
}

std::shared_ptr<GVRequire> GVRequire::install(platform::ModuleLoader& loader) {
    setGlobal("stringSplit", makeFunction(splitFunction));

    Loader previous = loader.setFrontEnd({});
    // Without an earlier front end, the old loader is the platform loader called directly.
    if (!previous) previous = [&loader](const std::string& name) { return loader.load(name); };
    auto module = std::make_shared<GVRequire>(std::move(previous));

    // The memo holds tables, functions and objects weakly: the platform's loader keeps them anyway,
    // and a reclaimed entry only costs one more resolution. Failures are not remembered.
    auto memo = std::make_shared<std::unordered_map<std::string, WeakValue>>();
    // The closure shares ownership of the module and the memo. Entries are keyed by the request
    // text alone, so a later change to GVRequireConfig does not reach a name whose value is still
    // alive.
    loader.setFrontEnd([module, memo](const std::string& name) {
        if (const auto it = memo->find(name); it != memo->end()) {
            Value kept = it->second.lock();
            if (!kept.isNil()) return kept;
            memo->erase(it);
        }
        Value resolved = module->require(name);
        if (!resolved.isNil()) (*memo)[name] = WeakValue(resolved);
        return resolved;
    });
    return module;
}

GVRequire::GVRequire(Loader oldRequire) : oldRequire_(std::move(oldRequire)) {}

Value GVRequire::oldRequire(const std::string& name) const {
    return oldRequire_(name);
}

std::optional<Value> GVRequire::tryLoad(const std::string& name, std::string& error) const {
    // Only an exception counts as failure; a loader that returns nil has loaded. On success error
    // keeps its old text.
    try {
        return oldRequire_(name);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "error loading module '" + name + "'";
    }
    return std::nullopt;
}

Value GVRequire::require(const std::string& name) const {
    ModuleName parsed = parseName(name);
    // A version in the request wins over a pinned one.
    if (!parsed.version) parsed.version = configuredVersion(parsed.base);

    std::string error;
    if (parsed.version) {
        // A missing old version is the usual case: silent.
        const auto old = tryLoad(kOldFolder + parsed.base + "-" + *parsed.version, error);
        if (old) return *old;
    }
    if (const auto module = tryLoad(name, error)) return *module;
    // Printed before the next attempt, which may overwrite the text.
    platform::print(error);
    if (const auto plain = tryLoad(parsed.path + parsed.base, error)) return *plain;
    platform::print(error);
    return {};
}

}  // namespace gv
