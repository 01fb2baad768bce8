#pragma once

#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// GVNormalizer with the library's fixed bucket lists, for scores and for play counts. The score
// scale is the `scale` of the optional configuration table `configGVScore`, 1 without it.
class GVScoreNormalizer : public Module {
public:
    // 1..20 by 1, 25..50 by 5, then 100.
    static const std::vector<double>& playCountBuckets();

    // The score rounded up onto the default buckets at the score scale.
    static double normalize(double score);
    // The count rounded down onto the play-count buckets: a number below 20, from 20 on the
    // bucket's text followed by "+" ("20+", "25+", "50+", "100+").
    static Value normalizePlayCount(double count);

    // The `scale` of `configGVScore`, 1 when the table or the key is absent.
    static double scoreScale();
};

}  // namespace gv
