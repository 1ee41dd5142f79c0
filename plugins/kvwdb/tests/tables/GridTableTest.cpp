// The grid table and its grids: the default rectangular grid, the derived
// spacings, the lines drawn through a recording processor, snapping and
// the ortho lock, grids that neither draw nor snap, and deleting the
// current grid while a view shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "tables/CKvwGrid0.h"
#include "tables/CKvwGridTbl.h"

namespace {

// A processor that shows the world box (x0, y0)-(x1, y1) at a given size
// of a device pixel and records the lines and colours it gets.
class GridRecordingGP : public IGeoProc {
public:
    // Every message is recorded before it is answered, so Count can tell how often a grid sent
    // one. The pixel size and the visible corners come from the public fields.
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        switch (id) {
        case MSG_GPUnitsPerPixel: *static_cast<double*>(parm) = unitsPerPixel; return nullptr;
        // The window is returned as a closed outline: four corners counterclockwise from (x0, y0),
        // then the first corner again. The corners are stored in the object, so the returned
        // pointer stays valid.
        case MSG_GPWinPlane3:
            corners[0] = {x0, y0, 0};
            corners[1] = {x1, y0, 0};
            corners[2] = {x1, y1, 0};
            corners[3] = {x0, y1, 0};
            corners[4] = corners[0];
            return corners;
        case MSG_GPSetLineColor: color = MsgU32(parm); return nullptr;
        // Each line is stored with the colour set last, so a test can check the colour each line
        // was drawn in.
        case MSG_GPLine2XY: lines.push_back({*static_cast<MSGS_GPLineXY2*>(parm), color}); return nullptr;
        }
        return nullptr;
    }
    int Count(uint32_t id) const { return CountSent(got, id); }
    std::vector<std::pair<uint32_t, void*>> got;
    struct Line {
        MSGS_GPLineXY2 at;
        uint32_t color;
    };
    double unitsPerPixel = 0.01;
    double x0 = 0, y0 = 0, x1 = 10, y1 = 5;
    GPOINT3D corners[5] = {};
    uint32_t color = 0;
    std::vector<Line> lines;
};

// Takes the fields a grid reports, by key, so that a test changes them as
// the pages do.
class GridFieldsDouble : public IMetadata {
public:
    // Keeps a pointer to each named field, a later report of a key replacing an earlier one. The
    // pointers reach into the grid, so writing through them changes the grid itself.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMDataItem) {
            auto* item = static_cast<MSGS_MDMDataItem*>(parm);
            if (item->key)
                fields[item->key] = item->data;
        }
        return nullptr;
    }
    std::map<std::u16string, void*> fields;
};

// A view in the document's "Views" list with its overlay.
class GridViewDouble : public CDbObject {
public:
    // Joining the views list is how the grid table finds this view when the current grid goes
    // away.
    explicit GridViewDouble(IMObject* views) : CDbObject(nullptr, 0) { views->Msg(MSG_DbAppend, this); }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_ViewGetOverlay: return overlay;
        case MSG_ViewSetOverlay: overlay = static_cast<IMObject*>(parm); return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    IMObject* overlay = nullptr;
};

} // namespace

class GridTableTest : public KvwDocFixture {
protected:
    // The grid is switched on through the header's answer. The command manager goes into the
    // global slot and answers only the last point, which stays at the origin, so ortho lock
    // measures from (0, 0).
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        table = new CKvwGridTbl(doc, doc->DocGetIBlockList(), true);
        header->answers[MSG_DocGetGridOn] = MsgParm(1);
        pgp[hCmdMgr] = &cmdMgr;
        cmdMgr.hook = [this](uint32_t id, void*, void** r) {
            if (id != MSG_CmdMgrGetLastPt)
                return false;
            *r = &last;
            return true;
        };
    }
    void TearDown() override
    {
        // The global slots must be cleared, since the recorders they point to die with the
        // fixture.
        pgp[hCmdMgr] = nullptr;
        pgp[hCurCmd] = nullptr;
        KvwDocFixture::TearDown();
    }
    CKvwGrid0* Current() { return static_cast<CKvwGrid0*>(static_cast<IMObject*>(doc->Msg(MSG_GridGetCur, nullptr))); }
    // Clears the previous capture, then lets the grid report its fields into the double.
    std::map<std::u16string, void*> Fields(IMObject* grid)
    {
        MDPARM parm{};
        MSGS_MDMEnumObjData m{&parm, &fieldsDouble};
        fieldsDouble.fields.clear();
        grid->Msg(MSG_MDMEnumObjData, &m);
        return fieldsDouble.fields;
    }
    // Draws the current grid, not a given one, and returns the lines the processor kept.
    std::vector<GridRecordingGP::Line> Draw(GridRecordingGP& gp)
    {
        MSGS_GridDraw m{&gp, 0};
        Current()->Msg(MSG_GridDraw, &m);
        return gp.lines;
    }
    CKvwGridTbl* table = nullptr;
    GridFieldsDouble fieldsDouble;
    KvwRecorder cmdMgr;
    GPOINT3D last{};
};

TEST_F(GridTableTest, ANewDrawingHasOneRectangularGridCurrent)
{
    CKvwGrid0* grid = Current();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(MsgU32(grid->Msg(MSG_GridGetKind, nullptr)), GRID_RECT);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(grid->Msg(MSG_GridGetName, nullptr))), u"Rectangular");
    // The default spacing is 1 in x and y with a snap step of 0.25, and the name lookup ignores
    // case.
    EXPECT_EQ(grid->Spacing().x, 1.0);
    EXPECT_EQ(grid->Spacing().y, 1.0);
    EXPECT_EQ(grid->SnapStep().x, 0.25);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_GridFindByName, const_cast<char16_t*>(u"rectangular"))), MsgU32(grid->Msg(MSG_DbId, nullptr)));
    EXPECT_EQ(MsgU32(doc->Msg(MSG_GridGetRevision, nullptr)), 4u);
}

TEST_F(GridTableTest, SpacingFollowsSquareAndTriangleSettings)
{
    struct Case {
        uint8_t lsquare, trigrid;
        GPOINT3D want;
    };
    const Case cases[] = {
        {0, 0, {2, 3, 4}},
        {1, 0, {2, 2, 2}},
        {1, 1, {2, 1.732050806, 2}},
    };
    CKvwGrid0* grid = Current();
    auto f = Fields(grid);
    ASSERT_TRUE(f.count(u"gdelta") && f.count(u"Lsquare") && f.count(u"trigrid"));
    for (const Case& c : cases) {
        *static_cast<GPOINT3D*>(f[u"gdelta"]) = {2, 3, 4};
        *static_cast<uint8_t*>(f[u"Lsquare"]) = c.lsquare;
        *static_cast<uint8_t*>(f[u"trigrid"]) = c.trigrid;
        // Each case first writes the spacing (2, 3, 4), and the grid derives its spacing only when
        // told its data changed. Square copies x to every axis, giving (2, 2, 2). The triangle
        // setting then makes y the x spacing times sin 60°: 2 × 0.8660254 = 1.7320508.
        grid->Msg(MSG_EntDataChanged, nullptr);
        EXPECT_DOUBLE_EQ(grid->Spacing().x, c.want.x);
        EXPECT_DOUBLE_EQ(grid->Spacing().y, c.want.y);
        EXPECT_DOUBLE_EQ(grid->Spacing().z, c.want.z);
    }
}

TEST_F(GridTableTest, ChoosingAColourEndsTheAutomaticColours)
{
    CKvwGrid0* grid = Current();
    auto f = Fields(grid);
    // The parameter names the field that changed. A change to the origin leaves the automatic
    // colours on, while a change to the main colour turns them off.
    grid->Msg(MSG_EntDataChanged, f[u"origin"]);
    EXPECT_EQ(*static_cast<uint8_t*>(f[u"autocolor"]), 1);
    grid->Msg(MSG_EntDataChanged, f[u"mcolor"]);
    EXPECT_EQ(*static_cast<uint8_t*>(f[u"autocolor"]), 0);
}

// Lines on multiples of the spacing from two spacings before the visible
// area to its end, every fifth major, in colours against a white background.
TEST_F(GridTableTest, LinesCrossTheVisibleAreaWithMajorOnesOnMultiples)
{
    // The expected colours hold only against this white background.
    header->bkColor = 0x00FFFFFF;
    GridRecordingGP gp;
    auto lines = Draw(gp);
    // Horizontal y = -1 .. 5, vertical x = -1 .. 10.
    ASSERT_EQ(lines.size(), 7u + 12u);
    for (const auto& l : lines) {
        bool horizontal = l.at.y1 == l.at.y2;
        double v = horizontal ? l.at.y1 : l.at.x1;
        bool major = std::fmod(std::fabs(v), 5.0) == 0.0;
        EXPECT_EQ(l.color, major ? 0x60000000u : 0x28000000u) << v;
        if (horizontal) {
            EXPECT_EQ(l.at.x1, -1.0);
            EXPECT_EQ(l.at.x2, 10.0);
        }
    }
    // With spacing 1 over the box 0..10 by 0..5, the first seven lines are the horizontals from y
    // = -1 to y = 5, and the line style is set only once for all lines.
    EXPECT_EQ(lines.front().at.y1, -1.0);
    EXPECT_EQ(lines[6].at.y1, 5.0);
    EXPECT_EQ(gp.Count(MSG_GPSetLineStyle), 1);
}

TEST_F(GridTableTest, NothingIsDrawnCloserThanFourPixelsOrWithTheGridOff)
{
    struct Case {
        double unitsPerPixel;
        uint32_t gridOn;
        bool drawn;
    };
    // At 0.25 units a pixel, a spacing of 1 is exactly four pixels and is drawn. At 0.26 it is
    // about 3.85 pixels and is not. A grid turned off draws nothing even at 0.01.
    const Case cases[] = {{0.25, 1, true}, {0.26, 1, false}, {0.01, 0, false}};
    for (const Case& c : cases) {
        header->answers[MSG_DocGetGridOn] = MsgParm(c.gridOn);
        GridRecordingGP gp;
        gp.unitsPerPixel = c.unitsPerPixel;
        EXPECT_EQ(!Draw(gp).empty(), c.drawn) << c.unitsPerPixel << " " << c.gridOn;
    }
}

// With no major interval the lines through the axes are major; and a
// spacing that no longer moves a line far out ends the loop.
TEST_F(GridTableTest, NoMajorIntervalAndHugeCoordinates)
{
    header->bkColor = 0x00FFFFFF;
    // The field pointers reach into the current grid; setting nmajor to 0 through one leaves no
    // major interval.
    auto f = Fields(Current());
    *static_cast<uint32_t*>(f[u"nmajor"]) = 0;
    GridRecordingGP gp;
    for (const auto& l : Draw(gp)) {
        double v = l.at.y1 == l.at.y2 ? l.at.y1 : l.at.x1;
        EXPECT_EQ(l.color == 0x60000000u, v == 0.0) << v;
    }
    GridRecordingGP far;
    // Near 1e300, adding a spacing of 1 leaves a coordinate unchanged, so drawing must stop
    // instead of looping; the bound of 8 only checks that it does.
    far.x0 = far.y0 = 1e300;
    far.x1 = far.y1 = 1e300 * 1.0000000001;
    EXPECT_LE(Draw(far).size(), 8u);
}

TEST_F(GridTableTest, SnapRoundsToTheSnapStepHalvesToEven)
{
    header->answers[MSG_DocGetSnapOn] = MsgParm(1);
    struct Case {
        GPOINT2D in, want;
    };
    // The snap step is 0.25. 0.13 is 0.52 steps and goes to 0.25; 0.37 is 1.48 steps and goes to
    // 0.25. 0.125 is exactly half a step and goes to the even count, 0. −0.3 is −1.2 steps and
    // goes to −0.25, and 1.1 is 4.4 steps and goes to 1.0.
    const Case cases[] = {{{0.13, 0.37}, {0.25, 0.25}}, {{0.125, 0}, {0.0, 0}}, {{-0.3, 1.1}, {-0.25, 1.0}}};
    for (const Case& c : cases) {
        GPOINT2D p = c.in;
        EXPECT_EQ(MsgU32(doc->Msg(MSG_GridSnap2, &p)), 1u);
        EXPECT_DOUBLE_EQ(p.x, c.want.x) << c.in.x;
        EXPECT_DOUBLE_EQ(p.y, c.want.y) << c.in.y;
    }
    header->answers[MSG_DocGetSnapOn] = MsgParm(0);
    GPOINT2D p{0.13, 0.37};
    // With snap off the call answers 0 and leaves the point as it was.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_GridSnap2, &p)), 0u);
    EXPECT_EQ(p.x, 0.13);
}

TEST_F(GridTableTest, OrthoLockKeepsTheAxisThatMovedMost)
{
    header->answers[MSG_DocGetOrthoLock] = MsgParm(1);
    struct Case {
        GPOINT2D in, want;
    };
    // Measured from the origin, the axis with the larger move is kept and the other is zeroed. On
    // a tie, as with (2, 2), the later axis wins.
    const Case cases[] = {{{3, 1}, {3, 0}}, {{1, 3}, {0, 3}}, {{2, 2}, {0, 2}}};
    for (const Case& c : cases) {
        GPOINT2D p = c.in;
        EXPECT_EQ(MsgU32(doc->Msg(MSG_GridSnap2, &p)), 1u);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
    }
    struct Case3 {
        GPOINT3D in, want;
    };
    // The same rule holds over three axes: (2, 2, 1) keeps y, and (2, 2, 2) keeps z.
    const Case3 cases3[] = {{{3, 1, 2}, {3, 0, 0}}, {{2, 2, 1}, {0, 2, 0}}, {{2, 2, 2}, {0, 0, 2}}};
    for (const Case3& c : cases3) {
        GPOINT3D p = c.in;
        doc->Msg(MSG_GridSnap3, &p);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.z, c.want.z);
    }
    // A running command without a base point turns the lock off.
    KvwRecorder cmd;
    pgp[hCurCmd] = &cmd;
    GPOINT2D p{3, 1};
    // The lock gives way while the running command has no base point, and holds again once the
    // command answers that it has one.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_GridSnap2, &p)), 0u);
    EXPECT_EQ(p.y, 1.0);
    cmd.answers[MSG_CmdHasBasePt] = MsgParm(1);
    doc->Msg(MSG_GridSnap2, &p);
    EXPECT_EQ(p.y, 0.0);
}

TEST_F(GridTableTest, OtherKindsNeitherDrawNorSnap)
{
    header->answers[MSG_DocGetSnapOn] = MsgParm(1);
    // Adding these kinds, making one current and looking it up all work. Only snapping and drawing
    // are skipped, though drawing still sets the line weight once.
    for (uint32_t kind : {GRID_CIRC, GRID_ANGLE, GRID_HEX}) {
        MSGS_GridAdd add{kind, u"Other", 0, 0xFFFFFFFF};
        auto* grid = static_cast<IMObject*>(doc->Msg(MSG_GridAdd, &add));
        ASSERT_NE(grid, nullptr);
        doc->Msg(MSG_GridSetCur, MsgParm(MsgU32(grid->Msg(MSG_DbId, nullptr))));
        ASSERT_EQ(doc->Msg(MSG_GridGetCur, nullptr), grid);
        GPOINT2D p{0.13, 0.37};
        EXPECT_EQ(MsgU32(doc->Msg(MSG_GridSnap2, &p)), 0u);
        EXPECT_EQ(p.x, 0.13);
        GridRecordingGP gp;
        MSGS_GridDraw m{&gp, 0};
        grid->Msg(MSG_GridDraw, &m);
        EXPECT_TRUE(gp.lines.empty());
        EXPECT_EQ(gp.Count(MSG_GPSetLineWeight), 1);
    }
    // A kind of 4 is none of the known kinds and is refused with null.
    MSGS_GridAdd bad{4, u"None", 0, 0};
    EXPECT_EQ(doc->Msg(MSG_GridAdd, &bad), nullptr);
}

// The current grid going away hands the views its successor, and an id
// that names no grid changes nothing.
TEST_F(GridTableTest, DeletingTheCurrentGridMovesEveryViewOn)
{
    CKvwGrid0* first = Current();
    MSGS_GridAdd add{GRID_RECT, u"Second", 0, 0xFFFFFFFF};
    auto* second = static_cast<IMObject*>(doc->Msg(MSG_GridAdd, &add));
    auto* view = new GridViewDouble(doc->DocGetViewList());
    view->overlay = first;
    // The table's own id is not a grid's, so this call leaves the first grid current.
    doc->Msg(MSG_GridSetCur, MsgParm(MsgU32(table->Msg(MSG_DbId, nullptr))));
    EXPECT_EQ(doc->Msg(MSG_GridGetCur, nullptr), first);
    // Deleting the current grid answers 0, makes its successor current and repoints the view's
    // overlay. Deleting the last grid leaves neither a current grid nor an overlay.
    EXPECT_EQ(MsgU32(first->Msg(MSG_GridDelete, nullptr)), 0u);
    EXPECT_EQ(doc->Msg(MSG_GridGetCur, nullptr), second);
    EXPECT_EQ(view->overlay, second);
    EXPECT_EQ(MsgU32(second->Msg(MSG_GridDelete, nullptr)), 0u);
    EXPECT_EQ(doc->Msg(MSG_GridGetCur, nullptr), nullptr);
    EXPECT_EQ(view->overlay, nullptr);
    GPOINT2D p{1, 1};
    // With no grid at all, snapping answers null and does nothing.
    EXPECT_EQ(doc->Msg(MSG_GridSnap2, &p), nullptr);
}
