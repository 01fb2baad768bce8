#include "gvkit/GVUtilTimeStamp.hpp"

#include <cctype>
#include <ctime>

namespace gv {

namespace {

// Reads the date form of makeTimeStamp from a position of a text.
class DateReader {
public:
    DateReader(const std::string& text, std::size_t at) : text_(text), at_(at) {}

    std::optional<int> number(std::size_t minDigits = 1, std::size_t maxDigits = 9) {
        std::size_t n = 0;
        int value = 0;
        while (n < maxDigits && at_ + n < text_.size() &&
               std::isdigit(static_cast<unsigned char>(text_[at_ + n]))) {
            value = value * 10 + (text_[at_ + n] - '0');
            ++n;
        }
        if (n < minDigits) return std::nullopt;
        at_ += n;
        return value;
    }
    bool literal(char c) { return peek() == c && (++at_, true); }
    bool letter() { return std::isalpha(static_cast<unsigned char>(peek())) != 0 && (++at_, true); }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void skip() { ++at_; }
    // Digits after a decimal point, as a fraction.
    double fraction() {
        double value = 0, scale = 0.1;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value += (peek() - '0') * scale;
            scale /= 10;
            skip();
        }
        return value;
    }

private:
    const std::string& text_;
    std::size_t at_;
};

struct DateFields {
    std::tm local{};
    double fraction = 0;
    char zone = 0;
    double offsetSeconds = 0;
};

std::optional<DateFields> readDate(const std::string& text, std::size_t at) {
    DateReader r(text, at);
    DateFields d;
    const auto year = r.number();
    if (!year || !r.literal('-')) return std::nullopt;
    const auto month = r.number();
    if (!month || !r.literal('-')) return std::nullopt;
    const auto day = r.number();
    if (!day || !r.letter()) return std::nullopt;
    const auto hour = r.number();
    if (!hour || !r.literal(':')) return std::nullopt;
    const auto minute = r.number();
    if (!minute || !r.literal(':')) return std::nullopt;
    const auto second = r.number();
    if (!second) return std::nullopt;
    if (r.literal('.')) d.fraction = r.fraction();
    d.zone = r.peek();
    if (d.zone != 'Z' && !std::ispunct(static_cast<unsigned char>(d.zone))) return std::nullopt;
    r.skip();
    const auto offsetHours = r.number(2, 2);
    r.literal(':');
    const auto offsetMinutes = offsetHours ? r.number(2, 2) : std::nullopt;
    // A Z may stand alone; a sign needs its hours and minutes.
    if (d.zone != 'Z' && !offsetMinutes) return std::nullopt;
    if (offsetMinutes) d.offsetSeconds = *offsetHours * 3600.0 + *offsetMinutes * 60.0;
    d.local.tm_year = *year - 1900;
    d.local.tm_mon = *month - 1;
    d.local.tm_mday = *day;
    d.local.tm_hour = *hour;
    d.local.tm_min = *minute;
    d.local.tm_sec = *second;
    d.local.tm_isdst = -1;
    return d;
}

}  // namespace

std::optional<double> parseTimeStamp(const std::string& text) {
    // year-month-day, a letter, hours:minutes:seconds[.fraction], then Z or a punctuation sign
    // with hh[:]mm, anywhere in the text. A Z alone is taken too (no offset).
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) continue;
        auto date = readDate(text, at);
        if (!date) continue;
        const std::time_t local = std::mktime(&date->local);
        if (local == static_cast<std::time_t>(-1)) return std::nullopt;
        double stamp = static_cast<double>(local) + date->fraction;
        // "+hh:mm" is that far ahead of the zero meridian: the same moment is earlier there.
        if (date->zone == '+') stamp -= date->offsetSeconds;
        if (date->zone == '-') stamp += date->offsetSeconds;
        return stamp;
    }
    return std::nullopt;
}

}  // namespace gv
