#pragma once

#include <optional>
#include <string>

namespace gv {

// Seconds since the epoch for a date and time "year-month-day", one letter, "hours:minutes:
// seconds[.fraction]" and a zone designator (Z, or a punctuation sign followed by hh[:]mm; a Z
// may also stand alone), found anywhere in the text. The fields are read as the device's local
// time; a "+" or "-" offset then moves the result to the moment meant. Nothing for another text.
std::optional<double> parseTimeStamp(const std::string& text);

}  // namespace gv
