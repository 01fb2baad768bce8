#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/core/Module.hpp"

namespace gv {

// Maps a number onto the nearest value of an ascending list of buckets, upwards or downwards, so
// that scattered values collapse onto a few representative ones. A value is bucketed as
// value / scale and the bucket found is multiplied back by scale.
class GVNormalizer : public Module {
public:
    // A run of buckets from `from` to `to` in steps of `step`.
    struct Run {
        int from;
        int to;
        int step;
    };
    // A bucket list made of runs, in the order given.
    static std::vector<double> bucketList(std::initializer_list<Run> runs);

    // 1..20 by 1, 25..50 by 5, 60..100 by 10, 120..200 by 20, 300..1000 by 100.
    static const std::vector<double>& defaultBuckets();

    // The first bucket at or above value / scale, or the last bucket when every one is below.
    static double normalizeCeil(double value, double scale = 1,
                                std::span<const double> buckets = defaultBuckets());
    // The last bucket at or below value / scale, 0 below the first bucket.
    static double normalizeFloor(double value, double scale = 1,
                                 std::span<const double> buckets = defaultBuckets());
};

}  // namespace gv
