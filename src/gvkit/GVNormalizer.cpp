/*
 * Rounds a number up or down to an entry of a bucket list. Both directions test the list, then the
 * scale, and then scan from the front, so the answer is right only for ascending buckets.
 */
#include "gvkit/GVNormalizer.hpp"

#include <optional>
#include <string_view>

#include "platform/core/Errors.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVNormalizer";

// A scale that is not positive would send every value past the last bucket and multiply it back
// to 0; the neutral scale is used instead.
double usableScale(double scale, std::string_view operation) {
    // NaN fails this comparison too, so it is also replaced by 1.
    if (scale > 0) return scale;
    warn(kModule, operation, "scale must be positive, 1 is used");
    return 1;
}

// With no bucket to collapse onto, the value stays as it is.
std::optional<double> withoutBuckets(double value, std::span<const double> buckets,
                                     std::string_view operation) {
    if (!buckets.empty()) return std::nullopt;
    warn(kModule, operation, "the bucket list is empty, the value is kept");
    return value;
}

}  // namespace

std::vector<double> GVNormalizer::bucketList(std::initializer_list<Run> runs) {
    std::vector<double> out;
    for (const Run& run : runs) {
        // The step must be positive, or the loop would not end. The upper end is included only
        // when a step lands on it.
        for (int b = run.from; b <= run.to; b += run.step) out.push_back(b);
    }
    return out;
}

const std::vector<double>& GVNormalizer::defaultBuckets() {
    // Static because the default span arguments point into this vector, which must outlive the
    // call.
    static const std::vector<double> buckets =
        bucketList({{1, 20, 1}, {25, 50, 5}, {60, 100, 10}, {120, 200, 20}, {300, 1000, 100}});
    return buckets;
}

double GVNormalizer::normalizeCeil(double value, double scale, std::span<const double> buckets) {
    if (const auto kept = withoutBuckets(value, buckets, "normalizeCeil")) return *kept;
    scale = usableScale(scale, "normalizeCeil");
    const double x = value / scale;
    for (const double bucket : buckets) {
        // With the default buckets, 52 gives 60 at scale 1; at scale 10 it becomes 5.2, meets
        // bucket 6 and also gives 60.
        if (x <= bucket) return bucket * scale;
    }
    return buckets.back() * scale;
}

double GVNormalizer::normalizeFloor(double value, double scale, std::span<const double> buckets) {
    if (const auto kept = withoutBuckets(value, buckets, "normalizeFloor")) return *kept;
    scale = usableScale(scale, "normalizeFloor");
    const double x = value / scale;
    // The negated form also catches NaN, which would otherwise fall through to the last bucket.
    if (!(x >= buckets.front())) return 0;
    for (std::size_t i = 1; i < buckets.size(); ++i) {
        if (buckets[i - 1] <= x && x < buckets[i]) return buckets[i - 1] * scale;
    }
    // Reached from the last bucket upwards: 1500 gives 1000 with the default list.
    return buckets.back() * scale;
}

}  // namespace gv
