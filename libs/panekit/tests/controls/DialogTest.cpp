// Dialogs made from layouts on the headless display and driven by scripted
// mouse packets and posted requests: the start and its modal notice, every
// road to the end (once), placement, and Tab order.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

namespace {

// A dialog owner that keeps every message it hears, with the value of its
// parameter where one is a number.
class DialogOwner : public IMObject {
public:
    // Records every id in arrival order, then keeps a payload for three of them; it returns
    // nullptr for every message, so only what it records matters to the tests.
    void* Msg(uint32_t id, void* parm) override
    {
        // The id is pushed before any payload is read, so Count and Place also see messages whose
        // payload is dropped, such as MSG_DlgModal and MSG_CtlDelNotify.
        ids.push_back(id);
        if (id == MSG_DlgEnd)
            results.push_back(MsgU32(parm));
        // Holds MSG_DlgInit's parameter, which the modal test compares with the dialog pointer
        // returned by MakeDlgCtl2.
        if (id == MSG_DlgInit)
            started = static_cast<IMObject*>(parm);
        // Keeps only the down field of each notice; a full click on an OK push button records 1
        // then 0.
        if (id == MSG_BtnNotify)
            notices.push_back(static_cast<MSGS_BtnNotify*>(parm)->down);
        return nullptr;
    }
    // A linear count over ids; for ids {DlgInit, DlgEnd, DlgEnd}, Count(MSG_DlgEnd) gives 2, which
    // is how the tests catch a dialog that ends twice.
    size_t Count(uint32_t id) const
    {
        size_t n = 0;
        for (uint32_t i : ids)
            n += i == id;
        return n;
    }
    // The place of the first id in the order heard; -1 when never heard.
    int Place(uint32_t id) const
    {
        // Only the first occurrence counts, so Place(MSG_DlgEnd) < Place(MSG_CtlDelNotify)
        // compares the first end with the first deletion notice.
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return int(i);
        return -1;
    }
    std::vector<uint32_t> ids;
    std::vector<uint32_t> results;
    std::vector<int> notices;
    IMObject* started = nullptr;
};

// A control that is a tab stop and counts how often it was told to repaint.
class TabStop : public CControl {
public:
    TabStop(IMObject* parent, uint32_t id) : CControl(parent, id) {}
    // MSG_CtlIsTabStop is answered here and not passed on; MSG_CtlChanged is counted and still
    // reaches CControl.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlIsTabStop)
            return MsgParm(1);
        if (id == MSG_CtlChanged)
            ++changed;
        return CControl::Msg(id, parm);
    }
    // The tab tests expect this to rise by exactly one when the focus moves here, and to stay
    // unchanged when the focus stays put.
    int changed = 0;
};

// Used by most tests: the check box has id 3, the end-dialog OK button id 1 and the end-dialog
// Cancel button id 2, and tests look them up with DbFindChildId.
const char16_t* const kLayout2 = u"DIALOG2 500,300,200,\"Settings\",NONMODAL\n"
                                 u"{\n"
                                 u"CHECKBOX 3,PARENT,10,10,120,24,0,\"Check\",NONE\n"
                                 u"PUSHBUTTON 1,PARENT,10,-40,80,24,0,\"OK\",ENDDLG+DEFAULT\n"
                                 u"PUSHBUTTON 2,PARENT,100,-40,80,24,0,\"Cancel\",ENDDLG\n"
                                 u"}\n"
                                 u"END\n";

} // namespace

class Dialogs : public WinFixture {
protected:
    // Looks up the message queue in the global object table by its handle.
    IMsgQueue* Queue() { return GPObj<IMsgQueue>(hMsgQueue); }
    // One dispatch pass runs posted requests such as MSG_CtlReqDlgEnd; tests call it after an end
    // to show that nothing queued ends the dialog a second time.
    void Deliver() { Queue()->MQDispatch(); }
    // Sends a press and then a release straight to the control, passing x and y both as the
    // control point and as the screen point of the packet.
    void Click(IMObject* control, int32_t x, int32_t y, IWindow* win)
    {
        for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
            MOUSEPKT p{code, x, y, 0, control, win, 0, x, y};
            control->Msg(MSG_CtlMouse, &p);
        }
    }
    // The window manager's current mouse packet; the placement test writes its sx and sy fields to
    // set where the mouse was last seen.
    MOUSEPKT* MousePacket() { return static_cast<MOUSEPKT*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetMousePkt, nullptr)); }

    DialogOwner owner;
};

// DIALOG2 sends the modal notice only with NONMODAL and DIALOG only with MODAL, and where it is
// sent it must arrive before MSG_DlgInit.
TEST_F(Dialogs, TheModalNoticeFollowsEachKeywordsOwnRule)
{
    struct Case {
        const char16_t* layout;
        bool modalNotice;
    };
    const Case cases[] = {
        {u"DIALOG2 1,200,100,\"A\",NONMODAL\nEND\n", true},
        {u"DIALOG2 1,200,100,\"A\",MODAL\nEND\n", false},
        {u"DIALOG 1,200,100,\"A\",NONMODAL\nEND\n", false},
        {u"DIALOG 1,200,100,\"A\",MODAL\nEND\n", true},
    };
    for (const Case& c : cases) {
        // Each UTF-16 unit becomes one char, which is exact for these ASCII layouts; ten
        // characters show DIALOG against DIALOG2 but not the modal keyword.
        SCOPED_TRACE(std::string(c.layout, c.layout + 10));
        DialogOwner o;
        IDlgCtl* dlg = MakeDlgCtl2(&o, c.layout, nullptr, false);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_DIALOG));
        EXPECT_EQ(o.started, dlg);
        EXPECT_EQ(o.Count(MSG_DlgModal), c.modalNotice ? 1u : 0u);
        if (c.modalNotice) {
            EXPECT_LT(o.Place(MSG_DlgModal), o.Place(MSG_DlgInit));
        }
        // Ending with 0 must give the owner exactly the result list {0}.
        dlg->DlgEnd(0);
        EXPECT_EQ(o.results, (std::vector<uint32_t>{0}));
    }
}

TEST_F(Dialogs, AnEndDialogButtonEndsWithItsIdAfterItsNotice)
{
    IDlgCtl* dlg = MakeDlgCtl2(&owner, kLayout2, nullptr, false);
    ASSERT_NE(dlg, nullptr);
    IMObject* ok = dlg->DbFindChildId(1);
    ASSERT_NE(ok, nullptr);
    // The owner hears when the button goes away.
    ok->Msg(MSG_CtlSetDelNotify, &owner);
    const RECT r = *static_cast<RECT*>(ok->Msg(MSG_CtlGetRect, nullptr));
    // Five pixels in from the button's top-left corner, so both the press and the release fall
    // inside the button.
    Click(ok, r.left + 5, r.top + 5, dlg->CtlWindow());
    EXPECT_EQ(owner.notices, (std::vector<int>{1, 0}));
    EXPECT_EQ(owner.results, (std::vector<uint32_t>{1}));
    EXPECT_LT(owner.Place(MSG_BtnNotify), owner.Place(MSG_DlgEnd));
    // The window closed and took the dialog's controls with it, after the
    // owner heard the end.
    EXPECT_LT(owner.Place(MSG_DlgEnd), owner.Place(MSG_CtlDelNotify));
    // Posted work is run after the end, and the end must still have been heard only once.
    Deliver();
    EXPECT_EQ(owner.Count(MSG_DlgEnd), 1u);
}

// Requests from a child and from the dialog itself are both posted; nothing ends until Deliver
// runs, and then there is a single end with result 0.
TEST_F(Dialogs, ARequestToEndIsPostedAndEndsWithZero)
{
    IDlgCtl* dlg = MakeDlgCtl2(&owner, kLayout2, nullptr, false);
    ASSERT_NE(dlg, nullptr);
    IMObject* check = dlg->DbFindChildId(3);
    ASSERT_NE(check, nullptr);
    check->Msg(MSG_CtlReqDlgEnd, nullptr);
    dlg->Msg(MSG_CtlReqDlgEnd, nullptr);
    EXPECT_EQ(owner.Count(MSG_DlgEnd), 0u) << "nothing ends before the queue delivers";
    Deliver();
    EXPECT_EQ(owner.results, (std::vector<uint32_t>{0})) << "two requests, one end";
}

// Runs once with a dialog built by MakeDlgCtl2 and once with one built by MakeDlgCtl, each without
// a layout.
TEST_F(Dialogs, TheCloseBoxEndsOnceWithZero)
{
    struct Case {
        const char* name;
        bool styled;
    };
    for (const Case& c : {Case{"styled", true}, Case{"plain", false}}) {
        SCOPED_TRACE(c.name);
        DialogOwner o;
        IDlgCtl* dlg = c.styled ? MakeDlgCtl2(&o, 7, 300, 200, u"Close me", false, nullptr, false)
                                : MakeDlgCtl(&o, 7, 300, 200, u"Close me", false, nullptr);
        ASSERT_NE(dlg, nullptr);
        // Dialogs built without a layout are initialised by the caller; the button added after
        // this call serves only to report its deletion.
        dlg->DlgInit();
        const CTRLLOC loc{int32_t(CTRLLOC_PARENT), 10, 50, 90, 74, 0};
        IMObject* button = MakePushButton(dlg, 4, &loc, u"X", false, false);
        button->Msg(MSG_CtlSetDelNotify, &o);
        // The window is laid out before its rectangle is read on the next line.
        dlg->CtlWindow()->WinLayout();
        const RECT r = *dlg->CtlGetRect();
        // The styled close button and the plain close box, each near the
        // caption's right end.
        const int32_t x = c.styled ? r.right - 16 : r.right - 12, y = r.top + 12;
        // Only a press is sent: the dialog must end on the press itself, with no release.
        MOUSEPKT down{MC_LDOWN, x, y, 0, dlg, dlg->CtlWindow(), 0, x, y};
        dlg->Msg(MSG_CtlMouse, &down);
        EXPECT_EQ(o.results, (std::vector<uint32_t>{0}));
        EXPECT_LT(o.Place(MSG_DlgEnd), o.Place(MSG_CtlDelNotify));
        Deliver();
        EXPECT_EQ(o.Count(MSG_DlgEnd), 1u);
    }
}

TEST_F(Dialogs, ClosingTheWindowEndsTheDialogOnceBeforeItsControlsGo)
{
    IDlgCtl* dlg = MakeDlgCtl2(&owner, kLayout2, nullptr, false);
    ASSERT_NE(dlg, nullptr);
    dlg->DbFindChildId(2)->Msg(MSG_CtlSetDelNotify, &owner);
    dlg->Msg(MSG_CtlReqDlgEnd, nullptr);   // would arrive after the window went
    // Closing the window ends the dialog at once with 0, before the Cancel button's deletion
    // notice; the pending request then must not add a second end.
    dlg->CtlWindow()->WinClose();
    EXPECT_EQ(owner.results, (std::vector<uint32_t>{0}));
    EXPECT_LT(owner.Place(MSG_DlgEnd), owner.Place(MSG_CtlDelNotify));
    Deliver();
    EXPECT_EQ(owner.Count(MSG_DlgEnd), 1u);
}

TEST_F(Dialogs, NotificationsReachTheOwnerUntilTheEnd)
{
    IDlgCtl* dlg = MakeDlgCtl2(&owner, kLayout2, nullptr, false);
    ASSERT_NE(dlg, nullptr);
    IMObject* check = dlg->DbFindChildId(3);
    Click(check, 15, 15, dlg->CtlWindow());
    // A click on the check box gives two notices with down 1, unlike a push button's 1 then 0.
    EXPECT_EQ(owner.notices, (std::vector<int>{1, 1}));
    // The dialog passes MSG_CtlChildDlgDone on to its owner.
    dlg->Msg(MSG_CtlChildDlgDone, MsgParm(9));
    EXPECT_EQ(owner.Count(MSG_CtlChildDlgDone), 1u);
    // The argument of DlgEnd becomes the result the owner receives.
    dlg->DlgEnd(5);
    EXPECT_EQ(owner.results, (std::vector<uint32_t>{5}));
}

// A given point is used as it stands; otherwise the dialog opens 10 up and to the left of the last
// mouse point (300,200 gives 290,190), and a mouse at 0,0 counts as never seen and gives 50,50.
TEST_F(Dialogs, DialogsOpenAtTheGivenPlaceOrNearTheMouse)
{
    struct Case {
        const char* name;
        tagPOINT mouse;
        const tagPOINT* given;
        tagPOINT expected;
    };
    const tagPOINT here{120, 80};
    const Case cases[] = {
        {"mouse never seen", {0, 0}, nullptr, {50, 50}},
        {"up and left of the mouse", {300, 200}, nullptr, {290, 190}},
        {"given", {300, 200}, &here, {120, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MousePacket()->sx = c.mouse.x;
        MousePacket()->sy = c.mouse.y;
        DialogOwner o;
        IDlgCtl* dlg = MakeDlgCtl2(&o, kLayout2, c.given, false);
        ASSERT_NE(dlg, nullptr);
        // Starts at -1,-1, so a DlgGetPos that writes nothing fails the checks below.
        tagPOINT at{-1, -1};
        dlg->DlgGetPos(&at);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        dlg->DlgEnd(0);
    }
}

// Stops are visited in creation order, including b nested in the plain control 3, so a goes to b,
// b to c, and c wraps to a; the non-stop controls 2 and 3 are skipped.
TEST_F(Dialogs, TabMovesToTheNextStopAndWrapsRound)
{
    IDlgCtl* dlg = MakeDlgCtl2(&owner, 8, 300, 200, u"Tabs", false, nullptr, false);
    ASSERT_NE(dlg, nullptr);
    auto* a = new TabStop(dlg, 1);
    new CControl(dlg, 2);   // not a stop
    auto* box = new CControl(dlg, 3);
    auto* b = new TabStop(box, 4);   // nested stops count too
    auto* c = new TabStop(dlg, 5);
    dlg->DlgInit();
    struct Case {
        TabStop* from;
        TabStop* to;
    };
    for (const Case& t : {Case{a, b}, Case{b, c}, Case{c, a}}) {
        SCOPED_TRACE(t.from->DbId());
        const int before = t.to->changed;
        // The tab request is posted, so the focus is read only after Deliver; the stop that gains
        // the focus is told MSG_CtlChanged once.
        t.from->Msg(MSG_CtlReqDlgTab, nullptr);
        Deliver();
        EXPECT_EQ(pgp[hFocusCtl], t.to);
        EXPECT_EQ(t.to->changed, before + 1);
    }
    dlg->DlgEnd(0);
}

TEST_F(Dialogs, TabWithOneStopLeavesTheFocus)
{
    IDlgCtl* dlg = MakeDlgCtl2(&owner, 8, 300, 200, u"Tabs", false, nullptr, false);
    ASSERT_NE(dlg, nullptr);
    auto* only = new TabStop(dlg, 1);
    dlg->DlgInit();
    // The focus is placed on the only stop first, so the request starts from a focused control.
    pgp[hWinMgr]->Msg(MSG_WinMgrSetFocus, only);
    only->Msg(MSG_CtlReqDlgTab, nullptr);
    Deliver();
    EXPECT_EQ(pgp[hFocusCtl], only);
    EXPECT_EQ(only->changed, 0);
    dlg->DlgEnd(0);
}

// For a null layout, a bare END, a DIALOG2 with no END, an unknown keyword, or a control with no
// dialog above it, both builders return null and the owner hears nothing, not even MSG_DlgInit.
TEST_F(Dialogs, LayoutsWithoutADialogMakeNothingAndTellNobody)
{
    const char16_t* const layouts[] = {
        nullptr,
        u"END\n",
        u"DIALOG2 1,200,100,\"A\",NONE\n",       // no END
        u"NOSUCH 1,2,3\nEND\n",
        u"LABEL2 1,PARENT,0,0,10,10,0,\"x\",NONE\nEND\n",   // no parent for it
    };
    for (const char16_t* layout : layouts) {
        DialogOwner o;
        EXPECT_EQ(MakeDlgCtl2(&o, layout, nullptr, false), nullptr);
        EXPECT_EQ(MakeDlgCtl(&o, layout, nullptr), nullptr);
        EXPECT_TRUE(o.ids.empty());
    }
}

TEST_F(Dialogs, DraggingTheCaptionMovesTheWindow)
{
    const tagPOINT at{100, 100};
    IDlgCtl* dlg = MakeDlgCtl2(&owner, 9, 300, 200, u"Drag me", false, &at, false);
    ASSERT_NE(dlg, nullptr);
    dlg->DlgInit();
    const RECT r = *dlg->CtlGetRect();
    // Forty pixels right of and ten below the dialog's top-left corner.
    const int32_t x = r.left + 40, y = r.top + 10;
    struct Step {
        int32_t code;
        int32_t sx, sy;
    };
    // The press at screen 500,500 and the drag to 530,520 move the window by 30,20, from 100,100
    // to 130,120; the release must free the capture without ending the dialog.
    for (const Step& s : {Step{MC_LDOWN, 500, 500}, Step{MC_LDRAG, 530, 520}, Step{MC_LUP, 530, 520}}) {
        MOUSEPKT p{s.code, x, y, 0, dlg, dlg->CtlWindow(), 0, s.sx, s.sy};
        dlg->Msg(MSG_CtlMouse, &p);
    }
    tagPOINT now{0, 0};
    dlg->DlgGetPos(&now);
    EXPECT_EQ(now.x, 130);
    EXPECT_EQ(now.y, 120);
    EXPECT_EQ(owner.Count(MSG_DlgEnd), 0u);
    EXPECT_EQ(AsView<IWinMgr>(pgp[hWinMgr])->WinMgrGetCapture(), nullptr);
    dlg->DlgEnd(0);
}

// Esc while a dialog is in front and none of its controls has the focus
// ends that dialog, once, and does not reach the command line behind it
// (which would only abort the running command). A focused control of the
// dialog, or a document window in front, keeps the key's usual road.
TEST_F(Dialogs, EscEndsTheFrontDialogWhenNoneOfItsControlsHasTheFocus)
{
    const char16_t* const plain = u"DIALOG 1,200,100,\"A\",NONMODAL\nEND\n";
    struct Case {
        const char* name;
        const char16_t* layout;
        bool focusInDialog;
        bool documentInFront;
        bool ends;
    };
    const Case cases[] = {
        {"styled, nothing focused", kLayout2, false, false, true},
        {"plain, nothing focused", plain, false, false, true},
        {"a control of the dialog focused", kLayout2, true, false, false},
        {"a document window in front", kLayout2, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder cmds;
        // A Recorder is placed in the command manager slot so that keys reaching the command line
        // can be counted.
        pgp[hCmdMgr] = &cmds;
        DialogOwner o;
        IDlgCtl* dlg = MakeDlgCtl2(&o, c.layout, nullptr, false);
        ASSERT_NE(dlg, nullptr);
        // Either the check box gets the focus or the focus is cleared.
        pgp[hWinMgr]->Msg(MSG_WinMgrSetFocus, c.focusInDialog ? dlg->DbFindChildId(3) : nullptr);
        IWindow* doc = c.documentInFront ? MakeWindow(WT_DOCUMENT, nullptr, 120, 120, 300, 200, true, false) : nullptr;
        pgp[hWinMgr]->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
        Deliver();
        EXPECT_EQ(o.Count(MSG_DlgEnd), c.ends ? 1u : 0u);
        EXPECT_EQ(o.results, c.ends ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
        // Esc reaches the command manager exactly when the dialog does not end.
        EXPECT_EQ(cmds.Count(MSG_CtlKey), c.ends ? 0u : 1u);
        // A dialog left open is ended by a posted request after the focus is cleared, so the next
        // case starts with no dialog in front.
        if (!c.ends) {
            pgp[hWinMgr]->Msg(MSG_WinMgrSetFocus, nullptr);
            dlg->Msg(MSG_CtlReqDlgEnd, nullptr);
            Deliver();
        }
        if (doc)
            doc->WinClose();
        // cmds goes out of scope at the end of this pass, so its slot is cleared to leave no
        // pointer to it.
        pgp[hCmdMgr] = nullptr;
    }
}
