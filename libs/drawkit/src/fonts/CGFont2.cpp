// The shape-font interpreter: loading unifonts and plain shape files,
// working out advances, measuring and drawing.
#include "fonts/CGFont2.h"

#include <cmath>

#include "basekit/geometry/GeomArc.h"

namespace {

constexpr uint32_t kKindByte = 11;
constexpr uint8_t kHeaderEnd = 0x1A;
constexpr uint32_t kLastByteCode = 0xFF;
constexpr uint32_t kAsterisk = 0x2A;
// Codes above the 8-bit set that stand for signs of it.
constexpr uint32_t kDegreeCode = 0x100, kPlusMinusCode = 0x101, kDiameterCode = 0x102;
constexpr uint32_t kDegree = 0xB0, kPlusMinus = 0xB1, kDiameter = 0xF8, kDiameterLatin = 0xD8;

constexpr uint32_t kStackDepth = 31;
// Sub-shapes nest at most this deep, and one character runs at most this many
// command bytes, sub-shapes included, so that no shape can run away.
constexpr uint32_t kMaxSubShapeDepth = 8;
constexpr uint32_t kMaxSteps = 1u << 16;
constexpr uint32_t kArcPoints = 64;
constexpr double kPi = 3.141592654;
constexpr double kOctant = kPi / 4.0;
constexpr double kOctantParts = 256.0;
constexpr double kBulgeParts = 128.0;
// An advance is an integer number of shape units; one beyond this is damage.
constexpr double kMaxAdvance = 1e6;

// The sixteen directions of a vector byte, in half steps.
constexpr int8_t kDX[16] = {2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2};
constexpr int8_t kDY[16] = {0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1};

enum : uint8_t {
    SHP_END = 0, SHP_PEN_DOWN = 1, SHP_PEN_UP = 2, SHP_DIV = 3, SHP_MUL = 4, SHP_PUSH = 5, SHP_POP = 6,
    SHP_SUBSHAPE = 7, SHP_XY = 8, SHP_XY_LIST = 9, SHP_OCTANT_ARC = 10, SHP_FRACTION_ARC = 11,
    SHP_BULGE_ARC = 12, SHP_BULGE_LIST = 13, SHP_VERTICAL = 14,
};

uint32_t MappedCode(uint32_t c)
{
    switch (c) {
    case kDegreeCode: return kDegree;
    case kPlusMinusCode: return kPlusMinus;
    case kDiameterCode: return kDiameter;
    }
    return c;
}

int32_t ToAdvance(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > kMaxAdvance)
        return 0;
    return static_cast<int32_t>(x);
}

// The octants of an arc byte: start octant, count (0 means 8), direction.
struct Octants {
    int32_t start;
    int32_t count;
    double sign;
};

// The vertical unit per horizontal unit; 1 for a text of no height.
double UnitRatio(double unitX, double unitY)
{
    return unitX != 0.0 ? unitY / unitX : 1.0;
}

Octants ReadOctants(uint8_t o)
{
    const int32_t count = o & 7;
    return Octants{(o >> 4) & 7, count ? count : 8, (o & 0x80) ? -1.0 : 1.0};
}

} // namespace

CGFont2::CGFont2(ILList* list, const char16_t* name) : CGVectorFont(list, name)
{
    m_loaded = Load() ? 1 : 0;
}

CGFont2::~CGFont2()
{
    FreeData(&m_data);
}

bool CGFont2::Load()
{
    if (!FindData(&m_data) || m_data.size <= kKindByte)
        return false;
    const uint8_t* d = m_data.data;
    uint32_t at = 0;
    while (at < m_data.size && d[at] != kHeaderEnd)
        ++at;
    if (at >= m_data.size)
        return false;
    ++at;
    const uint8_t kind = d[kKindByte];
    bool ok = false;
    if (kind == 'U' || kind == 'u')
        ok = LoadUnifont(at);
    else if (kind == 'S' || kind == 's')
        ok = LoadShapeFile(at);
    // The scale divides by the capital height: a font without it draws nothing.
    if (!ok || m_above == 0)
        return false;
    WorkOutAdvances();
    return true;
}

bool CGFont2::LoadUnifont(uint32_t at)
{
    const uint8_t* d = m_data.data;
    const uint32_t size = m_data.size;
    // Shape count (u32) and header length (u16), then the font's name.
    at += 6;
    while (at < size && d[at] != 0)
        ++at;
    ++at;
    if (uint64_t(at) + 6 > size)
        return false;
    m_above = d[at];
    m_below = d[at + 1];
    m_modes = d[at + 2];
    m_encoding = d[at + 3];
    m_type = d[at + 4];
    at += 6;
    while (uint64_t(at) + 4 <= size) {
        const uint32_t code = d[at] | (d[at + 1] << 8);
        const uint32_t length = d[at + 2] | (d[at + 3] << 8);
        const uint32_t begin = at + 4;
        if (uint64_t(begin) + length > size)
            break;
        Register(code, begin, begin + length);
        at = begin + length;
    }
    return true;
}

bool CGFont2::LoadShapeFile(uint32_t at)
{
    const uint8_t* d = m_data.data;
    const uint32_t size = m_data.size;
    // First and last shape number (not needed), the count, the index.
    if (uint64_t(at) + 6 > size)
        return false;
    const uint32_t count = d[at + 4] | (d[at + 5] << 8);
    uint32_t index = at + 6;
    if (uint64_t(index) + uint64_t(count) * 4 > size)
        return false;
    uint32_t def = index + count * 4;
    for (uint32_t i = 0; i < count; ++i, index += 4) {
        const uint32_t number = d[index] | (d[index + 1] << 8);
        const uint32_t bytes = d[index + 2] | (d[index + 3] << 8);
        if (uint64_t(def) + bytes > size)
            break;
        Register(number, def, def + bytes);
        if (number == 0) {
            const Shape& info = m_shapes[0];
            if (info.end && info.begin + 3 <= info.end) {
                m_above = d[info.begin];
                m_below = d[info.begin + 1];
                m_modes = d[info.begin + 2];
            }
        }
        def += bytes;
    }
    m_encoding = 2;
    m_type = 0;
    return true;
}

// A record holds the shape's name up to its 0, then the commands.
void CGFont2::Register(uint32_t number, uint32_t recordBegin, uint32_t recordEnd)
{
    const uint32_t code = MappedCode(number);
    if (code > kLastByteCode)
        return;
    const uint8_t* d = m_data.data;
    uint32_t at = recordBegin;
    while (at < recordEnd && d[at] != 0)
        ++at;
    if (at >= recordEnd)
        return;
    m_shapes[code] = Shape{at + 1, recordEnd};
}

// Sub-shapes may call shapes listed after them, so advances are worked out
// once every shape is known.
void CGFont2::WorkOutAdvances()
{
    m_drawing = false;
    for (uint32_t c = 1; c <= kLastByteCode; ++c) {
        if (!m_shapes[c].end)
            continue;
        RunState s;
        ResetRun(s, 1.0);
        // A shape that stopped without its end code does not advance.
        double advance = 0.0;
        m_advance[c] = RunShape(c, s, &advance) ? ToAdvance(advance) : 0;
    }
}

void CGFont2::ResetRun(RunState& s, double scale) const
{
    s = RunState{};
    s.unitX = scale / 2.0;
    s.unitY = scale / 2.0;
}

double CGFont2::Measure(const GTEXTGEOM* geom, const char16_t* text) const
{
    if (!m_loaded || !geom || !text)
        return 0.0;
    int64_t units = 0;
    const uint32_t n = TextLength(text);
    for (uint32_t i = 0; i < n; ++i)
        units += m_advance[text[i] > kLastByteCode ? kAsterisk : text[i]];
    return double(units) * (geom->height / m_above);
}

void* CGFont2::OnDraw(MSGP, bool threeD)
{
    MPARMPTR(const MSGS_FontDraw*, m);
    if (!m_loaded || !m || !m->engine || !m->geom || !m->text)
        return IM_RTN_NOTHING;
    const double scale = m->geom->height / m_above;
    const double w = Measure(m->geom, m->text);
    if (!BeginPlacement(m->engine, m->geom, w, threeD))
        return IM_RTN_NOTHING;
    m_gp = m->engine;
    m_drawing = true;
    m_unit = scale / 2.0;
    // Characters the stroke cache drew are not drawn again below.
    const uint32_t length = TextLength(m->text);
    const uint32_t n = DrawCached(m->engine, scale, m->text, length) ? 0 : length;
    RunState s;
    ResetRun(s, scale);
    for (uint32_t i = 0; i < n; ++i) {
        const double startX = s.startX;
        const double startY = s.startY;
        s = RunState{};
        s.startX = startX;
        s.startY = startY;
        s.unitX = s.unitY = scale / 2.0;
        double advance = 0.0;
        RunShape(m->text[i], s, &advance);
    }
    m_drawing = false;
    m_gp = nullptr;
    EndPlacement(m->engine);
    return IM_RTN_NOTHING;
}

uint32_t CGFont2::GlyphCode(uint32_t c) const
{
    if (c > kLastByteCode)
        return kAsterisk;
    return c == kDiameterLatin ? kDiameter : c;
}

double CGFont2::RunGlyph(uint32_t code, IGeoProc* into, double x)
{
    IGeoProc* const drawingInto = m_gp;
    m_gp = into;
    RunState s;
    s.startX = x;
    s.unitX = s.unitY = m_unit;
    double advance = 0.0;
    RunShape(code, s, &advance);
    m_gp = drawingInto;
    return s.startX;
}

bool CGFont2::RunShape(uint32_t code, RunState& s, double* advance)
{
    if (code > kLastByteCode)
        code = kAsterisk;
    if (code == kDiameterLatin)
        code = kDiameter;
    s.penDown = true;
    s.execute = true;
    s.penX = s.startX;
    s.penY = s.startY;
    *advance = 0.0;
    const Shape& shape = m_shapes[code];
    if (!shape.end || s.active[code])
        return false;
    s.active[code] = 1;
    const bool ended = RunCommands(shape, s, advance);
    s.active[code] = 0;
    return ended;
}

bool CGFont2::RunCommands(const Shape& shape, RunState& s, double* advance)
{
    const uint8_t* d = m_data.data;
    uint32_t at = shape.begin;
    // Operand bytes of the current command; a command whose operands reach
    // past the record stops the shape.
    auto take = [&](uint32_t n) { return uint64_t(at) + n <= shape.end; };
    while (at < shape.end) {
        if (++s.steps > kMaxSteps)
            return false;
        const uint8_t b = d[at++];
        const bool execute = s.execute;
        s.execute = true;
        if (b >> 4) {
            if (execute)
                LineTo(s, s.penX + kDX[b & 15] * (b >> 4) * s.unitX, s.penY + kDY[b & 15] * (b >> 4) * s.unitY);
            continue;
        }
        switch (b) {
        case SHP_END:
            if (!execute)
                break;
            *advance = s.penX - s.startX;
            s.startX = s.penX;
            return true;
        case SHP_PEN_DOWN:
            if (execute)
                s.penDown = true;
            break;
        case SHP_PEN_UP:
            if (execute)
                s.penDown = false;
            break;
        case SHP_DIV:
        case SHP_MUL: {
            if (!take(1))
                return false;
            const uint8_t n = d[at++];
            if (!execute || n == 0)
                break;
            const double f = b == SHP_DIV ? 1.0 / n : double(n);
            s.unitX *= f;
            s.unitY *= f;
            break;
        }
        case SHP_PUSH:
            if (!execute)
                break;
            if (s.stackTop >= kStackDepth)
                return false;
            s.stack[2 * s.stackTop] = s.penX;
            s.stack[2 * s.stackTop + 1] = s.penY;
            ++s.stackTop;
            break;
        case SHP_POP:
            if (!execute)
                break;
            if (s.stackTop == 0)
                return false;
            --s.stackTop;
            s.penX = s.stack[2 * s.stackTop];
            s.penY = s.stack[2 * s.stackTop + 1];
            break;
        case SHP_SUBSHAPE: {
            if (!take(1))
                return false;
            const uint8_t n = d[at++];
            if (!execute)
                break;
            if (s.depth >= kMaxSubShapeDepth)
                return false;
            // The sub-shape starts at this shape's start point and leaves the
            // pen there moved by its advance; this shape's pen state, unit
            // and start point are its own again afterwards.
            const double startX = s.startX, startY = s.startY;
            const double unitX = s.unitX, unitY = s.unitY;
            const bool penDown = s.penDown;
            ++s.depth;
            double sub = 0.0;
            const bool ok = RunShape(n, s, &sub);
            --s.depth;
            if (!ok && s.steps > kMaxSteps)
                return false;
            s.startX = startX;
            s.startY = startY;
            s.unitX = unitX;
            s.unitY = unitY;
            s.penDown = penDown;
            s.penX = startX + sub;
            s.penY = startY;
            s.execute = true;
            break;
        }
        case SHP_XY: {
            if (!take(2))
                return false;
            const int8_t dx = static_cast<int8_t>(d[at]);
            const int8_t dy = static_cast<int8_t>(d[at + 1]);
            at += 2;
            if (execute)
                LineTo(s, s.penX + dx * 2 * s.unitX, s.penY + dy * 2 * s.unitY);
            break;
        }
        case SHP_XY_LIST:
            for (;;) {
                if (!take(2))
                    return false;
                const int8_t dx = static_cast<int8_t>(d[at]);
                const int8_t dy = static_cast<int8_t>(d[at + 1]);
                at += 2;
                if (dx == 0 && dy == 0)
                    break;
                if (execute)
                    LineTo(s, s.penX + dx * 2 * s.unitX, s.penY + dy * 2 * s.unitY);
            }
            break;
        case SHP_OCTANT_ARC: {
            if (!take(2))
                return false;
            const double r = d[at] * 2 * s.unitX;
            const Octants o = ReadOctants(d[at + 1]);
            at += 2;
            if (!execute)
                break;
            const double start = o.start * kOctant;
            const double ratio = UnitRatio(s.unitX, s.unitY);
            Arc(s, s.penX - r * std::cos(start), s.penY - r * std::sin(start) * ratio, r, start,
                o.sign * o.count * kOctant);
            break;
        }
        case SHP_FRACTION_ARC: {
            if (!take(5))
                return false;
            const uint8_t startOff = d[at];
            const uint8_t endOff = d[at + 1];
            const double r = (d[at + 2] * 256 + d[at + 3]) * 2 * s.unitX;
            const Octants o = ReadOctants(d[at + 4]);
            at += 5;
            if (!execute)
                break;
            // The offsets refine the boundaries of the first and the last
            // octant of the span; an end offset of 0 ends on the last
            // octant's far boundary.
            const double start = (o.start + o.sign * startOff / kOctantParts) * kOctant;
            const double lastOctant = o.start + o.sign * (o.count - 1);
            const double end = endOff ? (lastOctant + o.sign * endOff / kOctantParts) * kOctant
                                      : (o.start + o.sign * o.count) * kOctant;
            const double ratio = UnitRatio(s.unitX, s.unitY);
            Arc(s, s.penX - r * std::cos(start), s.penY - r * std::sin(start) * ratio, r, start, end - start);
            break;
        }
        case SHP_BULGE_ARC:
        case SHP_BULGE_LIST:
            for (;;) {
                if (!take(2))
                    return false;
                const int8_t dx = static_cast<int8_t>(d[at]);
                const int8_t dy = static_cast<int8_t>(d[at + 1]);
                at += 2;
                if (b == SHP_BULGE_LIST && dx == 0 && dy == 0)
                    break;
                if (!take(1))
                    return false;
                const int8_t bulge = static_cast<int8_t>(d[at++]);
                if (execute)
                    BulgeArc(s, dx, dy, bulge);
                if (b == SHP_BULGE_ARC)
                    break;
            }
            break;
        case SHP_VERTICAL:
            if (execute)
                s.execute = false;
            break;
        default:
            break;
        }
    }
    // No end code before the record ended.
    return false;
}

// A bulge arc of no bulge has no sweep: its points all lie on the pen. A
// negative bulge runs clockwise, so the arc is walked from its far end back
// to start at the pen.
void CGFont2::BulgeArc(RunState& s, int8_t dx, int8_t dy, int8_t bulge)
{
    if (bulge == 0) {
        Arc(s, s.penX, s.penY, 0.0, 0.0, 0.0);
        return;
    }
    const GPOINT2D p1{s.penX, s.penY};
    const GPOINT2D p2{s.penX + dx * 2 * s.unitX, s.penY + dy * 2 * s.unitY};
    GARC2D arc{};
    CalcBulgeArc2(&p1, &p2, bulge / kBulgeParts, &arc);
    if (bulge < 0)
        Arc(s, arc.center.x, arc.center.y, arc.radius, arc.start + arc.sweep, -arc.sweep);
    else
        Arc(s, arc.center.x, arc.center.y, arc.radius, arc.start, arc.sweep);
}

void CGFont2::LineTo(RunState& s, double x, double y)
{
    if (m_drawing && s.penDown && m_gp) {
        MSGS_GPLineXY2 line{s.penX, s.penY, x, y};
        m_gp->Msg(MSG_GPLine2XY, &line);
    }
    s.penX = x;
    s.penY = y;
}

// An arc is drawn as 64 points in equal steps of its sweep; the y offsets
// from the centre follow the vertical unit.
void CGFont2::Arc(RunState& s, double cx, double cy, double r, double start, double sweep)
{
    const double ratio = UnitRatio(s.unitX, s.unitY);
    for (uint32_t i = 0; i < kArcPoints; ++i) {
        const double a = start + sweep * i / (kArcPoints - 1);
        m_arc[i] = GPOINT2D{cx + r * std::cos(a), cy + r * std::sin(a) * ratio};
    }
    if (m_drawing && s.penDown && m_gp) {
        MSGS_GPPointList2 list{kArcPoints, m_arc.data()};
        m_gp->Msg(MSG_GPPolyline2, &list);
    }
    s.penX = m_arc[kArcPoints - 1].x;
    s.penY = m_arc[kArcPoints - 1].y;
}
