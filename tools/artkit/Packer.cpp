/*
 * Searches for a compact atlas by packing the same rectangles at many widths and scoring each
 * result. pack() fixes one placement order and the range of widths; packAtWidth() puts each
 * rectangle at the smallest y it can find along a skyline, the boundary of the occupied area. The
 * order holds indices, so positions come back in the caller's sequence although placement is
 * sorted.
 */
#include "artkit/Packer.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace artkit {

namespace {

// Skyline bottom-left packing at a fixed width.
Packing packAtWidth(const std::vector<Size>& sizes, const std::vector<std::size_t>& order,
                    int width, int padding) {
    // A stretch of the skyline whose first free row is y; segments stay sorted by x and together
    // cover the whole width.
    struct Segment {
        int x, y, w;
    };
    std::vector<Segment> skyline{{0, padding, width}};
    Packing result;
    result.positions.resize(sizes.size());
    result.width = 0;
    result.height = 0;
    for (std::size_t index : order) {
        const int w = sizes[index].width + padding;
        const int h = sizes[index].height + padding;
        int bestY = std::numeric_limits<int>::max();
        int bestX = 0;
        std::size_t bestSegment = 0;
        for (std::size_t s = 0; s < skyline.size(); ++s) {
            const int x = skyline[s].x;
            if (x + w > width) break;
            int y = 0;
            int covered = 0;
            for (std::size_t t = s; t < skyline.size() && covered < w; ++t) {
                y = std::max(y, skyline[t].y);
                covered += skyline[t].w;
            }
            if (covered < w) break;
            if (y < bestY) {
                bestY = y;
                bestX = x;
                bestSegment = s;
            }
        }
        if (bestY == std::numeric_limits<int>::max()) return {};  // does not fit this width
        // A cell includes padding on its left and below: with padding 2, a first rectangle of 10
        // by 20 takes a 12 by 22 cell, lands at (2, 2) and gives a 14 by 24 atlas.
        result.positions[index] = {bestX + padding, bestY};
        result.width = std::max(result.width, bestX + w + padding);
        result.height = std::max(result.height, bestY + h);

        // Raise the skyline under the placed rectangle.
        std::vector<Segment> next(skyline.begin(),
                                  skyline.begin() + static_cast<std::ptrdiff_t>(bestSegment));
        next.push_back({bestX, bestY + h, w});
        const int end = bestX + w;
        for (std::size_t t = bestSegment; t < skyline.size(); ++t) {
            const Segment& seg = skyline[t];
            // Segments wholly under the new cell vanish, and one that sticks out keeps only the
            // part right of end.
            if (seg.x + seg.w <= end) continue;
            const int start = std::max(seg.x, end);
            next.push_back({start, seg.y, seg.x + seg.w - start});
        }
        skyline = std::move(next);
    }
    return result;
}

}  // namespace

Packing pack(const std::vector<Size>& sizes, int padding) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Taller rectangles go first, then wider ones; the stable sort keeps the input order for equal
    // sizes.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    int widest = 0;
    long long area = 0;
    for (const Size& s : sizes) {
        widest = std::max(widest, s.width + 2 * padding);
        area += static_cast<long long>(s.width + padding) * (s.height + padding);
    }
    Packing best;
    long long bestArea = std::numeric_limits<long long>::max();
    for (int width = widest; width <= std::max(widest, 1024); width += 4) {
        Packing candidate = packAtWidth(sizes, order, width, padding);
        // Empty positions mean failure unless the input itself was empty.
        if (candidate.positions.empty() && !sizes.empty()) continue;
        const long long candidateArea = static_cast<long long>(candidate.width) * candidate.height;
        // Prefer shapes no more than three times as long as they are wide.
        const bool lopsided =
            candidate.height > 3 * candidate.width || candidate.width > 3 * candidate.height;
        // Doubling is a penalty, not a ban: 100 by 400 scores 80000 and loses to 200 by 300 at
        // 60000.
        const long long score = lopsided ? candidateArea * 2 : candidateArea;
        if (score < bestArea) {
            bestArea = score;
            best = std::move(candidate);
        }
        // The search ends once the width passes four times the side of a square of the total
        // padded area: for an area of 10000, after the first width above 400.
        if (static_cast<long long>(width) * width > area * 16) break;
    }
    return best;
}

}  // namespace artkit
