/*
 * Applies GVNormalizer to scores and play counts with fixed bucket lists; the score scale is read
 * from the configuration on each call, while the play-count list is built once.
 */
#include "gvkit/GVScoreNormalizer.hpp"

#include "gvkit/GVNormalizer.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

const std::vector<double>& GVScoreNormalizer::playCountBuckets() {
    static const std::vector<double> buckets =
        GVNormalizer::bucketList({{1, 20, 1}, {25, 50, 5}, {100, 100, 1}});
    return buckets;
}

double GVScoreNormalizer::scoreScale() {
    const auto config = globalTable("configGVScore");
    return config ? config->numberOr("scale", 1) : 1;
}

double GVScoreNormalizer::normalize(double score) {
    return GVNormalizer::normalizeCeil(score, scoreScale(), GVNormalizer::defaultBuckets());
}

Value GVScoreNormalizer::normalizePlayCount(double count) {
    const double bucket = GVNormalizer::normalizeFloor(count, 1, playCountBuckets());
    // The count decides, not the bucket: 19 stays the number 19, while 23 falls to bucket 20 and
    // becomes "20+".
    if (count < 20) return bucket;
    return formatNumber(bucket) + "+";
}

}  // namespace gv
