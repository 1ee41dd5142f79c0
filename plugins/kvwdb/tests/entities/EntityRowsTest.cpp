// One table of drawing-object classes, a row for each class in each file
// generation it is stored in: the record the generator writes is read by
// the object made by kind, written at 25 and 49 and read and written again
// alike; the object draws through a recording processor (its fill before
// its outline, nothing when its box lies outside) and on the real engine;
// it keeps its box only once drawn; the real pick processor finds it and
// misses beside it; it reports its metadata fields with their types; it
// duplicates and transforms.
#include "../views/ViewFixture.h"

#include <DrawGen.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "file/RecordDispatch.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The primitives an object may send, in the order sent. It is a processor,
// so that what is drawn only into one (the document's arrowheads) reaches it.
class PrimitiveRecorder : public IGeoProc {
public:
    explicit PrimitiveRecorder(bool outside = false)
    {
        rec.answers[MSG_GPIsBoxOutside] = MsgParmBool(outside);
        rec.hook = [this](uint32_t id, void*, void**) {
            for (uint32_t p : kPrimitives)
                if (id == p)
                    sent.push_back(id);
            return false;
        };
    }
    void* Msg(uint32_t id, void* parm) override { return rec.Msg(id, parm); }
    void* Last(uint32_t id) const { return rec.Last(id); }
    static constexpr uint32_t kPrimitives[] = {MSG_GPLine2XY, MSG_GPPoint2, MSG_GPLine3Pts, MSG_GPCircle2,
        MSG_GPFillCircle2, MSG_GPArc2, MSG_GPEllipse2, MSG_GPFillEllipse2, MSG_GPEllArc2, MSG_GPCircle3,
        MSG_GPFillCircle3, MSG_GPArc3, MSG_GPPolyline2, MSG_GPPolygon2, MSG_GPFillPolygon2, MSG_GPPolyline3,
        MSG_GPPolygon3, MSG_GPFillPolygon3, MSG_GPRect2, MSG_GPFillRect2};
    KvwRecorder rec;
    std::vector<uint32_t> sent;
};

struct Field {
    const char16_t* key;
    uint32_t type;
};

// One class in one generation. The shapes lie in the world square 0..100
// that the view shows; every value is exact in floats.
struct Row {
    const char* name;
    uint32_t version;
    uint32_t type;
    Bytes body;
    bool filled;                     // carries a fill record
    std::vector<uint32_t> draws;     // the primitives after the set-up
    bool keepsBox;                   // answers MSG_EntGetExtents once drawn
    GPOINT2D hit;                    // on the outline
    GPOINT2D miss;
    const char16_t* tag;
    std::vector<Field> fields;
    // MSG_EntTransform moves it (key point 0) and MSG_EntDuplicate copies
    // it; the 3-D circle and arc leave both to the base, which does neither.
    bool transforms;
    // The offset in the body of an orientation kept as angles on file and
    // as a quaternion in the object, 0 for none: those 24 bytes come back
    // only up to the conversion and are compared apart.
    size_t orientationAt = 0;
    // Whether a box wholly outside the processor's area stops the drawing
    // (the 3-D polygon measures its box for the views' extents only).
    bool rejectsOutside = true;
    // For an oldest body laid out otherwise than as its floats widened:
    // the body written at 25.
    Bytes bodyAt25 = {};
    // A curve without key points: its transform is seen in its body.
    bool keyless = false;
    // A box object keeps its box from every change on, drawn or not.
    bool boxAlways = false;
};

std::vector<Row> Rows()
{
    using namespace kvdrawgen;
    std::vector<Row> rows;
    const double c = 50.0, r = 20.0;
    const std::vector<Field> cir2 = {{u"center", MDT_PT2}, {u"radius", MDT_DOUBLE}, {u"factory", MDT_FLAG}};
    const std::vector<Field> arc2 = {
        {u"center", MDT_PT2}, {u"radius", MDT_LENGTH}, {u"starting_angle", MDT_ANGLE}, {u"arc_width", MDT_ANGLE2}};
    const std::vector<Field> elp2 = {
        {u"center", MDT_PT2}, {u"radius", MDT_DOUBLE}, {u"eccentricity", MDT_DOUBLE}, {u"inclination", MDT_ANGLE}};
    const std::vector<Field> ela2 = {{u"center", MDT_PT2}, {u"radius", MDT_DOUBLE}, {u"eccentricity", MDT_DOUBLE},
        {u"inclination_angle", MDT_ANGLE}, {u"starting_angle", MDT_ANGLE}, {u"arc_width", MDT_ANGLE2}};
    const std::vector<Field> cir3 = {{u"center", MDT_PT3}, {u"radius", MDT_DOUBLE}, {u"quaternion_rotation", MDT_VEC4}};
    const std::vector<Field> arc3 = {{u"center", MDT_PT3}, {u"radius", MDT_DOUBLE}, {u"starting_angle", MDT_ANGLE},
        {u"arc_width", MDT_ANGLE2}, {u"quaternion_rotation", MDT_VEC4}};
    // Arcs from 0.5 through 1.5 radians: hit at the middle, missed below
    // the centre, where the whole circle would be.
    const GPOINT2D arcMid{c + r * std::cos(1.25), c + r * std::sin(1.25)};
    const GPOINT2D below{c, c - r};
    for (uint32_t v : {24u, 25u, 49u}) {
        rows.push_back({"circle 2-D", v, kCir2Type, Cir2Body(v, c, c, r), true, {MSG_GPFillCircle2, MSG_GPCircle2},
            true, {c + r, c}, {5, 5}, u"Circle_2D", cir2, true});
        rows.push_back({"arc 2-D", v, kArc2Type, Arc2Body(v, c, c, r, 0.5, 1.5), false, {MSG_GPArc2}, true, arcMid,
            below, u"Arc_2D", arc2, true});
        rows.push_back({"ellipse", v, kElp2Type, Elp2Body(v, c, c, r, 0.5, 0.0), true,
            {MSG_GPFillEllipse2, MSG_GPEllipse2}, true, {c + r, c}, {5, 5}, u"Ellipse_2D", elp2, true});
        rows.push_back({"elliptic arc", v, kElA2Type, ElA2Body(v, c, c, r, 0.5, 0.0, -0.5, 1.0), false,
            {MSG_GPEllArc2}, true, {c + r, c}, {c - r, c}, u"Elliptical_Arc_2D", ela2, true});
        if (v < 25)
            continue;   // the oldest files know no 3-D circle or arc
        rows.push_back({"circle 3-D", v, kCir3Type, Cir3Body(c, c, 0, r, {0, 0, 0}), false, {MSG_GPCircle3}, false,
            {c + r, c}, {5, 5}, u"Circle_3D", cir3, false, 32});
        rows.push_back({"arc 3-D", v, kArc3Type, Arc3Body(c, c, 0, r, {0, 0, 0}, 0.5, 1.5), false, {MSG_GPArc3},
            false, arcMid, below, u"Arc_3D", arc3, false, 32});
    }
    // Paths and polygons: an open corner and a closed square. The oldest
    // files keep the 2-D ones in one layout, a ring without its closing
    // node; written again they take the newer.
    const std::vector<Node2> corner{{30, 30}, {70, 30}, {70, 70}};
    const std::vector<Node2> square{{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    const std::vector<Node3> corner3{{30, 30, 0}, {70, 30, 0}, {70, 70, 0}};
    const std::vector<Node3> square3{{30, 30, 0}, {70, 30, 0}, {70, 70, 0}, {30, 70, 0}};
    const std::vector<Field> nodes2 = {{u"nodelist2", MDT_PTS2}};
    const std::vector<Field> nodes3 = {{u"nodelist3", MDT_PTS3}};
    for (uint32_t v : {24u, 25u, 49u}) {
        const Bytes path25 = v < 25 ? Path2Body(25, corner) : Bytes{};
        const Bytes poly25 = v < 25 ? Poly2Body(25, square) : Bytes{};
        rows.push_back({"path 2-D", v, kPath2Type, Path2Body(v, corner), false, {MSG_GPPolyline2}, true, {50, 30},
            {50, 50}, u"path2", nodes2, true, 0, true, path25});
        // (Made as a polygon by kind: its oldest files' record type, the
        // path's, is told apart by the reader, not by the class.)
        rows.push_back({"polygon 2-D", v, kPoly2Type, Poly2Body(v, square), true,
            {MSG_GPFillPolygon2, MSG_GPPolygon2}, true, {30, 50}, {5, 5}, u"poly2", nodes2, true, 0, true, poly25});
        if (v < 25)
            continue;   // the oldest files know no 3-D path or polygon
        rows.push_back({"path 3-D", v, kPath3Type, Path3Body(corner3), false, {MSG_GPPolyline3}, false, {50, 30},
            {50, 50}, u"path3", nodes3, true});
        // Only a drawing engine fills a 3-D polygon: the recording gets the outline.
        rows.push_back({"polygon 3-D", v, kPoly3Type, Poly3Body(square3), true, {MSG_GPPolygon3}, true, {30, 50},
            {5, 5}, u"poly3", nodes3, true, 0, false});
    }
    // Splines, Bézier curves and arrows over the same corner: a spline
    // through its nodes (kind 2) passes its middle node; the Bézier curve
    // starts at its first; the straight arrow runs along its first segment.
    const std::vector<Field> spline2 = {{u"smtype", MDT_UINT32}, {u"segres", MDT_UINT32},
        {u"startparm", MDT_DOUBLE}, {u"endparm", MDT_DOUBLE}, {u"nodelist2", MDT_PTS2}};
    std::vector<Field> spline3 = spline2;
    spline3.back() = {u"nodelist3", MDT_PTS3};
    const std::vector<Field> arrow = {{u"nodelist2", MDT_PTS2}, {u"hasStartArrow", MDT_BOOL},
        {u"hasEndArrow", MDT_BOOL}, {u"DrawAsSpline", MDT_BOOL}, {u"ArrowStyle", MDT_ARROW}};
    const CurveFields through{2, 0, 0.0, 2.0};
    const CurveFields cubic{1, 0, 0.0, 3.0};
    const std::vector<Node2> quad{{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    ArrowFields straight;
    straight.flags = 0x3;
    for (uint32_t v : {24u, 25u, 49u}) {
        const Bytes spline25 = v < 25 ? Spline2Body(25, through, corner) : Bytes{};
        rows.push_back({"spline 2-D", v, kSpline2Type, Spline2Body(v, through, corner), false, {MSG_GPPolyline2},
            true, {70, 30}, {30, 70}, u"spline2", spline2, true, 0, true, spline25, true});
        if (v < 25)
            continue;   // the oldest files know no 3-D spline, Bézier curve or arrow
        rows.push_back({"spline 3-D", v, kSpline3Type, Spline3Body(through, corner3), false, {MSG_GPPolyline3}, false,
            {70, 30}, {30, 70}, u"spline3", spline3, true, 0, true, {}, true});
        rows.push_back({"Bezier curve", v, kBezier2Type, Bezier2Body(cubic, quad), false, {MSG_GPPolyline2}, true,
            {30, 30}, {50, 50}, u"bezier2", spline2, true, 0, true, {}, true});
        // Both heads follow the line, each filled, then outlined.
        rows.push_back({"arrow", v, kArrowType, ArrowBody(straight, corner), false,
            {MSG_GPPolyline2, MSG_GPFillPolygon2, MSG_GPPolygon2, MSG_GPFillPolygon2, MSG_GPPolygon2}, true,
            {50, 30}, {50, 50}, u"path2", arrow, true});
    }
    // Spline polygons through the square's corners, filled; the oldest
    // files know the 2-D one only, in the spline's oldest layout.
    const CurveFields ring{2, 0, 0.0, 4.0};
    for (uint32_t v : {24u, 25u, 49u}) {
        const Bytes ring25 = v < 25 ? Spline2Body(25, ring, quad) : Bytes{};
        rows.push_back({"spline polygon 2-D", v, kSPoly2Type, SPoly2Body(v, ring, quad), true,
            {MSG_GPFillPolygon2, MSG_GPPolygon2}, true, {30, 30}, {5, 5}, u"spoly2", spline2, true, 0, true, ring25,
            true});
        if (v < 25)
            continue;
        rows.push_back({"spline polygon 3-D", v, kSPoly3Type, Spline3Body(ring, square3), true,
            {MSG_GPFillPolygon3, MSG_GPPolygon3}, true, {30, 30}, {5, 5}, u"spoly3", spline3, true, 0, false, {},
            true});
    }
    // Dimensions, in both generations and on either side of the text
    // change at 40. No font: the lines and the document's heads only.
    const std::vector<uint32_t> head = {MSG_GPFillPolygon2, MSG_GPPolygon2};
    const DimStyle style;
    LDimFields lin;
    lin.ox = 30;
    lin.oy = 50;
    lin.realdist = 40;
    lin.ldrlen0 = lin.ldrlen1 = -10;
    CDimFields cir;
    cir.origin = {50, 50};
    cir.arworg = {70, 50};
    ADimFields ang;
    ang.cx = ang.cy = 50;
    ang.radius = 20;
    ang.sweep = M_PI / 2;
    ang.flags = 3;
    ODimFields ord;
    ord.ox = 30;
    ord.oy = 50;
    ord.orglen = 20;
    ord.ordinates = {{20, 10}, {40, 10}};
    const std::vector<Field> linF = {{u"origin", MDT_PT2}, {u"txorg", MDT_PT2}, {u"bang", MDT_ANGLE},
        {u"ldrlen0", MDT_LENGTH}, {u"ldrlen1", MDT_LENGTH}, {u"realdist", MDT_LENGTH}, {u"dispdist", MDT_LENGTH},
        {u"arrows", MDT_UINT32}, {u"flags", MDT_UINT32}, {u"font", MDT_REF66}};
    const std::vector<Field> cirF = {{u"origin", MDT_PT2}, {u"arworg", MDT_PT2}, {u"bendorg", MDT_PT2},
        {u"ldrorg", MDT_PT2}, {u"txorg", MDT_PT2}, {u"dispdist", MDT_LENGTH}, {u"flags", MDT_UINT32},
        {u"font", MDT_REF66}};
    const std::vector<Field> angF = {{u"center", MDT_PT2}, {u"radius", MDT_LENGTH}, {u"starting_angle", MDT_ANGLE},
        {u"arc_width", MDT_ANGLE2}, {u"L0_radius", MDT_LENGTH}, {u"L1_radius", MDT_LENGTH}, {u"txorg", MDT_PT2},
        {u"dispdist", MDT_LENGTH}, {u"flags", MDT_UINT32}, {u"arrows", MDT_UINT32}, {u"font", MDT_REF66}};
    const std::vector<Field> ordF = {{u"origin", MDT_PT2}, {u"bearing", MDT_ANGLE}, {u"orglen", MDT_LENGTH},
        {u"odsets", MDT_OBJ}, {u"font", MDT_REF66}};
    const uint32_t L = MSG_GPLine2XY;
    for (uint32_t v : {25u, 39u, 40u, 49u}) {
        rows.push_back({"linear dimension", v, kLDim2Type, LDim2Body(v, style, lin, "<> mm"), false,
            {L, L, L, head[0], head[1], head[0], head[1]}, false, {40, 50}, {5, 5}, u"linear_dim", linF, true});
        rows.push_back({"circular dimension", v, kCDim2Type, CDim2Body(v, style, cir, ""), false,
            {head[0], head[1], L}, false, {65, 50}, {5, 5}, u"circular_dim", cirF, true});
        rows.push_back({"angular dimension", v, kADim2Type, ADim2Body(v, style, ang, ""), false,
            {MSG_GPArc2, L, L, head[0], head[1], head[0], head[1]}, false,
            {50 + 20 * std::cos(M_PI / 4), 50 + 20 * std::sin(M_PI / 4)}, {5, 5}, u"angular_dim", angF, true});
        rows.push_back({"ordinate dimension", v, kODim2Type, ODim2Body(v, style, ord), false, {L, L, L}, false,
            {30, 60}, {5, 5}, u"ordinate_dim", ordF, true});
    }
    // Books, pages, paragraph texts and indexes: boxes from (30, 70) to
    // (70, 30), filled, outlined, with the margin guides of the book and
    // the page (the book's page area besides), in both generations and on
    // either side of the text change at 40.
    BoxFields box;
    box.x = 30;
    box.y = 70;
    box.w = 40;
    box.h = 40;
    box.mx = 2;
    box.my = 2;
    box.txHeight = 4;
    BookFields book;
    book.box = box;
    book.px = 35;
    book.py = 60;
    book.pw = 30;
    book.ph = 25;
    book.fillColor = 0xFF0000FF;
    book.fillStyle = 7;
    PageFields page;
    page.box = box;
    PTextFields ptext;
    ptext.box = box;
    ptext.hasCheck = 1;
    ptext.checked = 1;
    ptext.box.justify = 1;
    IndexFields index;
    index.box = box;
    const std::vector<Field> bookF = {{u"origin", MDT_PT2}, {u"size", MDT_SIZE2}, {u"page_origin", MDT_PT2},
        {u"page_size", MDT_SIZE2}, {u"page_margin", MDT_SIZE2}, {u"page_fill_props", MDT_FILLATR},
        {u"outline", MDT_BOOL}, {u"show_margin", MDT_BOOL}, {u"print_background", MDT_BOOL},
        {u"show_title", MDT_BOOL}, {u"txheight", MDT_DOUBLE}, {u"line_spacing", MDT_DOUBLE},
        {u"txcolor", MDT_COLOR}, {u"txflags", MDT_HEX}, {u"font", MDT_REF66}, {u"justify", MDT_ENUM},
        {u"title_format", MDT_ENUM}, {u"factory", MDT_BOOL}};
    const std::vector<Field> pageF = {{u"origin", MDT_PT2}, {u"size", MDT_SIZE2}, {u"page_margin", MDT_SIZE2},
        {u"outline", MDT_BOOL}, {u"show_margin", MDT_BOOL}, {u"show_title", MDT_BOOL}, {u"txheight", MDT_DOUBLE},
        {u"txcolor", MDT_COLOR}, {u"txflags", MDT_HEX}, {u"font", MDT_REF66}, {u"justify", MDT_ENUM},
        {u"title_format", MDT_ENUM}, {u"index_page", MDT_BOOL}, {u"factory", MDT_BOOL}};
    const std::vector<Field> ptextF = {{u"origin", MDT_PT2}, {u"size", MDT_SIZE2}, {u"txheight", MDT_DOUBLE},
        {u"txmargin", MDT_SIZE2}, {u"txcolor", MDT_COLOR}, {u"factory", MDT_BOOL}, {u"outline", MDT_BOOL},
        {u"drop_shadow", MDT_BOOL}, {u"autosize", MDT_BOOL}, {u"hascheckbox", MDT_BOOL},
        {u"checkstate", MDT_BOOL}, {u"txflags", MDT_HEX}, {u"font", MDT_REF66}, {u"justify", MDT_ENUM}};
    const std::vector<Field> indexF = {{u"index_type", MDT_ENUM}, {u"origin", MDT_PT2}, {u"size", MDT_SIZE2},
        {u"txheight", MDT_DOUBLE}, {u"txmargin", MDT_SIZE2}, {u"txcolor", MDT_COLOR}, {u"outline", MDT_BOOL},
        {u"number", MDT_BOOL}, {u"txflags", MDT_HEX}, {u"font", MDT_REF66}, {u"justify", MDT_ENUM}};
    const uint32_t R = MSG_GPRect2, F = MSG_GPFillRect2;
    for (uint32_t v : {25u, 39u, 40u, 49u}) {
        Row b{"book", v, kBookType, BookBody(v, book, "Notes"), true, {F, R, R, R}, true, {30, 50}, {5, 5},
            u"Book", bookF, true};
        b.boxAlways = true;
        rows.push_back(b);
        Row p{"page", v, kPageType, PageBody(v, page, "First"), true, {F, R, R}, true, {30, 50}, {5, 5}, u"Page",
            pageF, true};
        p.boxAlways = true;
        rows.push_back(p);
        Row t{"paragraph text", v, kPTextType, PTextBody(v, ptext, "Line one"), true, {F, R}, true, {30, 50},
            {5, 5}, u"Paragraph_Text", ptextF, true};
        t.boxAlways = true;
        rows.push_back(t);
        Row i{"index", v, kIndexType, IndexBody(index), true, {F, R}, true, {50, 50}, {5, 5}, u"Index_Text", indexF,
            true};
        i.boxAlways = true;
        i.keyless = true;   // no key points: the transform shows in its body
        rows.push_back(i);
    }
    return rows;
}

class EntityRows : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        // The fill style the shapes of the older files name by number 1.
        solid = std::make_unique<KvwEntryDouble>(kvdrawgen::CurvesFill(25).number, u"Solid");
        Enter(SolidId(), solid.get());
        Enter(kvdrawgen::CurvesFill(49).styleId, solid.get());
        // Curves are measured, picked and drawn by the shared generator's points.
        curve = MakeGCurve();
    }
    void TearDown() override
    {
        Enter(SolidId(), nullptr);
        Enter(kvdrawgen::CurvesFill(49).styleId, nullptr);
        solid.reset();
        if (curve)
            curve->Release();
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        ViewFixture::TearDown();
    }
    // The row's record as the generator writes it.
    static Bytes Generated(const Row& row)
    {
        kvdrawgen::DrawingGen g(row.version);
        if (row.filled)
            g.FilledObject(row.type, 500, row.body, kvdrawgen::CurvesFill(row.version));
        else
            g.Object(row.type, 500, row.body);
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty())
            return {};
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
            file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
    }
    IMObject* Make(uint32_t type)
    {
        MSGS_DocMakeEnt make{OBJKIND_ENTITY | type, nullptr};
        return static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    }
    static bool Read(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    static Bytes Written(IMObject* o, uint32_t version)
    {
        uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))) +
            MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        EXPECT_EQ(o->Msg(MSG_DocWriteRec, &w), b.data() + size);
        return b;
    }
    static Bytes Tail(const Bytes& b, size_t n) { return n <= b.size() ? Bytes(b.end() - static_cast<ptrdiff_t>(n), b.end()) : b; }
    // The body with the row's orientation angles each rounded to 1e-9, so
    // that angles equal up to the conversion through a quaternion compare
    // equal (0 and 2π, -0 and 0 alike).
    static Bytes Body(const Row& row, const Bytes& rec, size_t n)
    {
        Bytes b = Tail(rec, n);
        if (row.orientationAt == 0)
            return b;
        for (size_t i = 0; i < 3; ++i) {
            double a = 0;
            std::memcpy(&a, b.data() + row.orientationAt + i * 8, 8);
            a = std::remainder(a, 2 * M_PI);
            a = std::round(a * 1e9) / 1e9 + 0.0;
            std::memcpy(b.data() + row.orientationAt + i * 8, &a, 8);
        }
        return b;
    }
    static bool KeyPoint(IMObject* o, int32_t which, GPOINT3D* out)
    {
        MSGS_EntGetLinkPt m{which, out};
        return MsgBool(o->Msg(MSG_EntGetKeyPoint, &m));
    }
    bool Picked(IMObject* o, GPOINT2D at)
    {
        GPOINT3D pt{at.x, at.y, 0};
        ObjRef<IGeoProc> pick(MakeGPick(Engine(), &pt));
        MSGS_EntHitTest m{pt, pick.Get(), nullptr, 0};
        return o->Msg(MSG_EntHitTest, &m) == o;
    }
    // The object made by kind from the row's record.
    IMObject* FromRecord(const Row& row)
    {
        IMObject* o = Make(row.type);
        EXPECT_NE(o, nullptr);
        if (o) {
            EXPECT_TRUE(Read(o, Generated(row), row.version));
        }
        return o;
    }

    IGCurve* curve = nullptr;
    uint32_t SolidId() const { return fstyles.idBase + kvdrawgen::CurvesFill(25).number; }
    std::unique_ptr<KvwEntryDouble> solid;
};

} // namespace

TEST_F(EntityRows, RecordsReadAndAreWrittenAlikeInBothWrittenVersions)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.name << " v" << row.version);
        Bytes rec = Generated(row);
        IMObject* o = FromRecord(row);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), OBJKIND_ENTITY | row.type);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), row.type);
        const size_t body = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(row.version)));
        for (uint32_t out : {25u, 49u}) {
            SCOPED_TRACE(out);
            Bytes first = Written(o, out);
            // Written in its own generation, the body is the generator's;
            // the oldest bodies come back as doubles.
            if (out == row.version) {
                EXPECT_EQ(Body(row, first, body), Body(row, rec, body));
            }
            // The copy read back takes the same id: the first gives up its
            // place in the id index.
            Enter(MsgU32(o->Msg(MSG_DbId, nullptr)), nullptr);
            IMObject* again = Make(row.type);
            ASSERT_TRUE(Read(again, first, out));
            Bytes second = Written(again, out);
            // The body's size in the generation written (texts change width at 40).
            const size_t outBody = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(out)));
            ASSERT_LE(outBody, first.size());
            EXPECT_EQ(Bytes(second.begin(), second.end() - static_cast<ptrdiff_t>(outBody)),
                Bytes(first.begin(), first.end() - static_cast<ptrdiff_t>(outBody)));
            EXPECT_EQ(Body(row, second, outBody), Body(row, first, outBody));
        }
        if (row.version < 25) {
            Bytes doubles = Tail(Written(o, 25), body);
            if (!row.bodyAt25.empty()) {
                EXPECT_EQ(doubles, row.bodyAt25);
            } else {
                EXPECT_EQ(doubles.size() * 2, row.body.size() * 4);
            }
        }
    }
}

TEST_F(EntityRows, RecordsShortOfTheirBodyAreRefused)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.name << " v" << row.version);
        Row cut = row;
        cut.body.pop_back();
        IMObject* o = Make(row.type);
        EXPECT_FALSE(Read(o, Generated(cut), row.version));
    }
}

TEST_F(EntityRows, DrawingSendsTheFillBeforeTheOutlineAndNothingOutside)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.name << " v" << row.version);
        IMObject* o = FromRecord(row);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Msg(MSG_EntGetExtents, nullptr) != nullptr, row.boxAlways);
        PrimitiveRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        EXPECT_EQ(gp.sent, row.draws);
        EXPECT_EQ(gp.Last(MSG_GPSetEntity), o);
        auto* box = static_cast<const GEXT3REC*>(o->Msg(MSG_EntGetExtents, nullptr));
        EXPECT_EQ(box != nullptr, row.keepsBox);
        if (box) {
            EXPECT_LE(box->lo.x, row.hit.x + 1e-9);
            EXPECT_GE(box->hi.x, row.hit.x - 1e-9);
            // A change forgets the box until the next drawing.
            o->Msg(MSG_EntDataChanged, nullptr);
            EXPECT_EQ(o->Msg(MSG_EntGetExtents, nullptr) != nullptr, row.boxAlways);
            o->Msg(MSG_EntDraw, &gp);
            PrimitiveRecorder outside(true);
            o->Msg(MSG_EntDraw, &outside);
            EXPECT_EQ(outside.sent.empty(), row.rejectsOutside);
        }
    }
}

TEST_F(EntityRows, TheRealEngineShowsTheOutlineAndTheRealPickFindsIt)
{
    Open();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.name << " v" << row.version);
        IMObject* o = FromRecord(row);
        ASSERT_NE(o, nullptr);
        Redraw(true);
        const uint32_t bg = At(row.miss.x, row.miss.y);
        EXPECT_NE(At(row.hit.x, row.hit.y), bg);
        EXPECT_TRUE(Picked(o, row.hit));
        EXPECT_FALSE(Picked(o, row.miss));
        // Out of the way of the next row.
        o->Msg(MSG_DbErase, MsgParm(1));
    }
}

TEST_F(EntityRows, MetadataFieldsHaveTheirKeysAndTypes)
{
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.name << " v" << row.version);
        IMObject* o = FromRecord(row);
        ASSERT_NE(o, nullptr);
        for (const Field& f : row.fields) {
            SCOPED_TRACE(std::string(f.key, f.key + std::char_traits<char16_t>::length(f.key)));
            double out[4] = {};
            EXPECT_TRUE(mdm->MDMObjGetData(o, f.key, out, f.type));
            EXPECT_FALSE(mdm->MDMObjGetData(o, f.key, out, MDT_STR));
        }
        EXPECT_FALSE(mdm->MDMObjGetData(o, u"p1", nullptr, MDT_PT2));
    }
}

TEST_F(EntityRows, DuplicatesAreEqualAndTransformsMoveThem)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 10, -20, 0);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(testing::Message() << row.name << " v" << row.version);
        IMObject* o = FromRecord(row);
        ASSERT_NE(o, nullptr);
        const size_t body = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(49)));
        MSGS_EntDuplicate own{0, nullptr};
        auto* copy = static_cast<IMObject*>(static_cast<IEntity*>(o->Msg(MSG_EntDuplicate, &own)));
        ASSERT_EQ(copy != nullptr, row.transforms);
        if (copy) {
            EXPECT_NE(copy, o);
            EXPECT_EQ(MsgU32(copy->Msg(MSG_DbOType, nullptr)), OBJKIND_ENTITY | row.type);
            EXPECT_EQ(copy->Msg(MSG_DbParent, nullptr), o->Msg(MSG_DbParent, nullptr));
            EXPECT_EQ(Tail(Written(copy, 49), body), Tail(Written(o, 49), body));
        }
        GPOINT3D before{}, after{};
        bool keyed = KeyPoint(o, 0, &before);
        Bytes was = Tail(Written(o, 49), body);
        o->Msg(MSG_EntTransform, &m);
        if (row.keyless) {
            EXPECT_NE(Tail(Written(o, 49), body), was);
        } else if (row.transforms) {
            ASSERT_TRUE(keyed);
            ASSERT_TRUE(KeyPoint(o, 0, &after));
            EXPECT_NEAR(after.x, before.x + 10, 1e-9);
            EXPECT_NEAR(after.y, before.y - 20, 1e-9);
        } else {
            EXPECT_EQ(Tail(Written(o, 49), body), was);
        }
    }
}

// On the real engine: a multi-polygon of an outer and an inner square fills
// the ring between them and leaves the hole open; an arrow shows its
// style-0 heads, filled triangles at both ends.
TEST_F(EntityRows, AMultiPolygonKeepsItsHoleOpenAndArrowsShowTheirHeads)
{
    Open();
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    IMObject* area = Make(kvdrawgen::kMPoly2Type);
    ASSERT_NE(area, nullptr);
    MSGS_FStyleFillRec fill{SolidId(), 0xFF00A000, 0};
    area->Msg(MSG_FStyleSetFillRec, &fill);
    for (double lo : {10.0, 40.0}) {
        const double hi = 100.0 - lo;
        MSGS_DocMakeEnt make{OBJKIND_ENTITY | kvdrawgen::kPoly2Type, area};
        auto* ring = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(ring, nullptr);
        IArray* list = MakeArray(sizeof(GPOINT2D), 8, 8);
        const GPOINT2D pts[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
        list->ArrayAppend(pts, 5);
        ASSERT_TRUE(mdm->MDMObjSetData(ring, u"nodelist2", &list, MDT_PTS2));
    }
    Redraw(true);
    const uint32_t bg = At(5, 5);
    EXPECT_NE(At(25, 50), bg);
    EXPECT_EQ(At(50, 50), bg);
    EXPECT_TRUE(Picked(area, {10, 50}));
    EXPECT_TRUE(Picked(area, {40, 50}));
    area->Msg(MSG_DbErase, MsgParm(1));

    IMObject* arrow = Make(kvdrawgen::kArrowType);
    ASSERT_NE(arrow, nullptr);
    IArray* list = MakeArray(sizeof(GPOINT2D), 8, 8);
    const GPOINT2D pts[] = {{20, 80}, {80, 80}};
    list->ArrayAppend(pts, 2);
    ASSERT_TRUE(mdm->MDMObjSetData(arrow, u"nodelist2", &list, MDT_PTS2));
    MDMARROW style{10.0f, 8.0f, 0, 0};
    ASSERT_TRUE(mdm->MDMObjSetData(arrow, u"ArrowStyle", &style, MDT_ARROW));
    Redraw(true);
    EXPECT_NE(At(50, 80), bg);
    EXPECT_EQ(At(50, 82.5), bg);
    EXPECT_NE(At(74, 81.5), bg);
    EXPECT_NE(At(26, 78.5), bg);
}

namespace {

// The framework's check box images as one colour each: 9 ticked, 8 not.
class CheckImages : public IRscMgr {
public:
    CheckImages() : ticked(MakeImage(8, 8)), unticked(MakeImage(8, 8))
    {
        Fill(ticked.Get(), 0xFFFF0000);
        Fill(unticked.Get(), 0xFF0000FF);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_RscPtr)
            return nullptr;
        switch (MsgU32(parm)) {
        case 8: return unticked.Get();
        case 9: return ticked.Get();
        }
        return nullptr;
    }
    static void Fill(IImage* image, uint32_t color)
    {
        if (IMGBITS* b = image ? image->ImgGetBits() : nullptr)
            std::fill(b->pixels, b->end, color);
    }
    ObjRef<IImage> ticked;
    ObjRef<IImage> unticked;
};

} // namespace

// On the real engine: a page holding a paragraph text with a ticked check
// box shows the ticked image in the box's square at the start of the first
// line; unticked, the other image.
TEST_F(EntityRows, APageShowsTheTickOfItsParagraphText)
{
    Open();
    CheckImages images;
    pgp[hRscMgr] = &images;
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    IMObject* page = Make(kvdrawgen::kPageType);
    ASSERT_NE(page, nullptr);
    const GPOINT2D pageAt{10, 90}, textAt{20, 80};
    const GSIZE2 pageSize{80, 80}, textSize{60, 20};
    ASSERT_TRUE(mdm->MDMObjSetData(page, u"origin", &pageAt, MDT_PT2));
    ASSERT_TRUE(mdm->MDMObjSetData(page, u"size", &pageSize, MDT_SIZE2));
    MSGS_DocMakeEnt make{OBJKIND_ENTITY | kvdrawgen::kPTextType, page};
    auto* text = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    ASSERT_NE(text, nullptr);
    const double height = 10;
    const uint8_t on = 1, off = 0;
    ObjRef<IStr> words(MakeStr(u"task"));
    IStr* wordsPtr = words.Get();
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"origin", &textAt, MDT_PT2));
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"size", &textSize, MDT_SIZE2));
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"txheight", &height, MDT_DOUBLE));
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"autosize", &off, MDT_BOOL));
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"text", &wordsPtr, MDT_STR));
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"hascheckbox", &on, MDT_BOOL));
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"checkstate", &on, MDT_BOOL));
    Redraw(true);
    // The square runs from one margin inside the top-left corner, one text
    // height wide and high.
    const double x = textAt.x + 0.1 + height / 2, y = textAt.y - 0.03 - height / 2;
    const uint32_t tick = At(x, y);
    ASSERT_TRUE(mdm->MDMObjSetData(text, u"checkstate", &off, MDT_BOOL));
    Redraw(true);
    const uint32_t noTick = At(x, y);
    EXPECT_EQ(tick & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(noTick & 0xFFFFFF, 0x0000FFu);
    pgp[hRscMgr] = nullptr;
    page->Msg(MSG_DbErase, MsgParm(1));
}
