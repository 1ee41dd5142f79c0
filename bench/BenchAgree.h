#pragma once
// The check each renderer benchmark makes once before it measures: our
// image and the baseline's must show the same picture, so that the figures
// compare the same work. Pixels are 0xAARRGGBB words in both; our rows are
// stored bottom-up and cairo's and pixman's top-down, which a view hides.
//
// Two drawers that place edges by different conventions (which pixel centre
// a boundary passes, how a coverage is rounded) differ on edge pixels only.
// So a pixel may differ by more than the channel tolerance only on an edge:
// where the neighbourhood of either image within a reach of one pixel (two
// for shapes thinner than a pixel, which the two widen differently) holds
// more than one colour; and such pixels may make up at most a given share
// of the edge pixels. Everywhere else the two must agree within the channel
// tolerance.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <basekit.h>

struct BenchView {
    const uint32_t* first;   // the top row
    ptrdiff_t stride;        // pixels from one row to the next one down
    int32_t width;
    int32_t height;

    uint32_t At(int32_t x, int32_t y) const { return first[ptrdiff_t(y) * stride + x]; }
};

inline BenchView OursView(IImage* image)
{
    const IMGBITS* b = image->ImgGetBits();
    const int32_t w = int32_t(b->width), h = int32_t(b->height);
    return {b->pixels + ptrdiff_t(h - 1) * w, -ptrdiff_t(w), w, h};
}

inline BenchView PlainView(const uint32_t* pixels, int32_t width, int32_t height)
{
    return {pixels, ptrdiff_t(width), width, height};
}

struct BenchTolerance {
    uint32_t channel = 0;     // the largest difference of any channel anywhere
    double edgeShare = 0.0;   // the share of the edge pixels that may differ more
    int32_t edgeReach = 1;    // how far from a change of colour a pixel is on an edge
};

namespace benchagree {

inline uint32_t ChannelDistance(uint32_t p, uint32_t q)
{
    uint32_t d = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t a = int32_t((p >> shift) & 0xFF), b = int32_t((q >> shift) & 0xFF);
        d = std::max(d, uint32_t(a > b ? a - b : b - a));
    }
    return d;
}

inline bool OnEdge(const BenchView& v, int32_t x, int32_t y, int32_t reach)
{
    const uint32_t centre = v.At(x, y);
    for (int32_t j = std::max(y - reach, 0); j <= std::min(y + reach, v.height - 1); ++j)
        for (int32_t i = std::max(x - reach, 0); i <= std::min(x + reach, v.width - 1); ++i)
            if (v.At(i, j) != centre)
                return true;
    return false;
}

}  // namespace benchagree

// Empty when the two images agree within the tolerance; otherwise what
// differs, for the benchmark's error.
inline std::string Disagreement(const BenchView& ours, const BenchView& base, const BenchTolerance& tol)
{
    if (ours.width != base.width || ours.height != base.height)
        return "the images differ in size";
    size_t edges = 0, edgeMisses = 0, misses = 0;
    char first[160] = "";
    for (int32_t y = 0; y < base.height; ++y)
        for (int32_t x = 0; x < base.width; ++x) {
            const bool edge = benchagree::OnEdge(base, x, y, tol.edgeReach) || benchagree::OnEdge(ours, x, y, tol.edgeReach);
            edges += edge ? 1 : 0;
            const uint32_t p = ours.At(x, y), q = base.At(x, y);
            if (benchagree::ChannelDistance(p, q) <= tol.channel)
                continue;
            if (edge) {
                ++edgeMisses;
                continue;
            }
            if (misses++ == 0)
                std::snprintf(first, sizeof first, "first (%d, %d): ours %08X, baseline %08X", x, y, p, q);
        }
    if (misses > 0)
        return std::to_string(misses) + " pixels away from any edge differ, " + first;
    if (double(edgeMisses) > tol.edgeShare * double(edges)) {
        char text[160];
        std::snprintf(text, sizeof text, "%zu of %zu edge pixels differ, more than %.1f %%", edgeMisses, edges,
                      100.0 * tol.edgeShare);
        return text;
    }
    return {};
}

// Reports a disagreement as the benchmark's error; true when it agrees.
inline bool BenchAgrees(benchmark::State& state, const std::string& disagreement)
{
    if (disagreement.empty())
        return true;
    state.SkipWithError(("our image and the baseline's disagree: " + disagreement).c_str());
    return false;
}
