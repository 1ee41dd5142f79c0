// The dynamic tracker against a window manager, an owner and a settings
// dialog made of doubles: what mouse and keys do to the published transform.

#include <drawkit.h>
#include <gtest/gtest.h>

#include <KvCoreFixture.h>

#include "EntityFixture.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kDeg = 3.141592654 / 180.0;
constexpr double kStep = 0.26179938783333334;   // the start angle increment
constexpr double kKeyScale = 1.3999999761581421; // 1.4 in single precision

// Answers the modifier keys the test holds and keeps one tracker.
class TrakWinMgrDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinMgrIsShiftDown: return MsgParmBool(shift);
        case MSG_WinMgrIsCtrlDown: return MsgParmBool(ctrl);
        case MSG_WinMgrSetTracker: {
            IMObject* previous = tracker;
            tracker = static_cast<IMObject*>(parm);
            return previous;
        }
        }
        return nullptr;
    }
    bool shift = false;
    bool ctrl = false;
    IMObject* tracker = nullptr;
};

// The command that made the tracker: counts and copies what it is told.
class TrakOwnerDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DTMatrixChanged) {
            ++changes;
            last = *static_cast<DYNTRAKREC*>(parm);
            lastAddress = parm;
        } else if (id == MSG_CmdRestoreCsr) {
            ++cursorRestores;
        }
        return nullptr;
    }
    int changes = 0;
    int cursorRestores = 0;
    DYNTRAKREC last{};
    void* lastAddress = nullptr;
};

// The settings dialog: keeps the ids it gets and what came with them.
class TrakDialogDouble : public IDialog {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        if (id == MSG_DTShowScaleAngle) {
            auto* m = static_cast<MSGS_DTShowScaleAngle*>(parm);
            shownScale = *m->scale;
            shownAngle = *m->angle;
        } else if (id == MSG_DTShowPoint) {
            shownPoint = *static_cast<GPOINT3D*>(parm);
        } else if (id == MSG_DTSetAngleStep) {
            shownStep = *static_cast<double*>(parm);
        } else if (id == MSG_DTSetGroupParts) {
            shownGroupParts = MsgBool(parm);
        }
        return nullptr;
    }
    bool Got(uint32_t id) const
    {
        for (uint32_t i : ids)
            if (i == id)
                return true;
        return false;
    }
    std::vector<uint32_t> ids;
    double shownScale = 0, shownAngle = -1, shownStep = 0;
    bool shownGroupParts = false;
    GPOINT3D shownPoint{};
};

TrakDialogDouble* g_trakDialog = nullptr;   // what the dialog maker hands out
IMObject* g_trakDialogAsker = nullptr;

// The settings dialog's maker as the editing dialogs register it: here it
// hands out the test's double.
IMObject* TrakDialogMaker(IMObject* tracker, IMObject*)
{
    g_trakDialogAsker = tracker;
    return g_trakDialog;
}

class DynTrakTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hWinMgr] = &winMgr;
        pgp[pCsrPt1] = reinterpret_cast<IMObject*>(&cursor);
        pgp[hCmdMgr] = &makers;
        makers.Register(kMakerDlgDynTrak, &TrakDialogMaker);
        trak = MakeDynTrak(&owner);
        ASSERT_NE(trak, nullptr);
    }
    void TearDown() override
    {
        // The settings outlive every tracker: put back the start values.
        if (trak) {
            trak->DTSetAngleStep(kStep);
            trak->DTSetAngleSnap(false);
            trak->DTSetGroupParts(true);
            trak->Release();
        }
        g_trakDialog = nullptr;
        g_trakDialogAsker = nullptr;
        pgp[hWinMgr] = nullptr;
        pgp[pCsrPt1] = nullptr;
        pgp[hCmdMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // One mouse event of the point request at world point p, device y.
    void Mouse(GPOINT3D p, int32_t y)
    {
        MOUSEPKT packet{};
        packet.code = MC_MOVE;
        packet.y = y;
        trak->DTNotifyMouse(&packet, &p);
    }
    bool Key(uint32_t code) { return MsgBool(trak->Msg(MSG_CtlKey, MsgParm(code))); }
    DYNTRAKREC& Rec() { return *trak->DTGetMatrix(); }

    TrakWinMgrDouble winMgr;
    TrakOwnerDouble owner;
    MakerRegistryDouble makers;   // the command manager's registry of makers
    GPOINT3D cursor{};
    IDynTrak* trak = nullptr;
};

TEST_F(DynTrakTest, StartsAsTheWindowManagersTrackerAndPutsThePreviousOneBack)
{
    TrakOwnerDouble earlier;
    trak->Release();
    winMgr.tracker = &earlier;
    trak = MakeDynTrak(&owner);
    EXPECT_EQ(winMgr.tracker, trak);
    const DYNTRAKREC& r = Rec();
    EXPECT_EQ(r.scale[0], 1.0);
    EXPECT_EQ(r.scale[2], 1.0);
    EXPECT_EQ(r.angle, 0.0);
    EXPECT_EQ(r.mode, DT_MODE_MOVE);
    trak->Release();
    trak = nullptr;
    EXPECT_EQ(winMgr.tracker, &earlier);
}

TEST_F(DynTrakTest, TheSharedSettingsStartAtFifteenDegreesNoSnapAndGroupedParts)
{
    EXPECT_EQ(kStep, 3.141592654 / 12);
    EXPECT_TRUE(trak->DTGroupParts());
    trak->DTSetGroupParts(false);
    IDynTrak* second = MakeDynTrak(nullptr);
    EXPECT_FALSE(second->DTGroupParts());
    second->Release();
    // Left from 0 shows the step in use.
    EXPECT_TRUE(Key(KEY_LEFT));
    EXPECT_EQ(Rec().angle, kStep);

    // Any nonzero word switches the snap on, a clear low byte included.
    trak->Msg(MSG_DTSetAngleSnap, MsgParm(0x100));
    cursor = {0, 0, 0};
    Mouse({0, 0, 0}, 0);
    winMgr.shift = true;
    cursor = {10 * std::cos(20 * kDeg), 10 * std::sin(20 * kDeg), 0};
    Mouse(cursor, 0);
    EXPECT_EQ(Rec().mode, DT_MODE_ROTATE_SNAP);
}

TEST_F(DynTrakTest, TheMatrixCarriesTheBasePointToThePointScaledThenTurned)
{
    const GPOINT3D base{1, 2, 0};
    trak->DTSetBase(&base);
    trak->DTSetScale(2.0);
    trak->DTSetAngle(90 * kDeg);
    const GPOINT3D to{10, 10, 5};
    trak->DTSetPoint(&to);
    EXPECT_EQ(owner.changes, 4);
    EXPECT_EQ(owner.lastAddress, &Rec());

    GPOINT3D q{2, 2, 1};   // one unit right of the base, one up in z
    TFormP3(&Rec().matrix, &q);
    EXPECT_NEAR(q.x, 10.0, 1e-8);
    EXPECT_NEAR(q.y, 12.0, 1e-8);
    EXPECT_NEAR(q.z, 7.0, 1e-8);

    trak->DTSetBase(nullptr);   // the origin
    GPOINT3D o{0, 0, 0};
    TFormP3(&Rec().matrix, &o);
    EXPECT_NEAR(o.x, 10.0, 1e-12);
    EXPECT_NEAR(o.y, 10.0, 1e-12);
}

TEST_F(DynTrakTest, APlainMoveTakesThePointAndTheAnchorFromTheCursor)
{
    cursor = {3, 4, 0};
    Mouse({5, 6, 7}, 40);
    const DYNTRAKREC& r = Rec();
    EXPECT_EQ(r.point.x, 5.0);
    EXPECT_EQ(r.point.z, 7.0);
    EXPECT_EQ(r.lastPt.y, 6.0);
    EXPECT_EQ(r.anchor.x, 3.0);
    EXPECT_EQ(r.anchor.y, 4.0);
    EXPECT_EQ(r.lastY, 40);
    EXPECT_EQ(r.mode, DT_MODE_MOVE);
    EXPECT_EQ(owner.changes, 1);
}

TEST_F(DynTrakTest, ShiftTurnsTowardsTheCursorSnappedUnlessCtrlOrSnapOff)
{
    struct Case {
        const char* what;
        bool snap;
        bool ctrl;
        double degrees;   // of the cursor from the anchor
        double angle;     // expected
        uint32_t mode;
    };
    const Case cases[] = {
        {"20 degrees snaps to one step", true, false, 20, kStep, DT_MODE_ROTATE_SNAP},
        {"Ctrl keeps 20 degrees", true, true, 20, 20 * kDeg, DT_MODE_ROTATE},
        {"snap off keeps 20 degrees", false, false, 20, 20 * kDeg, DT_MODE_ROTATE},
        {"23 degrees rounds up to two steps", true, false, 23, 2 * kStep, DT_MODE_ROTATE_SNAP},
        {"-20 degrees is 340 and snaps to 345", true, false, -20, 23 * kStep, DT_MODE_ROTATE_SNAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trak->DTSetAngle(0.0);
        trak->DTSetAngleSnap(c.snap);
        winMgr.shift = false;
        winMgr.ctrl = false;
        cursor = {100, 50, 0};
        Mouse({100, 50, 0}, 0);   // the anchor
        winMgr.shift = true;
        winMgr.ctrl = c.ctrl;
        cursor = {100 + 10 * std::cos(c.degrees * kDeg), 50 + 10 * std::sin(c.degrees * kDeg), 0};
        Mouse(cursor, 0);
        EXPECT_NEAR(Rec().angle, c.angle, 1e-9);
        EXPECT_EQ(Rec().mode, c.mode);
        // The set turns about nothing else: the point stays at the anchor.
        EXPECT_EQ(Rec().point.x, 100.0);
    }
}

TEST_F(DynTrakTest, ShiftWithTheCursorOnTheAnchorKeepsAngleAndMode)
{
    cursor = {1, 1, 0};
    Mouse({1, 1, 0}, 0);
    trak->DTSetAngle(0.5);
    winMgr.shift = true;
    Mouse({1, 1, 0}, 0);
    EXPECT_EQ(Rec().angle, 0.5);
    EXPECT_EQ(Rec().mode, DT_MODE_MOVE);
}

TEST_F(DynTrakTest, CtrlScalesByVerticalMovementClampedToEightyPixels)
{
    struct Case {
        int32_t dy;       // device movement, down positive
        double scale;
    };
    const Case cases[] = {
        {200, 0.2},       // down, clamped to -80
        {-200, 1.8},      // up, clamped to 80
        {10, 0.9},
        {-25, 1.25},
        {0, 1.0},         // no movement: no change, still scale mode
        {INT32_MAX, 0.2}, // far jumps are clamped, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        winMgr.ctrl = false;
        Mouse({0, 0, 0}, c.dy == INT32_MAX ? INT32_MIN : 0);
        trak->DTSetScale(1.0);
        winMgr.ctrl = true;
        Mouse({9, 9, 0}, c.dy);
        EXPECT_DOUBLE_EQ(Rec().scale[0], c.scale);
        EXPECT_EQ(Rec().scale[1], Rec().scale[0]);
        EXPECT_EQ(Rec().scale[2], Rec().scale[0]);
        EXPECT_EQ(Rec().mode, DT_MODE_SCALE);
        EXPECT_EQ(Rec().point.x, 0.0);   // scaling does not move the set
        EXPECT_EQ(Rec().lastY, c.dy);
    }
}

TEST_F(DynTrakTest, ArrowKeysTurnByOneStepAndScaleBySinglePrecisionOnePointFour)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> keys;
        double angle;
        double scale;
    };
    const Case cases[] = {
        {"Left from 0", {KEY_LEFT}, kStep, 1.0},
        {"Right from 0 stays inside 0 ... 2 pi", {KEY_RIGHT}, 6.283185307 - kStep, 1.0},
        {"Left then Right", {KEY_LEFT, KEY_RIGHT}, 0.0, 1.0},
        {"Up twice", {KEY_UP, KEY_UP}, 0.0, kKeyScale * kKeyScale},
        {"Up twice then Down", {KEY_UP, KEY_UP, KEY_DOWN}, 0.0, kKeyScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trak->DTSetAngle(0.0);
        trak->DTSetScale(1.0);
        const int restores = owner.cursorRestores;
        const int changes = owner.changes;
        for (uint32_t k : c.keys)
            EXPECT_TRUE(Key(k));
        EXPECT_NEAR(Rec().angle, c.angle, 1e-12);
        EXPECT_DOUBLE_EQ(Rec().scale[0], c.scale);
        EXPECT_EQ(Rec().scale[2], Rec().scale[0]);
        EXPECT_EQ(owner.cursorRestores - restores, static_cast<int>(c.keys.size()));
        EXPECT_EQ(owner.changes - changes, static_cast<int>(c.keys.size()));
    }
    trak->DTSetScale(1.0);
    EXPECT_TRUE(Key(KEY_UP));
    EXPECT_TRUE(Key(KEY_UP));
    EXPECT_NEAR(Rec().scale[0], 1.96, 1e-6);
    EXPECT_NE(Rec().scale[0], 1.96);   // the single-precision factor shows
}

TEST_F(DynTrakTest, OtherKeysAreNotTheTrackers)
{
    for (uint32_t k : {uint32_t{'a'}, uint32_t{KEY_HOME}, uint32_t{KEY_ENTER}, uint32_t{KEY_ESC}}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Key(k));
    }
    EXPECT_EQ(owner.changes, 0);
    EXPECT_EQ(owner.cursorRestores, 0);
}

TEST_F(DynTrakTest, KeysUnderAFocusedEditFieldReachTheFieldNotTheTracker)
{
    TrakOwnerDouble editField;
    TrakOwnerDouble application;
    pgp[hApplication] = &application;
    pgp[hFocusCtl] = &editField;
    EXPECT_FALSE(Key(KEY_LEFT));
    EXPECT_FALSE(Key(KEY_UP));
    EXPECT_EQ(Rec().angle, 0.0);
    EXPECT_EQ(Rec().scale[0], 1.0);
    EXPECT_EQ(owner.cursorRestores, 0);
    // The application object holding the focus leaves the keyboard free.
    pgp[hFocusCtl] = &application;
    EXPECT_TRUE(Key(KEY_LEFT));
    pgp[hFocusCtl] = nullptr;
    pgp[hApplication] = nullptr;
}

TEST_F(DynTrakTest, SetPointWithTheLastMousePointChangesNothing)
{
    Mouse({4, 5, 6}, 0);
    const int changes = owner.changes;
    const GPOINT3D same{4, 5, 6};
    trak->DTSetPoint(&same);
    EXPECT_EQ(owner.changes, changes);
    const GPOINT3D deeper{4, 5, 7};
    trak->DTSetPoint(&deeper);
    EXPECT_EQ(owner.changes, changes + 1);
    EXPECT_EQ(Rec().point.z, 7.0);
    EXPECT_EQ(Rec().lastPt.z, 6.0);
}

TEST_F(DynTrakTest, InsertOpensTheSettingsDialogOnceAndFillsIt)
{
    TrakDialogDouble dialog;
    g_trakDialog = &dialog;
    trak->DTSetAngleSnap(true);
    trak->DTSetScale(2.5);
    Mouse({7, 8, 0}, 0);
    EXPECT_TRUE(Key(KEY_INSERT));
    EXPECT_EQ(g_trakDialogAsker, trak);
    EXPECT_EQ(dialog.shownPoint.x, 7.0);
    EXPECT_EQ(dialog.shownScale, 2.5);
    EXPECT_EQ(dialog.shownStep, kStep);
    EXPECT_TRUE(dialog.Got(MSG_DTSetAngleSnap));
    EXPECT_TRUE(dialog.shownGroupParts);
    EXPECT_FALSE(Key(KEY_INSERT));   // already open

    // While open it follows the mouse and the keys.
    Mouse({9, 8, 0}, 0);
    EXPECT_EQ(dialog.shownPoint.x, 9.0);
    EXPECT_TRUE(Key(KEY_LEFT));
    EXPECT_EQ(dialog.shownAngle, kStep);

    // Closed by the user, it can be opened again.
    trak->DTDlgClosed();
    dialog.ids.clear();
    EXPECT_TRUE(Key(KEY_INSERT));
    EXPECT_TRUE(dialog.Got(MSG_DTShowPoint));

    // A tracker that ends closes its dialog and stops it from calling back.
    dialog.ids.clear();
    trak->Release();
    trak = nullptr;
    ASSERT_EQ(dialog.ids.size(), 2u);
    EXPECT_EQ(dialog.ids[0], MSG_DlgSetAsker);
    EXPECT_EQ(dialog.ids[1], MSG_CtlReqDlgEnd);
    // Put back the settings this test changed.
    IDynTrak* reset = MakeDynTrak(nullptr);
    reset->DTSetAngleSnap(false);
    reset->Release();
}

TEST_F(DynTrakTest, InsertWithoutADialogAnswersAndChangesNothing)
{
    EXPECT_TRUE(Key(KEY_INSERT));   // the maker gave none
    EXPECT_EQ(owner.changes, 0);
    EXPECT_EQ(owner.cursorRestores, 0);
}

TEST_F(DynTrakTest, InsertWhereTheDialogIsNotAvailableOpensNothingAndTriesAgainNextTime)
{
    TrakDialogDouble dialog;
    g_trakDialog = &dialog;
    makers.makers.clear();
    EXPECT_TRUE(Key(KEY_INSERT));
    EXPECT_EQ(makers.CallsOf(kMakerDlgDynTrak), 1u);
    pgp[hCmdMgr] = nullptr;
    EXPECT_TRUE(Key(KEY_INSERT));
    EXPECT_EQ(g_trakDialogAsker, nullptr);
    EXPECT_TRUE(dialog.ids.empty());

    // Once the dialog's maker is registered the next Insert opens it, with
    // the tracker as the object and no asker.
    pgp[hCmdMgr] = &makers;
    makers.Register(kMakerDlgDynTrak, &TrakDialogMaker);
    EXPECT_TRUE(Key(KEY_INSERT));
    EXPECT_EQ(g_trakDialogAsker, trak);
    ASSERT_FALSE(makers.calls.empty());
    EXPECT_EQ(makers.calls.back().object, static_cast<IMObject*>(trak));
    EXPECT_EQ(makers.calls.back().asker, nullptr);
    EXPECT_TRUE(dialog.Got(MSG_DTShowPoint));
    trak->DTDlgClosed();   // the double goes before the tracker
}

}  // namespace
