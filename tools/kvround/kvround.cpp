// kvround <out-folder>: writes the stock round images of the user interface.
//
// They are white shapes whose anti-aliased edges live in the alpha byte; the
// renderer recolours them with two colours and stretches them into buttons
// and tabs by repeating their middle row and column. Each side is even
// (2 x radius + 2) so that the two middle rows and columns are straight: the
// repeated one never cuts through a corner.
//   round1w .. round6w     filled, corner radius 2 .. 7
//   round1ws .. round4ws   filled with a grey rim, corner radius 2 .. 5
//   round1wt               a tab: top corners rounded (radius 4), bottom square
//   hround1w .. hround6w   a one-pixel ring with a clear inside, radius 2 .. 7
#include <basekit.h>

#include "../common/ImageToolCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

KV_DEFINE_PGP()

namespace {

constexpr int kSamples = 4;   // sub-samples per pixel side for the coverage
constexpr uint32_t kRimGrey = 0x80;

// A rectangle [0, w] x [0, h] whose top corners and bottom corners have their
// own radius (0 is a square corner), inset by the given amount.
struct Shape {
    double w, h, top, bottom, inset;

    bool Inside(double x, double y) const
    {
        const double l = inset, t = inset, r = w - inset, b = h - inset;
        if (x < l || x > r || y < t || y > b)
            return false;
        const double rad = y < h / 2 ? std::max(top - inset, 0.0) : std::max(bottom - inset, 0.0);
        const double cx = x < l + rad ? l + rad : (x > r - rad ? r - rad : x);
        const double cy = y < t + rad ? t + rad : (y > b - rad ? b - rad : y);
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= rad * rad;
    }

    // The share of pixel (px, py) that the shape covers, 0 .. 1.
    double Coverage(int px, int py) const
    {
        int in = 0;
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i)
                in += Inside(px + (i + 0.5) / kSamples, py + (j + 0.5) / kSamples) ? 1 : 0;
        return double(in) / (kSamples * kSamples);
    }
};

enum class Kind { Filled, Rimmed, Ring };

uint32_t Byte(double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

bool Write(const std::string& folder, const char* name, int w, int h, double top, double bottom, Kind kind)
{
    IImage* img = MakeImage(uint32_t(w), uint32_t(h));
    if (!img)
        return false;
    IMGBITS* bits = img->ImgGetBits();
    bits->alpha = 1;
    const Shape outer{double(w), double(h), top, bottom, 0.0};
    const Shape inner{double(w), double(h), top, bottom, 1.0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double out = outer.Coverage(x, y);
            const double in = inner.Coverage(x, y);
            double alpha = out, grey = 1.0;
            if (kind == Kind::Ring)
                alpha = out - in;
            else if (kind == Kind::Rimmed && out > 0)
                grey = (in + (out - in) * kRimGrey / 255.0) / out;
            const uint32_t a = Byte(alpha), g = a ? Byte(grey) : 0;
            bits->pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)] = (a << 24) | (g << 16) | (g << 8) | g;
        }
    }
    const std::string path = folder + "/" + name;
    const bool ok = img->ImgSaveFileA(path.c_str());
    img->Release();
    if (!ok)
        std::fprintf(stderr, "kvround: cannot write %s\n", path.c_str());
    return ok;
}

bool WriteSeries(const std::string& folder, const char* pattern, int count, Kind kind)
{
    for (int n = 1; n <= count; ++n) {
        const int radius = n + 1;
        const int side = 2 * radius + 2;
        char name[32];
        std::snprintf(name, sizeof name, pattern, n);
        if (!Write(folder, name, side, side, radius, radius, kind))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const ImageToolCore core(argc, argv, "kvround");
    if (!core.Ready())
        return core.Status();
    constexpr int kTabRadius = 4;
    constexpr int kTabSide = 2 * kTabRadius + 2;
    const std::string& folder = core.Folder();
    const bool ok = WriteSeries(folder, "round%dw.png", 6, Kind::Filled) &&
                    WriteSeries(folder, "round%dws.png", 4, Kind::Rimmed) &&
                    WriteSeries(folder, "hround%dw.png", 6, Kind::Ring) &&
                    Write(folder, "round1wt.png", kTabSide, kTabSide, kTabRadius, 0, Kind::Filled);
    return ok ? 0 : 1;
}
