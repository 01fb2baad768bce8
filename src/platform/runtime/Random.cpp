/*
 * Builds bounded whole numbers and fractions from 32-bit draws of one engine. Calls share the
 * engine's state, so the order and kind of earlier calls determine later results.
 */
#include "platform/runtime/Random.hpp"

#include <stdexcept>

namespace platform {

long long Random::integer(long long lo, long long hi) {
    if (hi < lo) throw std::invalid_argument("random: interval is empty");
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    if (span == 0) return lo + static_cast<long long>(next());
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t draws = (std::uint64_t{1} << 32);
    if (span <= draws) {
        // The largest multiple of span within 2^32. For span 6 it is 4294967292, so the top four
        // draws are repeated; otherwise the remainders 0 to 3 would come up slightly more often.
        const std::uint64_t limit = draws - (draws % span);
        std::uint64_t r;
        do {
            r = next();
        } while (r >= limit);
        return lo + static_cast<long long>(r % span);
    }
    std::uint64_t r;
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    do {
        r = (static_cast<std::uint64_t>(next()) << 32) | next();
    } while (r >= limit);
    return lo + static_cast<long long>(r % span);
}

double Random::real() {
    const std::uint64_t high = next() >> 5;  // 27 bits
    const std::uint64_t low = next() >> 6;   // 26 bits
    // The 53 bits form a whole number below 2^53, which a double holds exactly, so dividing by
    // 2^53 never rounds up to 1.
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

}  // namespace platform
