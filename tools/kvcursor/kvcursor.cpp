// kvcursor <out-folder>: draws the framework's own cursor images, 32 x 32
// with the hot spot at the top-left pixel, the tip of the arrow.
//   HelpArrow.png   a white arrow with a black rim and a question mark
//   BlueArrow.png   a blue arrow with a white rim
// The arrow is a polygon tested at each pixel's centre; a pixel inside whose
// four neighbours are not all inside belongs to the rim.
#include <basekit.h>

#include "../common/ImageToolCore.h"

#include <cstdio>
#include <string>

KV_DEFINE_PGP()

namespace {

constexpr int kSide = 32;
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF2A5BD7u;

struct Pt {
    double x, y;
};

// The arrow, clockwise from its tip.
constexpr Pt kArrow[] = {{0, 0}, {12, 12}, {7.5, 12}, {10.5, 19}, {8, 20}, {5, 13}, {0, 17.5}};

bool InArrow(double x, double y)
{
    bool inside = false;
    constexpr int n = int(sizeof kArrow / sizeof kArrow[0]);
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Pt a = kArrow[i], b = kArrow[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool Inside(int x, int y)
{
    return x >= 0 && y >= 0 && x < kSide && y < kSide && InArrow(x + 0.5, y + 0.5);
}

// A question mark, 7 x 11, beside the arrow.
constexpr const char* kQuestion[] = {
    ".#####.", "##...##", "##...##", ".....##", "....##.", "...##..", "...##..", ".......", "...##..", "...##..",
    ".......",
};
constexpr int kQuestionX = 17;
constexpr int kQuestionY = 3;

uint32_t ArrowPixel(int x, int y, uint32_t face, uint32_t rim)
{
    if (!Inside(x, y))
        return kClear;
    const bool edge = !Inside(x - 1, y) || !Inside(x + 1, y) || !Inside(x, y - 1) || !Inside(x, y + 1);
    return edge ? rim : face;
}

uint32_t QuestionPixel(int x, int y)
{
    const int qx = x - kQuestionX, qy = y - kQuestionY;
    if (qx < 0 || qy < 0 || qy >= int(sizeof kQuestion / sizeof kQuestion[0]) || qx >= 7)
        return kClear;
    return kQuestion[qy][qx] == '#' ? kBlack : kClear;
}

bool Write(const std::string& folder, const char* name, uint32_t face, uint32_t rim, bool question)
{
    IImage* img = MakeImage(kSide, kSide);
    if (!img)
        return false;
    IMGBITS* bits = img->ImgGetBits();
    bits->alpha = 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint32_t p = ArrowPixel(x, y, face, rim);
            if (question && p == kClear)
                p = QuestionPixel(x, y);
            // The image keeps its rows from the bottom.
            bits->pixels[size_t(kSide - 1 - y) * kSide + size_t(x)] = p;
        }
    }
    const std::string path = folder + "/" + name;
    const bool ok = img->ImgSaveFileA(path.c_str());
    img->Release();
    if (!ok)
        std::fprintf(stderr, "kvcursor: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const ImageToolCore core(argc, argv, "kvcursor");
    if (!core.Ready())
        return core.Status();
    const std::string& folder = core.Folder();
    const bool ok = Write(folder, "HelpArrow.png", kWhite, kBlack, true) && Write(folder, "BlueArrow.png", kBlue, kWhite, false);
    return ok ? 0 : 1;
}
