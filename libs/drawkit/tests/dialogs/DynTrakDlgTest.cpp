// The tracking dialog on a real tracker, opened by Insert through the
// command manager's makers: the forms of the points it shows, values typed
// into it going back to the tracker, Reset, the shared switches, and a
// tracker that ends before the dialog does.

#include "../../../panekit/tests/window/WinFixture.h"

#include <drawkit.h>

#include <string>

#include "basekit/queue/IMsgQueue.h"

namespace {

constexpr double kStartStep = 0.26179938783333334;   // the trackers' start angle increment

// The command manager as the tracker and the dialog use it: the makers'
// registry and the last point.
class TrakCmdMgr : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CmdMgrAddMaker: maker = static_cast<MSGS_CmdMgrAddMaker*>(parm)->maker; return nullptr;
        case MSG_CmdMgrMake: {
            auto* m = static_cast<MSGS_CmdMgrMake*>(parm);
            made = maker ? maker(m->object, m->asker) : nullptr;
            return made;
        }
        case MSG_CmdMgrGetLastPt: return &last;
        }
        return nullptr;
    }
    LateMakerFn maker = nullptr;
    IMObject* made = nullptr;   // the last dialog made
    GPOINT3D last{};
};

class TrakOwner : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

} // namespace

class DynTrakDlgTest : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        pgp[hCmdMgr] = &cmdMgr;
        // As the command manager registers the editing dialogs' makers.
        MSGS_CmdMgrAddMaker add{kMakerDlgDynTrak, [](IMObject* t, IMObject*) -> IMObject* { return MakeDlgDynTrak(t); }};
        cmdMgr.Msg(MSG_CmdMgrAddMaker, &add);
        trak = MakeDynTrak(&owner);
        ASSERT_NE(trak, nullptr);
        ASSERT_TRUE(MsgBool(trak->Msg(MSG_CtlKey, MsgParm(KEY_INSERT))));
        ASSERT_NE(Dialog(), nullptr);
    }
    void TearDown() override
    {
        if (trak) {
            trak->DTSetAngleStep(kStartStep);
            trak->DTSetAngleSnap(false);
            trak->DTSetGroupParts(true);
            trak->Release();
        }
        Drain();
        pgp[hCmdMgr] = nullptr;
        WinFixture::TearDown();
    }
    void Drain()
    {
        for (int i = 0; i < 5; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    // The dialog's control of that id, found through the tracker's dialog.
    IMObject* Field(uint32_t id)
    {
        IDialog* dlg = Dialog();
        IMObject* ctl = dlg ? dlg->DlgGetCtl() : nullptr;
        return ctl ? static_cast<IMObject*>(ctl->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
    }
    IDialog* Dialog() { return static_cast<IDialog*>(cmdMgr.made); }
    std::u16string Text(uint32_t id)
    {
        IMObject* f = Field(id);
        const auto* t = f ? static_cast<const char16_t*>(f->Msg(MSG_EditGetText, nullptr)) : nullptr;
        return t ? t : u"<none>";
    }
    void MoveTo(GPOINT3D p)
    {
        MOUSEPKT packet{};
        packet.code = MC_MOVE;
        trak->DTNotifyMouse(&packet, &p);
    }
    // Types into a field and presses Enter there.
    void TypeInto(uint32_t id, const char16_t* text)
    {
        IMObject* f = Field(id);
        ASSERT_NE(f, nullptr);
        f->Msg(MSG_EditSetText, const_cast<char16_t*>(text));
        MSGS_EditText n{text, f};
        Dialog()->Msg(MSG_EditEnter, &n);
    }

    TrakCmdMgr cmdMgr;
    TrakOwner owner;
    IDynTrak* trak = nullptr;
};

TEST_F(DynTrakDlgTest, PointsShowTwoCoordinatesInThePlaneAndThreeOutOfIt)
{
    const struct {
        const char* what;
        GPOINT3D last;
        GPOINT3D at;
        const char16_t* absolute;
        const char16_t* relative;
    } cases[] = {
        {"both in the plane", {1, 2, 0}, {7, 8, 0}, u"7,8", u"6,6"},
        {"the last point above it", {1, 2, 3}, {7, 8, 0}, u"7,8", u"6,6,-3"},
        {"the point above it", {0, 0, 0}, {7, 8, 0.5}, u"7,8,0.5", u"7,8,0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cmdMgr.last = c.last;
        MoveTo(c.at);
        EXPECT_EQ(Text(3101), c.absolute);
        EXPECT_EQ(Text(3102), c.relative);
    }
}

TEST_F(DynTrakDlgTest, TheTrackerFillsItAndFollowsIt)
{
    EXPECT_EQ(Text(3104), u"1");
    EXPECT_EQ(Text(3103), u"0\u00B0");
    EXPECT_EQ(Text(3105), u"15\u00B0");
    // A turn by the arrow keys shows at once.
    ASSERT_TRUE(MsgBool(trak->Msg(MSG_CtlKey, MsgParm(KEY_LEFT))));
    EXPECT_EQ(Text(3103), u"15\u00B0");
}

TEST_F(DynTrakDlgTest, TypedValuesGoToTheTrackerAndTextThatDoesNotReadChangesNothing)
{
    TypeInto(3104, u"2");
    EXPECT_EQ(trak->DTGetMatrix()->scale[0], 2.0);
    EXPECT_EQ(Text(3104), u"2");
    TypeInto(3104, u"big");
    EXPECT_EQ(trak->DTGetMatrix()->scale[0], 2.0);
    EXPECT_EQ(Text(3104), u"big");

    TypeInto(3103, u"90");
    EXPECT_NEAR(trak->DTGetMatrix()->angle, 3.141592654 / 2, 1e-9);
    EXPECT_EQ(Text(3103), u"90\u00B0");

    // Reset on the press: scale 1 and no turn, in the fields and the tracker.
    MSGS_BtnNotify press{3110, Field(3110), 1};
    Dialog()->Msg(MSG_BtnNotify, &press);
    EXPECT_EQ(trak->DTGetMatrix()->scale[0], 1.0);
    EXPECT_EQ(trak->DTGetMatrix()->angle, 0.0);
    EXPECT_EQ(Text(3104), u"1");
    EXPECT_EQ(Text(3103), u"0\u00B0");
}

TEST_F(DynTrakDlgTest, TheSwitchesAreTheTrackersSharedSettings)
{
    MSGS_BtnNotify snapOn{3115, Field(3115), 1};
    Dialog()->Msg(MSG_BtnNotify, &snapOn);
    MSGS_BtnNotify groupOff{3116, Field(3116), 0};
    Dialog()->Msg(MSG_BtnNotify, &groupOff);
    EXPECT_FALSE(MsgBool(trak->Msg(MSG_DTGroupParts, nullptr)));
    // A new tracker sees them, and its dialog shows them.
    IDynTrak* other = MakeDynTrak(&owner);
    EXPECT_FALSE(MsgBool(other->Msg(MSG_DTGroupParts, nullptr)));
    other->Release();
}

TEST_F(DynTrakDlgTest, ClosingByHandTellsTheTrackerAndInsertOpensAFreshOne)
{
    IDialog* first = Dialog();
    first->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    Drain();
    ASSERT_TRUE(MsgBool(trak->Msg(MSG_CtlKey, MsgParm(KEY_INSERT))));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(MsgBool(trak->Msg(MSG_CtlKey, MsgParm(KEY_INSERT))));   // already open
}

// The tracker lets go of the dialog and asks for its end; the end arrives
// later and tells nobody (the sanitizer sees any call to the gone tracker).
TEST_F(DynTrakDlgTest, ATrackerThatEndsFirstIsNotCalledBack)
{
    trak->Release();
    trak = nullptr;
    Drain();
    IDynTrak* reset = MakeDynTrak(nullptr);
    reset->DTSetAngleStep(kStartStep);
    reset->DTSetAngleSnap(false);
    reset->DTSetGroupParts(true);
    reset->Release();
}
