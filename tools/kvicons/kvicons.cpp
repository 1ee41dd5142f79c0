// kvicons <out-folder>: draws the small pictures of the user interface (caption
// buttons, check and radio marks, drive and folder pictures, tree expanders,
// scroll arrows, page orientations, the program's logo) and the default
// image of the bitmap fill style, and writes each in
// the file format its name gives.
//
// Every picture is made of a few shapes whose edges are anti-aliased by
// sampling each pixel on a 4 x 4 grid; colours are 0xAARRGGBB.
#include <basekit.h>

#include "../common/ImageToolCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Draws a fixed set of small interface pictures and one tileable fill image from simple geometric
// shapes, then saves each one into the folder given on the command line. A shape is a yes/no test
// on a point in continuous canvas units, where pixel x spans [x, x+1). Canvas::Fill samples that
// test and blends one colour over the pixels it covers, and Save hands the finished pixels to an
// image object. Each picture function starts from a clear canvas and stacks Fill calls, and later
// fills lie over earlier ones, so the order of the calls shapes the picture. main pairs each
// output name with its drawing function and writes them all in turn.
KV_DEFINE_PGP()

namespace {

// Samples per pixel side, so 16 per pixel and coverage comes in steps of 1/16. Every Fill costs
// width x height x 16 shape tests, so raising this slows all pictures quadratically.
constexpr int kSamples = 4;

struct Pt {
    double x, y;
};

using Shape = std::function<bool(double, double)>;

// A picture being drawn: straight (not premultiplied) colour and alpha.
class Canvas {
public:
    // Every pixel starts as 0, transparent black, so any area no Fill touches stays clear in the
    // saved file. The size_t casts keep w * h from overflowing int.
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h), 0u) {}

    int W() const { return m_w; }
    int H() const { return m_h; }

    // Lays the shape over the picture in one colour, "over" blending.
    void Fill(const Shape& inside, uint32_t color)
    {
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                // Counts how many of the 16 sample points fall inside the shape.
                int in = 0;
                for (int j = 0; j < kSamples; ++j)
                    for (int i = 0; i < kSamples; ++i)
                        in += inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples) ? 1 : 0;
                // Pixels with no sample inside are skipped and keep their value bit for bit.
                if (in)
                    Blend(x, y, color, double(in) / (kSamples * kSamples));
            }
        }
    }

    // Returns false if no image can be made or if saving fails. The image is released only after
    // the save has been tried.
    bool Save(const std::string& path) const
    {
        IImage* img = MakeImage(uint32_t(m_w), uint32_t(m_h));
        if (!img)
            return false;
        IMGBITS* bits = img->ImgGetBits();
        // Sets the alpha flag of the image bits, since the pixels carry straight alpha in their
        // top byte.
        bits->alpha = 1;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                bits->pixels[size_t(m_h - 1 - y) * size_t(m_w) + size_t(x)] = m_px[size_t(y) * size_t(m_w) + size_t(x)];
        const bool ok = img->ImgSaveFileA(path.c_str());
        img->Release();
        return ok;
    }

private:
    // Performs "over" compositing with straight alpha. sa is the colour's alpha scaled by
    // coverage, oa is the combined alpha, and each channel is the alpha-weighted mix divided by
    // oa. For example, opaque white at coverage 0.5 over a clear pixel gives sa = 0.5, da = 0 and
    // oa = 0.5, so each channel is 255 and alpha is lround(127.5) = 128, giving 0x80FFFFFF.
    void Blend(int x, int y, uint32_t color, double coverage)
    {
        uint32_t& d = m_px[size_t(y) * size_t(m_w) + size_t(x)];
        const double sa = double(color >> 24) / 255.0 * coverage;
        const double da = double(d >> 24) / 255.0;
        const double oa = sa + da * (1 - sa);
        // oa is 0 only when both the colour and the pixel are fully transparent. Returning here
        // avoids dividing by zero and leaves the pixel at 0.
        if (oa <= 0)
            return;
        auto ch = [&](int shift) {
            const double s = double((color >> shift) & 0xFF), t = double((d >> shift) & 0xFF);
            return uint32_t(std::lround((s * sa + t * da * (1 - sa)) / oa)) & 0xFF;
        };
        d = (uint32_t(std::lround(oa * 255.0)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }

    int m_w, m_h;
    std::vector<uint32_t> m_px;
};

// ---- Shapes ---------------------------------------------------------------------

Shape Rect(double l, double t, double r, double b)
{
    // The bounds are closed. Because of where the samples fall, Rect(4, 11, 12, 13) fully covers
    // columns 4..11 and rows 11..12.
    return [=](double x, double y) { return x >= l && x <= r && y >= t && y <= b; };
}

// The band of a rectangle's edge, w wide, inside it.
Shape Frame(double l, double t, double r, double b, double w)
{
    return [=](double x, double y) {
        // A point counts only if it lies inside the rectangle and within w of at least one edge.
        // Frame(3.5, 3.5, 12.5, 12.5, 1.2), for example, is the band from 3.5 to 4.7 along each
        // side.
        return x >= l && x <= r && y >= t && y <= b && (x < l + w || x > r - w || y < t + w || y > b - w);
    };
}

Shape Disc(double cx, double cy, double r)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double r, double w)
{
    return [=](double x, double y) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        // The band lies inside radius r, so a Ring with the same centre and r as a Disc draws a
        // rim over the disc's edge, as Radio and CdRom use.
        return d <= r && d >= r - w;
    };
}

// A stroke of width w from a to b with round ends.
Shape Line(Pt a, Pt b, double w)
{
    return [=](double x, double y) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // t is the point's projection onto the segment as a fraction of its length. When a equals
        // b, t is 0 and the stroke becomes a disc of diameter w at a.
        double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = a.x + t * dx - x, py = a.y + t * dy - y;
        // Compares the squared distance to the nearest point of the segment with (w/2)^2.
        return px * px + py * py <= w * w / 4;
    };
}

Shape Polygon(std::vector<Pt> pts)
{
    return [pts](double x, double y) {
        bool in = false;
        // Even-odd crossing test along a ray to the right. j starts at the last vertex so that the
        // closing edge is counted. The division is reached only when the edge's ends lie on
        // opposite sides of y, so b.y - a.y is never 0. An empty list skips the loop and covers
        // nothing.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt& a = pts[i];
            const Pt& b = pts[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    };
}

Shape Union(Shape a, Shape b)
{
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

// ---- Pictures -------------------------------------------------------------------

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF303030u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kLight = 0xFFE8E8E8u;
constexpr uint32_t kPaper = 0xFFFAFAF5u;
constexpr uint32_t kFolder = 0xFFE8B84Au;
constexpr uint32_t kFolderDark = 0xFFB88A24u;
constexpr uint32_t kAccent = 0xFF3A78C8u;
constexpr uint32_t kGreen = 0xFF3CA050u;
constexpr uint32_t kNoDropRed = 0xFFD03030u;

Canvas Close()
{
    Canvas c(16, 16);
    c.Fill(Union(Line({4, 4}, {12, 12}, 2.2), Line({12, 4}, {4, 12}, 2.2)), kWhite);
    return c;
}

Canvas Minimise()
{
    Canvas c(16, 16);
    c.Fill(Rect(4, 11, 12, 13), kWhite);
    return c;
}

Canvas Maximise()
{
    Canvas c(16, 16);
    c.Fill(Frame(3.5, 3.5, 12.5, 12.5, 1.2), kWhite);
    // The thick band along the top is the window's title bar, laid over the top edge of the frame.
    c.Fill(Rect(3.5, 3.5, 12.5, 5.5), kWhite);
    return c;
}

Canvas Restore()
{
    Canvas c(16, 16);
    // The back window shows only where the front one does not cover it.
    const Shape back = Frame(6, 2.5, 13.5, 9.5, 1.2), front = Rect(2.5, 6.5, 9.5, 13.5);
    // The back window's frame is cut wherever the front rectangle lies. The front is then drawn
    // only as an outline, so its inside stays transparent.
    c.Fill([=](double x, double y) { return back(x, y) && !front(x, y); }, kWhite);
    c.Fill(Frame(2.5, 6.5, 9.5, 13.5, 1.2), kWhite);
    return c;
}

Canvas CheckBox(bool ticked, uint32_t box, uint32_t fill, uint32_t tick)
{
    Canvas c(13, 13);
    // Fill first, then the border, then the tick. Reordering these would let the fill hide the
    // border.
    c.Fill(Rect(0, 0, 13, 13), fill);
    c.Fill(Frame(0, 0, 13, 13, 1.1), box);
    if (ticked)
        c.Fill(Union(Line({3, 6.5}, {5.5, 9.5}, 2), Line({5.5, 9.5}, {10, 3.5}, 2)), tick);
    return c;
}

Canvas Radio(bool on, uint32_t ring, uint32_t fill, uint32_t dot)
{
    Canvas c(13, 13);
    c.Fill(Disc(6.5, 6.5, 6.3), fill);
    // Same centre and radius as the fill disc, so the ring covers the disc's soft edge.
    c.Fill(Ring(6.5, 6.5, 6.3, 1.2), ring);
    if (on)
        c.Fill(Disc(6.5, 6.5, 2.8), dot);
    return c;
}

Shape FolderBody()
{
    return Union(Polygon({{1, 4}, {6, 4}, {7.5, 5.5}, {15, 5.5}, {15, 14}, {1, 14}}), Rect(1, 4, 6, 6));
}

Canvas Folder()
{
    Canvas c(16, 16);
    c.Fill(FolderBody(), kFolderDark);
    // The lighter front is inset 0.8 from the body, leaving a dark border and the dark tab
    // showing.
    c.Fill(Rect(1.8, 6.8, 14.2, 13.2), kFolder);
    return c;
}

Canvas UpLevel()
{
    // UpLevel and OpenFolder draw over a copy of Folder, so any change to Folder also changes both
    // of them.
    Canvas c = Folder();
    c.Fill(Polygon({{8, 7}, {12, 10.5}, {9.5, 10.5}, {9.5, 13}, {6.5, 13}, {6.5, 10.5}, {4, 10.5}}), kInk);
    return c;
}

Canvas Logo()
{
    Canvas c(64, 64);
    c.Fill(Disc(32, 32, 30), 0xFF26415Eu);
    // A set square and a compass over a sheet.
    c.Fill(Rect(14, 12, 50, 52), kPaper);
    c.Fill(Polygon({{18, 46}, {18, 20}, {44, 46}}), kAccent);
    // A paper-coloured triangle laid inside the accent one cuts the hole of the set square.
    c.Fill(Polygon({{23, 41}, {23, 32}, {32, 41}}), kPaper);
    c.Fill(Union(Line({40, 14}, {32, 44}, 2.5), Line({40, 14}, {48, 44}, 2.5)), kInk);
    c.Fill(Disc(40, 14, 3), kInk);
    return c;
}

Canvas Page(bool landscape)
{
    Canvas c(32, 32);
    // Landscape swaps the bounds: portrait is 7..25 by 3..29, and landscape is 3..29 by 7..25.
    const double l = landscape ? 3 : 7, r = landscape ? 29 : 25, t = landscape ? 7 : 3, b = landscape ? 25 : 29;
    c.Fill(Rect(l, t, r, b), kPaper);
    c.Fill(Frame(l, t, r, b, 1.2), kGrey);
    // Text lines are drawn every 4 units, starting 5 below the top and stopping before 3 above the
    // bottom. Portrait (t 3, b 29) gives y = 8, 12, 16, 20, 24, which is five lines. Landscape (t
    // 7, b 25) gives y = 12, 16, 20, which is three lines.
    for (double y = t + 5; y < b - 3; y += 4)
        c.Fill(Rect(l + 4, y, r - 4, y + 1), 0xFFB0B0B0u);
    return c;
}

Canvas Floppy()
{
    Canvas c(16, 16);
    c.Fill(Polygon({{1.5, 1.5}, {13, 1.5}, {14.5, 3}, {14.5, 14.5}, {1.5, 14.5}}), 0xFF3B4F7Au);
    c.Fill(Rect(4, 1.5, 11, 6), 0xFFC8CCD4u);
    c.Fill(Rect(8.5, 2.3, 10, 5.2), 0xFF3B4F7Au);
    c.Fill(Rect(3.5, 9, 12.5, 14.5), kPaper);
    return c;
}

Canvas CdRom()
{
    Canvas c(16, 16);
    c.Fill(Disc(8, 8, 7), 0xFFC8D0DCu);
    c.Fill(Ring(8, 8, 7, 1), kGrey);
    c.Fill(Ring(8, 8, 5, 1.5), 0xFFA8B8D8u);
    c.Fill(Disc(8, 8, 1.8), kWhite);
    c.Fill(Ring(8, 8, 2.4, 0.7), kGrey);
    return c;
}

Canvas Network()
{
    Canvas c(16, 16);
    c.Fill(Rect(1, 1.5, 7, 6.5), kGrey);
    c.Fill(Rect(9, 1.5, 15, 6.5), kGrey);
    c.Fill(Rect(2, 2.5, 6, 5.5), 0xFF9CC4F0u);
    c.Fill(Rect(10, 2.5, 14, 5.5), 0xFF9CC4F0u);
    c.Fill(Union(Line({4, 7}, {4, 11}, 1.2), Line({12, 7}, {12, 11}, 1.2)), kInk);
    c.Fill(Line({2, 11.5}, {14, 11.5}, 1.4), kInk);
    c.Fill(Rect(6, 11, 10, 14.5), kGrey);
    return c;
}

Canvas Disk()
{
    Canvas c(16, 16);
    c.Fill(Rect(1, 5, 15, 12), 0xFF9AA0A8u);
    c.Fill(Frame(1, 5, 15, 12, 1), 0xFF5A6068u);
    c.Fill(Disc(12.5, 8.5, 1.2), kGreen);
    c.Fill(Rect(3, 8, 9, 9), 0xFF5A6068u);
    return c;
}

Canvas Expander(bool expanded)
{
    Canvas c(16, 16);
    c.Fill(Rect(3.5, 3.5, 12.5, 12.5), kWhite);
    c.Fill(Frame(3.5, 3.5, 12.5, 12.5, 1), kGrey);
    c.Fill(Rect(5.5, 7.5, 10.5, 8.5), kInk);
    if (!expanded)
        c.Fill(Rect(7.5, 5.5, 8.5, 10.5), kInk);
    return c;
}

Canvas Verify()
{
    Canvas c(32, 32);
    c.Fill(Disc(16, 16, 14.5), kAccent);
    // The hook of a question mark: a ring open at its lower left.
    const Shape hook = Ring(16, 11.5, 5.5, 2.6);
    // Dropping the quarter left of and below the ring's centre leaves the open hook.
    c.Fill([=](double x, double y) { return hook(x, y) && !(x < 16 && y > 11.5); }, kWhite);
    c.Fill(Rect(14.7, 15.5, 17.3, 20), kWhite);
    c.Fill(Disc(16, 24, 1.8), kWhite);
    return c;
}

Canvas MenuBack(uint32_t top, uint32_t bottom)
{
    Canvas c(16, 64);
    // One band per pixel row. f = y / 63 makes row 0 exactly the top colour and row 63 exactly the
    // bottom colour, and the alpha is forced opaque whatever the inputs carry.
    for (int y = 0; y < 64; ++y) {
        const double f = y / 63.0;
        auto mix = [&](int shift) {
            return uint32_t(std::lround(((top >> shift) & 0xFF) * (1 - f) + ((bottom >> shift) & 0xFF) * f)) & 0xFF;
        };
        c.Fill(Rect(0, y, 16, y + 1), 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0));
    }
    return c;
}

Canvas Pencil()
{
    Canvas c(16, 16);
    c.Fill(Polygon({{11, 2}, {14, 5}, {6, 13}, {3, 10}}), 0xFFE0A030u);
    c.Fill(Polygon({{3, 10}, {6, 13}, {1.5, 14.5}}), 0xFFF0D8B0u);
    c.Fill(Polygon({{2.3, 12.5}, {3.5, 13.7}, {1.5, 14.5}}), kInk);
    c.Fill(Polygon({{11, 2}, {14, 5}, {12.8, 6.2}, {9.8, 3.2}}), 0xFFD05050u);
    return c;
}

Canvas Mark()
{
    Canvas c(10, 10);
    c.Fill(Union(Line({1.5, 5}, {4, 8}, 2), Line({4, 8}, {8.5, 2}, 2)), kWhite);
    return c;
}

// What follows the cursor while dragged objects are over a drawing they
// cannot go to: a ring crossed by a bar.
Canvas NoDrop()
{
    Canvas c(24, 24);
    // A translucent white backdrop, alpha 0x60, under the red sign.
    c.Fill(Disc(12, 12, 11), 0x60FFFFFFu);
    c.Fill(Ring(12, 12, 8.5, 2.4), kNoDropRed);
    c.Fill(Line({6.3, 17.7}, {17.7, 6.3}, 2.4), kNoDropRed);
    return c;
}

// A filled triangle pointing up, down, left or right.
Canvas Arrow(char dir)
{
    Canvas c(9, 9);
    std::vector<Pt> pts;
    // Any character other than 'u', 'd' or 'l' gives the right-pointing arrow.
    switch (dir) {
    case 'u': pts = {{4.5, 2}, {8, 6.5}, {1, 6.5}}; break;
    case 'd': pts = {{1, 2.5}, {8, 2.5}, {4.5, 7}}; break;
    case 'l': pts = {{2, 4.5}, {6.5, 1}, {6.5, 8}}; break;
    default: pts = {{2.5, 1}, {7, 4.5}, {2.5, 8}}; break;
    }
    c.Fill(Polygon(pts), kInk);
    return c;
}

// The pictures of the menu entries, 16 by 16.
Canvas Sheet(uint32_t ink)
{
    Canvas c(16, 16);
    c.Fill(Polygon({{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}}), kPaper);
    // The diagonal stroke closes the frame across the folded corner that the polygon cuts off.
    c.Fill(Union(Frame(3, 1.5, 13, 14.5, 1), Line({10, 1.5}, {13, 4.5}, 1)), ink);
    return c;
}

Canvas NewSheet()
{
    Canvas c = Sheet(kGrey);
    c.Fill(Union(Rect(9, 10, 15, 11.5), Rect(11.25, 7.75, 12.75, 13.75)), kGreen);
    return c;
}

Canvas OpenFolder()
{
    Canvas c = Folder();
    c.Fill(Polygon({{3, 14}, {5, 8}, {16, 8}, {14, 14}}), kFolder);
    return c;
}

Canvas SaveDisk()
{
    Canvas c(16, 16);
    c.Fill(Rect(1.5, 1.5, 14.5, 14.5), kAccent);
    c.Fill(Rect(4, 1.5, 12, 6), kWhite);
    c.Fill(Rect(4, 9, 12, 14.5), kLight);
    return c;
}

Canvas Printer()
{
    Canvas c(16, 16);
    c.Fill(Rect(4, 1.5, 12, 6), kPaper);
    c.Fill(Rect(1.5, 6, 14.5, 11.5), kGrey);
    c.Fill(Rect(4, 10, 12, 14.5), kPaper);
    c.Fill(Frame(4, 10, 12, 14.5, 1), kInk);
    return c;
}

// A curved arrow turning left (undo) or right (redo).
Canvas Turn(bool right)
{
    Canvas c(16, 16);
    // For redo, every x becomes 16 - x, so redo is undo mirrored across the picture. For example,
    // the arrow's tip moves from x = 1.5 to 14.5.
    const double s = right ? -1 : 1, o = right ? 16 : 0;
    c.Fill(Union(Line({o + s * 5, 6}, {o + s * 11, 6}, 2), Line({o + s * 11, 6}, {o + s * 11, 12}, 2)), kAccent);
    c.Fill(Polygon({{o + s * 1.5, 6}, {o + s * 6, 2}, {o + s * 6, 10}}), kAccent);
    return c;
}

Canvas Scissors()
{
    Canvas c(16, 16);
    c.Fill(Union(Line({4, 2}, {11, 11}, 1.4), Line({12, 2}, {5, 11}, 1.4)), kGrey);
    c.Fill(Union(Ring(4.5, 12.5, 2.2, 1.2), Ring(11.5, 12.5, 2.2, 1.2)), kInk);
    return c;
}

Canvas TwoSheets()
{
    Canvas c(16, 16);
    c.Fill(Rect(1.5, 1.5, 10, 11), kLight);
    c.Fill(Frame(1.5, 1.5, 10, 11, 1), kGrey);
    c.Fill(Rect(6, 5, 14.5, 14.5), kPaper);
    c.Fill(Frame(6, 5, 14.5, 14.5, 1), kInk);
    return c;
}

Canvas Clipboard()
{
    Canvas c(16, 16);
    c.Fill(Rect(2, 2.5, 14, 15), kFolderDark);
    c.Fill(Rect(4, 4.5, 12, 13.5), kPaper);
    c.Fill(Rect(5.5, 1, 10.5, 4), kGrey);
    return c;
}

Canvas Question()
{
    Canvas c(16, 16);
    c.Fill(Disc(8, 8, 7), kAccent);
    c.Fill(Union(Ring(8, 6, 2.6, 1.6), Rect(7.2, 8, 8.8, 10.5)), kWhite);
    // Painted after the white ring, this accent block hides the ring's left side and part of its
    // lower right, leaving the question mark's hook.
    c.Fill(Rect(4, 6, 8, 8.5), kAccent);
    c.Fill(Disc(8, 12.5, 1), kWhite);
    return c;
}

Canvas Magnifier(bool in)
{
    Canvas c(16, 16);
    // The handle is drawn first so that the lens disc covers its inner end.
    c.Fill(Line({10, 10}, {14.5, 14.5}, 2.4), kInk);
    c.Fill(Disc(6.5, 6.5, 5), kWhite);
    c.Fill(Ring(6.5, 6.5, 5, 1.4), kInk);
    c.Fill(Rect(4, 5.8, 9, 7.2), kInk);
    if (in)
        c.Fill(Rect(5.8, 4, 7.2, 9), kInk);
    return c;
}

Canvas Stroke()
{
    Canvas c(16, 16);
    c.Fill(Line({2, 14}, {14, 2}, 1.6), kInk);
    c.Fill(Union(Disc(2.5, 13.5, 1.6), Disc(13.5, 2.5, 1.6)), kAccent);
    return c;
}

Canvas Box()
{
    Canvas c(16, 16);
    c.Fill(Frame(2, 4, 14, 12, 1.4), kInk);
    return c;
}

Canvas CircleIcon()
{
    Canvas c(16, 16);
    c.Fill(Ring(8, 8, 6, 1.4), kInk);
    c.Fill(Disc(8, 8, 1), kAccent);
    return c;
}

Canvas Letter()
{
    Canvas c(16, 16);
    c.Fill(Union(Rect(3, 2, 13, 4), Rect(7, 2, 9, 14)), kInk);
    return c;
}

Canvas Globe()
{
    Canvas c(16, 16);
    c.Fill(Disc(8, 8, 6.5), 0xFFBFD8F0u);
    c.Fill(Union(Ring(8, 8, 6.5, 1.1), Union(Rect(1.5, 7.4, 14.5, 8.6), Rect(7.4, 1.5, 8.6, 14.5))), kAccent);
    return c;
}

Canvas Camera()
{
    Canvas c(16, 16);
    c.Fill(Union(Rect(1.5, 5, 14.5, 13.5), Rect(5, 3, 10, 5)), kGrey);
    c.Fill(Disc(8, 9.2, 3), kWhite);
    c.Fill(Disc(8, 9.2, 1.7), kInk);
    return c;
}

Canvas Nest()
{
    Canvas c(16, 16);
    c.Fill(Rect(1.5, 2, 11, 6), kLight);
    c.Fill(Rect(5, 7, 14.5, 11), kAccent);
    c.Fill(Line({3, 6}, {3, 9}, 1.2), kInk);
    c.Fill(Line({3, 9}, {5, 9}, 1.2), kInk);
    return c;
}

// Un-nesting: the lower layer moves back out under the upper one.
Canvas Unnest()
{
    Canvas c(16, 16);
    c.Fill(Rect(5, 2, 14.5, 6), kLight);
    c.Fill(Rect(1.5, 7, 11, 11), kAccent);
    c.Fill(Line({12.5, 6}, {12.5, 9}, 1.2), kInk);
    c.Fill(Line({12.5, 9}, {11, 9}, 1.2), kInk);
    return c;
}

// A layer sheet with a plus or a cross beside it.
Canvas LayerMark(bool add)
{
    Canvas c(16, 16);
    c.Fill(Rect(1.5, 4, 10.5, 12), kLight);
    if (add)
        c.Fill(Union(Rect(10, 7.4, 15, 8.6), Rect(11.9, 5.5, 13.1, 10.5)), kAccent);
    else
        c.Fill(Union(Line({10.5, 5.5}, {14.5, 10.5}, 1.4), Line({14.5, 5.5}, {10.5, 10.5}, 1.4)), kInk);
    return c;
}

// An output file name and the function that draws it. main calls draw once for each entry.
struct Picture {
    const char* name;
    std::function<Canvas()> draw;
};

}  // namespace

// The default image of a bitmap fill style: leaves scattered over a pale
// green ground, 64 by 64, drawn so that its edges meet when it is tiled
// (every shape is laid once more one tile over in each direction).
constexpr int kLeavesSide = 64;

// Tests the point and its eight copies shifted by one tile, so a shape running past one edge
// reappears at the opposite edge. For example, the sample x = 3 also tests x = 67. This costs nine
// shape tests per sample.
Shape Wrapped(Shape s)
{
    return [s](double x, double y) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (s(x + i * kLeavesSide, y + j * kLeavesSide))
                    return true;
        return false;
    };
}

// A leaf: a lens between two arcs along the axis from a to b.
Shape Leaf(Pt a, Pt b, double width)
{
    return [a, b, width](double x, double y) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        // t is the position along the axis, 0 at a and 1 at b, and side is the distance from the
        // axis.
        const double t = ((x - a.x) * dx + (y - a.y) * dy) / (len * len);
        const double side = std::fabs((x - a.x) * dy - (y - a.y) * dx) / len;
        // The allowed distance is 2 x width x sqrt(t(1 - t)), which is 0 at both tips and equals
        // width at the middle, so the leaf is 2 x width across.
        return t > 0 && t < 1 && side < width * 2 * std::sqrt(t * (1 - t));
    };
}

Canvas Leaves()
{
    Canvas c(kLeavesSide, kLeavesSide);
    // The ground covers the whole tile first, so the result has no transparent pixels.
    c.Fill(Rect(0, 0, kLeavesSide, kLeavesSide), 0xFFE4F0D8u);
    struct LeafAt {
        Pt a, b;
        double width;
        uint32_t color;
    } const leaves[] = {
        {{6, 10}, {30, 26}, 5.5, 0xFF4E9A3Cu},
        {{40, 4}, {58, 30}, 5, 0xFF6DB34Au},
        {{22, 40}, {48, 58}, 6, 0xFF3F8530u},
        {{56, 44}, {74, 62}, 4.5, 0xFF86C05Au},
        {{-4, 50}, {14, 70}, 4.5, 0xFF5AA544u},
    };
    // Each leaf is followed at once by its vein, and later leaves lie over earlier ones. Leaves
    // that reach past 64 or below 0 wrap to the opposite side.
    for (const LeafAt& l : leaves) {
        c.Fill(Wrapped(Leaf(l.a, l.b, l.width)), l.color);
        // The vein follows the same axis as the leaf and is wrapped the same way, so it tiles with
        // it.
        c.Fill(Wrapped(Line(l.a, l.b, 0.8)), 0xFF2C5E22u);
    }
    return c;
}

int main(int argc, char** argv)
{
    const ImageToolCore core(argc, argv, "kvicons");
    // When the command line gives no usable setup, the program exits with the status the core
    // reports and writes nothing.
    if (!core.Ready())
        return core.Status();
    constexpr uint32_t kDarkBox = 0xFFD0D0D0u, kDarkFill = 0xFF404040u, kDarkMark = 0xFFFFDCC5u;
    // Several names share one drawing function. Pencil serves rbedit and edit, Stroke serves draw
    // and line, and Magnifier(false) serves view and zoomout.
    const Picture pictures[] = {
        {"close.bmp", Close},
        {"minimize.bmp", Minimise},
        {"domax.ico", Maximise},
        {"dounmax.ico", Restore},
        {"chkno.bmp", [] { return CheckBox(false, kGrey, kWhite, kInk); }},
        {"chkyes.bmp", [] { return CheckBox(true, kGrey, kWhite, kInk); }},
        {"rbtnno.bmp", [] { return Radio(false, kGrey, kWhite, kInk); }},
        {"rbtnyes.bmp", [] { return Radio(true, kGrey, kWhite, kInk); }},
        {"DarkCkNo.png", [] { return CheckBox(false, kDarkBox, kDarkFill, kDarkMark); }},
        {"DarkCkYes.png", [] { return CheckBox(true, kDarkBox, kDarkFill, kDarkMark); }},
        {"DarkRbNo.png", [] { return Radio(false, kDarkBox, kDarkFill, kDarkMark); }},
        {"DarkRbYes.png", [] { return Radio(true, kDarkBox, kDarkFill, kDarkMark); }},
        {"folder.bmp", Folder},
        {"uplevel.png", UpLevel},
        {"logo.bmp", Logo},
        {"portrait.ico", [] { return Page(false); }},
        {"lndscape.ico", [] { return Page(true); }},
        {"floppy.bmp", Floppy},
        {"cdrom.bmp", CdRom},
        {"network.bmp", Network},
        {"disk.bmp", Disk},
        {"nestp.png", [] { return Expander(false); }},
        {"nestm.png", [] { return Expander(true); }},
        {"verify.png", Verify},
        {"cmenubkgnd.png", [] { return MenuBack(0xFF505050u, 0xFF202020u); }},
        {"cmenubkgnd2.png", [] { return MenuBack(0xFFFFFFFFu, 0xFFE2EEFFu); }},
        {"rbedit.ico", Pencil},
        {"markitem.png", Mark},
        {"UpArrow.png", [] { return Arrow('u'); }},
        {"DownArrow.png", [] { return Arrow('d'); }},
        {"LeftArrow.png", [] { return Arrow('l'); }},
        {"RightArrow.png", [] { return Arrow('r'); }},
        {"file.ico", [] { return Sheet(kGrey); }},
        {"edit.ico", Pencil},
        {"view.ico", [] { return Magnifier(false); }},
        {"draw.ico", Stroke},
        {"help.ico", Question},
        {"New.ico", NewSheet},
        {"Open.ico", OpenFolder},
        {"Save.ico", SaveDisk},
        {"Print.ico", Printer},
        {"Undo.ico", [] { return Turn(false); }},
        {"Redo.ico", [] { return Turn(true); }},
        {"Cut.ico", Scissors},
        {"Copy.ico", TwoSheets},
        {"Paste.ico", Clipboard},
        {"zoomin.ico", [] { return Magnifier(true); }},
        {"zoomout.ico", [] { return Magnifier(false); }},
        {"line.ico", Stroke},
        {"rect.ico", Box},
        {"circle.ico", CircleIcon},
        {"text.ico", Letter},
        {"browser.ico", Globe},
        {"screencap.ico", Camera},
        {"lyrnest.ico", Nest},
        {"lyrunnest.ico", Unnest},
        {"newlyr.ico", [] { return LayerMark(true); }},
        {"dellyr.ico", [] { return LayerMark(false); }},
        {"nodrop.png", NoDrop},
        {"LEAVES.BMP", Leaves},
    };
    const std::string& folder = core.Folder();
    bool ok = true;
    for (const Picture& p : pictures) {
        const std::string path = folder + "/" + p.name;
        // A failed save is reported and the loop goes on, so every other picture is still written.
        if (!p.draw().Save(path)) {
            std::fprintf(stderr, "kvicons: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    // Exits with 1 if any picture could not be written.
    return ok ? 0 : 1;
}
