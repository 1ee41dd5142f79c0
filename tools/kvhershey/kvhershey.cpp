// kvhershey: turns the freely licensed Hershey vector font data (".jhf", one
// glyph per line for the printable ASCII codes) into the drawing fonts the
// program ships: "smooth.fnt" (Roman duplex, the program's own vector font
// format) and "simplex.shx" (Roman simplex as a unifont), the acknowledgement
// that must travel with the data, and, when asked, small fixture fonts for
// tests and fuzzing seeds (a plain shape file among them).
//
//   kvhershey <folder with rowmand.jhf and rowmans.jhf> <output folder> [<fixture folder>]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Pt {
    int x, y;
};
// A glyph in Hershey units (y downwards): its left and right bounds and its
// strokes.
struct Glyph {
    int left = 0, right = 0;
    std::vector<std::vector<Pt>> strokes;
};

constexpr int kFirstCode = 0x20;
constexpr int kGlyphs = 96;
constexpr char kPenUp[] = " R";

bool ReadJhf(const std::string& path, std::vector<Glyph>* out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    std::string pending;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        pending += line;
        if (pending.size() < 8)
            continue;
        int count = 0;
        for (size_t i = 5; i < 8; ++i)
            if (pending[i] >= '0' && pending[i] <= '9')
                count = count * 10 + (pending[i] - '0');
        // A glyph may be wrapped over several lines.
        if (pending.size() < 8 + 2 * size_t(count))
            continue;
        Glyph g;
        g.left = pending[8] - 'R';
        g.right = pending[9] - 'R';
        std::vector<Pt> stroke;
        for (int i = 1; i < count; ++i) {
            const std::string pair = pending.substr(8 + 2 * size_t(i), 2);
            if (pair == kPenUp) {
                if (!stroke.empty())
                    g.strokes.push_back(stroke);
                stroke.clear();
                continue;
            }
            stroke.push_back(Pt{pair[0] - 'R', pair[1] - 'R'});
        }
        if (!stroke.empty())
            g.strokes.push_back(stroke);
        out->push_back(g);
        pending.clear();
    }
    return out->size() == size_t(kGlyphs);
}

// The capital's top and base line, from the 'H'.
void CapitalLines(const std::vector<Glyph>& font, int* top, int* base)
{
    const Glyph& h = font['H' - kFirstCode];
    *top = 1000;
    *base = -1000;
    for (const auto& s : h.strokes)
        for (const Pt& p : s) {
            *top = std::min(*top, p.y);
            *base = std::max(*base, p.y);
        }
}

void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Add16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// ---- .FNT -----------------------------------------------------------------

// The program's vector font: 48 units to a capital, the base line at 15 on
// the 128 grid.
constexpr int kFntUnits = 48;
constexpr int kFntBaseline = 15;
constexpr int kFntGridMax = 127;
// A point record with the draw flag and x 127 would read as a glyph's end.
constexpr int kFntMaxDrawnX = 126;

struct FntGlyph {
    uint8_t width = 0;
    Bytes records;
};

struct FntWriter {
    double k = 1.0;      // grid units per Hershey unit
    int base = 0;
    std::map<int, FntGlyph> glyphs;

    static uint8_t Clamp(long v, int hi) { return uint8_t(std::clamp<long>(v, 0, hi)); }

    void Point(Bytes& r, int gx, int gy, bool draw)
    {
        r.push_back(uint8_t(Clamp(gx, draw ? kFntMaxDrawnX : kFntGridMax) | (draw ? 0x80 : 0)));
        r.push_back(Clamp(gy, kFntGridMax));
    }
    void Arc(Bytes& r, int cx, int cy, int radius, int a0, int a1)
    {
        r.push_back(Clamp(cx, kFntGridMax));
        r.push_back(uint8_t(Clamp(cy, kFntGridMax) | 0x80));
        r.push_back(uint8_t(radius));
        r.push_back(uint8_t(a0));
        r.push_back(uint8_t(a1));
    }
    void Line(Bytes& r, int x1, int y1, int x2, int y2)
    {
        Point(r, x1, y1, false);
        Point(r, x2, y2, true);
    }
    // A Hershey glyph on the grid, shrunk by f and raised by lift for the
    // superscripts.
    FntGlyph FromHershey(const Glyph& g, double f = 1.0, int lift = 0)
    {
        FntGlyph out;
        out.width = Clamp(std::lround((g.right - g.left) * k * f), 255);
        for (const auto& s : g.strokes)
            for (size_t i = 0; i < s.size(); ++i) {
                const long gx = std::lround((s[i].x - g.left) * k * f);
                const long gy = std::lround(kFntBaseline + lift + (base - s[i].y) * k * f);
                Point(out.records, int(gx), int(gy), i > 0);
            }
        return out;
    }
    Bytes Build() const
    {
        Bytes b(768, 0);
        const uint32_t header = uint32_t(b.size());
        for (int w : {kFntUnits, 0, kFntBaseline, 0, 0, 0, 0})
            Add16(b, uint32_t(w));
        // Codes without a glyph share one that only moves.
        const uint32_t blank = uint32_t(b.size());
        b.push_back(0);
        b.push_back(kFntBaseline);
        b.push_back(0xFF);
        for (int c = 1; c < 256; ++c)
            Put16(b, 256 + 2 * size_t(c), blank);
        Put16(b, 256, header);
        for (const auto& [code, g] : glyphs) {
            b[size_t(code)] = g.width;
            Put16(b, 256 + 2 * size_t(code), uint32_t(b.size()));
            b.insert(b.end(), g.records.begin(), g.records.end());
            b.push_back(0xFF);
        }
        return b;
    }
};

Bytes MakeFnt(const std::vector<Glyph>& font, const std::string& only)
{
    FntWriter w;
    int top = 0;
    CapitalLines(font, &top, &w.base);
    w.k = double(kFntUnits) / (w.base - top);
    for (int i = 0; i < kGlyphs - 1; ++i) {
        const int code = kFirstCode + i;
        if (!only.empty() && only.find(char(code)) == std::string::npos)
            continue;
        w.glyphs[code] = w.FromHershey(font[size_t(i)]);
    }
    if (!only.empty())
        return w.Build();

    // The signs the font draws at their old 8-bit places. Degree and
    // diameter share one width, as every code drawn with them must: the
    // degree sign (0xB0) is drawn with 0xF8 and the diameter signs (0xD8,
    // 0xF8) with 0xED.
    constexpr int kSignWidth = 48;
    FntGlyph degree;
    degree.width = kSignWidth;
    w.Arc(degree.records, kSignWidth / 2, kFntBaseline + 40, 8, 0, 0);
    w.glyphs[0xF8] = degree;
    FntGlyph diameter;
    diameter.width = kSignWidth;
    w.Arc(diameter.records, kSignWidth / 2, kFntBaseline + 22, 18, 0, 0);
    w.Line(diameter.records, 4, kFntBaseline - 2, kSignWidth - 4, kFntBaseline + 46);
    w.glyphs[0xED] = diameter;
    // Plus-minus: the plus raised over a bar.
    const FntGlyph plus = w.FromHershey(font['+' - kFirstCode]);
    FntGlyph plusMinus;
    plusMinus.width = plus.width;
    const int mid = plus.width / 2;
    w.Line(plusMinus.records, mid - 18, kFntBaseline + 30, mid + 18, kFntBaseline + 30);
    w.Line(plusMinus.records, mid, kFntBaseline + 12, mid, kFntBaseline + 48);
    w.Line(plusMinus.records, mid - 18, kFntBaseline + 2, mid + 18, kFntBaseline + 2);
    w.glyphs[0xF1] = plusMinus;
    // Superscript two and three: the digits at half size, raised.
    constexpr double kSuperSize = 0.5;
    constexpr int kSuperLift = 26;
    w.glyphs[0xFD] = w.FromHershey(font['2' - kFirstCode], kSuperSize, kSuperLift);
    w.glyphs[0xFE] = w.FromHershey(font['3' - kFirstCode], kSuperSize, kSuperLift);
    Bytes b = w.Build();
    // Codes measured with their own width but drawn with another glyph get
    // that glyph's width, so measuring and drawing agree.
    const std::pair<int, int> same[] = {{0xB1, 0xF1}, {0xD8, 0xED}, {0xF8, 0xED}, {0xB0, 0xED}, {0xB2, 0xFD}, {0xB3, 0xFE}};
    for (const auto& [code, drawn] : same)
        b[size_t(code)] = b[size_t(drawn)];
    return b;
}

// ---- Shape fonts ----------------------------------------------------------

// Header texts of our own: byte 11 names the kind ('u' unifont, 's' shapes).
constexpr char kUnifontHead[] = "Korvane v1 unifont\r\n";
constexpr char kShapesHead[] = "Korvane v1 shapes\r\n";
constexpr char kShapeFontName[] = "Korvane simplex";

enum : uint8_t { SHP_END = 0, SHP_DOWN = 1, SHP_UP = 2, SHP_XY = 8, SHP_XY_LIST = 9, SHP_OCTANT_ARC = 10 };

// A shape built from pen moves in shape units (y upwards).
struct ShapeWriter {
    Bytes cmds;
    int px = 0, py = 0;

    void MoveTo(int x, int y)
    {
        if (x == px && y == py)
            return;
        cmds.insert(cmds.end(), {SHP_UP, SHP_XY, uint8_t(int8_t(x - px)), uint8_t(int8_t(y - py))});
        px = x;
        py = y;
    }
    void Polyline(const std::vector<Pt>& pts)
    {
        MoveTo(pts[0].x, pts[0].y);
        cmds.insert(cmds.end(), {SHP_DOWN, SHP_XY_LIST});
        for (size_t i = 1; i < pts.size(); ++i) {
            const int dx = pts[i].x - px, dy = pts[i].y - py;
            if (dx == 0 && dy == 0)
                continue;
            cmds.push_back(uint8_t(int8_t(dx)));
            cmds.push_back(uint8_t(int8_t(dy)));
            px = pts[i].x;
            py = pts[i].y;
        }
        cmds.insert(cmds.end(), {0, 0});
    }
    // A full circle about (cx, cy), started on its right.
    void Circle(int cx, int cy, int r)
    {
        MoveTo(cx + r, cy);
        cmds.insert(cmds.end(), {SHP_DOWN, SHP_OCTANT_ARC, uint8_t(r), 0x00});
    }
    Bytes Finish(int advance)
    {
        MoveTo(advance, 0);
        cmds.push_back(SHP_END);
        return cmds;
    }
};

Bytes ShapeOf(const Glyph& g, int base)
{
    ShapeWriter s;
    for (const auto& stroke : g.strokes) {
        std::vector<Pt> pts;
        for (const Pt& p : stroke)
            pts.push_back(Pt{p.x - g.left, base - p.y});
        s.Polyline(pts);
    }
    return s.Finish(g.right - g.left);
}

// The shapes of a font by number: the printable ASCII codes and the three
// signs the unifont numbers above the byte range (degree, plus-minus,
// diameter).
std::map<uint32_t, Bytes> Shapes(const std::vector<Glyph>& font, int base, int above, const std::string& only)
{
    std::map<uint32_t, Bytes> shapes;
    for (int i = 0; i < kGlyphs - 1; ++i) {
        const int code = kFirstCode + i;
        if (only.empty() || only.find(char(code)) != std::string::npos)
            shapes[uint32_t(code)] = ShapeOf(font[size_t(i)], base);
    }
    if (!only.empty())
        return shapes;
    ShapeWriter degree;
    degree.Circle(5, above - 4, 3);
    shapes[0x100] = degree.Finish(10);
    ShapeWriter plusMinus;
    plusMinus.Polyline({{4, 12}, {22, 12}});
    plusMinus.Polyline({{13, 4}, {13, 20}});
    plusMinus.Polyline({{4, 0}, {22, 0}});
    shapes[0x101] = plusMinus.Finish(26);
    ShapeWriter diameter;
    diameter.Circle(10, 9, 8);
    diameter.Polyline({{1, -1}, {19, 19}});
    shapes[0x102] = diameter.Finish(20);
    return shapes;
}

Bytes MakeUnifont(const std::vector<Glyph>& font, const std::string& only)
{
    int top = 0, base = 0;
    CapitalLines(font, &top, &base);
    const int above = base - top;
    constexpr int kBelow = 7;
    const auto shapes = Shapes(font, base, above, only);
    Bytes b(kUnifontHead, kUnifontHead + sizeof(kUnifontHead) - 1);
    b.push_back(0x1A);
    const uint32_t count = uint32_t(shapes.size());
    Add16(b, count & 0xFFFF);
    Add16(b, count >> 16);
    Add16(b, uint32_t(sizeof(kShapeFontName) + 6));
    b.insert(b.end(), kShapeFontName, kShapeFontName + sizeof(kShapeFontName));
    // above, below, modes (horizontal only), encoding, type, and a spare byte.
    b.insert(b.end(), {uint8_t(above), uint8_t(kBelow), 0, 0, 0, 0});
    for (const auto& [code, cmds] : shapes) {
        Add16(b, code);
        Add16(b, uint32_t(cmds.size() + 1));
        b.push_back(0);   // no name
        b.insert(b.end(), cmds.begin(), cmds.end());
    }
    return b;
}

// A plain shape file: the index {number, bytes} ahead of the definitions,
// shape 0 carrying the font's sizes.
Bytes MakeShapeFile(const std::vector<Glyph>& font, const std::string& only)
{
    int top = 0, base = 0;
    CapitalLines(font, &top, &base);
    const int above = base - top;
    auto shapes = Shapes(font, base, above, only);
    Bytes info(kShapeFontName, kShapeFontName + sizeof(kShapeFontName));
    info.insert(info.end(), {uint8_t(above), 7, 0, SHP_END});
    Bytes b(kShapesHead, kShapesHead + sizeof(kShapesHead) - 1);
    b.push_back(0x1A);
    Add16(b, 0);
    Add16(b, shapes.empty() ? 0 : shapes.rbegin()->first);
    Add16(b, uint32_t(shapes.size() + 1));
    Add16(b, 0);
    Add16(b, uint32_t(info.size()));
    for (const auto& [n, cmds] : shapes) {
        Add16(b, n);
        Add16(b, uint32_t(cmds.size() + 1));
    }
    b.insert(b.end(), info.begin(), info.end());
    for (const auto& [n, cmds] : shapes) {
        b.push_back(0);
        b.insert(b.end(), cmds.begin(), cmds.end());
    }
    return b;
}

constexpr char kAcknowledgement[] =
    "The drawing fonts smooth.fnt and simplex.shx are made at build time from\n"
    "the Hershey font data (Debian package hershey-fonts-data), whose\n"
    "licence asks that these acknowledgements travel with the data:\n"
    "\n"
    "- The Hershey Fonts were originally created by Dr. A. V. Hershey while\n"
    "  working at the U. S. National Bureau of Standards.\n"
    "- The format of the Font data in this distribution was originally\n"
    "  created by James Hurt, Cognition, Inc., 900 Technology Park Drive,\n"
    "  Billerica, MA 01821 (mit-eddie!ci-dandelion!hurt).\n";

bool WriteFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: kvhershey <jhf folder> <output folder> [<fixture folder>]\n";
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    std::vector<Glyph> duplex, simplex;
    if (!ReadJhf(in + "/rowmand.jhf", &duplex) || !ReadJhf(in + "/rowmans.jhf", &simplex)) {
        std::cerr << "kvhershey: cannot read the Roman fonts in " << in << "\n";
        return 1;
    }
    const Bytes fnt = MakeFnt(duplex, "");
    if (fnt.size() > 0xFFFF) {
        std::cerr << "kvhershey: smooth.fnt does not fit its 16-bit offsets\n";
        return 1;
    }
    const Bytes ack(kAcknowledgement, kAcknowledgement + sizeof(kAcknowledgement) - 1);
    bool ok = WriteFile(out + "/smooth.fnt", fnt) && WriteFile(out + "/simplex.shx", MakeUnifont(simplex, ""))
              && WriteFile(out + "/hershey-fonts.txt", ack);
    if (argc == 4) {
        const std::string fx = argv[3];
        const std::string few = "AHOgx0.*";
        ok = ok && WriteFile(fx + "/small.fnt", MakeFnt(duplex, few))
             && WriteFile(fx + "/small.shx", MakeUnifont(simplex, few))
             && WriteFile(fx + "/plain.shx", MakeShapeFile(simplex, few))
             && WriteFile(fx + "/plainfull.shx", MakeShapeFile(simplex, ""));
    }
    if (!ok) {
        std::cerr << "kvhershey: cannot write into " << out << "\n";
        return 1;
    }
    return 0;
}
