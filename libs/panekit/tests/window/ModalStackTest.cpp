// Modal boxes opened one over another and closed in any order, each by its
// close box, its button or Esc: the window manager's modal stack keeps the
// boxes still open and only those, the newest on top, so that Esc always
// reaches the newest open box and, once all are gone, nothing at all.

#include <panekit.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "WinFixture.h"
#include "hostkit/Display.h"
#include "panekit/dialogs/StdBoxes.h"

namespace {

enum class Kind { Alert, Status };
enum class Way { CloseBox, Button, Esc };

// One box closed by one way; boxes count from the oldest.
struct Step {
    size_t box;
    Way way;
};

struct Case {
    const char* name;
    std::vector<Kind> boxes;
    // The boxes these steps leave open are closed with Esc afterwards,
    // newest first.
    std::vector<Step> steps;
};

// Hears that a box's dialog control went, which is the box closing.
class GoneNotice : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        gone |= id == MSG_CtlDelNotify;
        return nullptr;
    }
    bool gone = false;
};

// The Ok button of the alert layouts.
constexpr uint32_t kAlertOk = 598;
// The styled dialog's close box, from the right end and the top of its
// caption.
constexpr int32_t kCloseBoxFromRight = 16;
constexpr int32_t kCloseBoxFromTop = 12;

} // namespace

class ModalStack : public WinFixture {
protected:
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }

    // A box whose closing its notice hears; the notices outlive every box,
    // those a failed case leaves open included.
    IDialog* Open(Kind kind, GoneNotice** notice)
    {
        IDialog* box = kind == Kind::Alert ? MakeDlgAlert(u"Unknown command", u"CIRP", nullptr)
                                           : MakeDlgStatus(nullptr, u"Status");
        *notice = &m_notices.emplace_back();
        if (IDlgCtl* dlg = box ? box->DlgGetCtl() : nullptr)
            dlg->Msg(MSG_CtlSetDelNotify, *notice);
        return box;
    }

    static void Press(IMObject* control, IWindow* win, int32_t x, int32_t y, std::initializer_list<int32_t> codes)
    {
        for (int32_t code : codes) {
            MOUSEPKT p{code, x, y, 0, control, win, 0, x, y};
            control->Msg(MSG_CtlMouse, &p);
        }
    }

    void Close(IDialog* box, Way way)
    {
        IDlgCtl* dlg = box->DlgGetCtl();
        ASSERT_NE(dlg, nullptr);
        switch (way) {
        case Way::CloseBox: {
            IWindow* win = dlg->CtlWindow();
            win->WinLayout();
            const RECT r = *dlg->CtlGetRect();
            Press(dlg, win, r.right - kCloseBoxFromRight, r.top + kCloseBoxFromTop, {MC_LDOWN});
            break;
        }
        case Way::Button: {
            auto* ok = static_cast<IMObject*>(dlg->DbFindChildId(kAlertOk));
            ASSERT_NE(ok, nullptr);
            Press(ok, nullptr, 0, 0, {MC_LDOWN, MC_LUP});   // Ok ends the box at once
            break;
        }
        case Way::Esc: EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ESC)); break;
        }
        Deliver();
    }

    std::deque<GoneNotice> m_notices;
};

TEST_F(ModalStack, BoxesClosedInAnyOrderLeaveEscToTheNewestOpenBox)
{
    using enum Kind;
    using enum Way;
    const Case cases[] = {
        {"the lower of two closed by its close box", {Alert, Alert}, {{0, CloseBox}}},
        {"the lower of two closed by its button", {Alert, Alert}, {{0, Button}}},
        {"the upper of two closed by its close box", {Alert, Alert}, {{1, CloseBox}}},
        {"two closed by Esc alone", {Alert, Alert}, {}},
        {"a status box under an alert closed by its close box", {Status, Alert}, {{0, CloseBox}}},
        {"three closed oldest first", {Alert, Status, Alert}, {{0, Button}, {1, CloseBox}, {2, Esc}}},
        {"three closed oldest, newest, middle", {Alert, Status, Alert}, {{0, CloseBox}, {2, Button}}},
        {"three closed middle, oldest, newest", {Alert, Status, Alert}, {{1, CloseBox}, {0, Button}}},
        {"three closed middle, newest, oldest", {Alert, Status, Alert}, {{1, CloseBox}}},
        {"three closed newest, oldest, middle", {Alert, Status, Alert}, {{2, Button}, {0, CloseBox}}},
        {"three closed newest first", {Alert, Status, Alert}, {{2, CloseBox}, {1, Esc}, {0, Button}}},
        {"three with the middle an alert, middle first", {Status, Alert, Status}, {{1, Button}, {2, CloseBox}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GoneNotice*> notices(c.boxes.size());
        std::vector<IDialog*> boxes;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            boxes.push_back(Open(c.boxes[i], &notices[i]));
            ASSERT_NE(boxes.back(), nullptr);
        }
        std::vector<bool> open(c.boxes.size(), true);
        auto expectOpen = [&](const std::string& after) {
            for (size_t i = 0; i < open.size(); ++i)
                EXPECT_EQ(notices[i]->gone, !open[i]) << "box " << i << " after " << after;
        };
        for (const Step& s : c.steps) {
            ASSERT_TRUE(open[s.box]);
            Close(boxes[s.box], s.way);
            open[s.box] = false;
            expectOpen("closing box " + std::to_string(s.box));
        }
        // What is left on the stack goes newest first, one box per Esc.
        while (std::find(open.begin(), open.end(), true) != open.end()) {
            const size_t newest = size_t(std::find(open.rbegin(), open.rend(), true).base() - open.begin()) - 1;
            EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ESC));
            Deliver();
            open[newest] = false;
            expectOpen("Esc");
        }
        EXPECT_FALSE(KvWinMgr()->WinMgrKey(KEY_ESC)) << "nothing is left on the modal stack";
    }
}

namespace {

// A modal object that answers keys as it is told: taking them, leaving
// them while it stays, or leaving the stack on them and them with it.
class KeyedModal : public IMObject {
public:
    enum class Answer { Take, Leave, CloseAndLeave };
    explicit KeyedModal(Answer answer) : m_answer(answer) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_CtlKey)
            return nullptr;
        keys.push_back(MsgU32(parm));
        if (m_answer == Answer::CloseAndLeave)
            pgp[hWinMgr]->Msg(MSG_WinMgrRemoveModal, this);
        return MsgParmBool(m_answer == Answer::Take);
    }
    std::vector<uint32_t> keys;

private:
    Answer m_answer;
};

} // namespace

// Keys typed while a modal object is on top are that object's or nobody's:
// none of them waits on the command line for the next command.
TEST_F(ModalStack, KeysTypedWhileAModalObjectIsOnTopAreItsOrNobodys)
{
    using enum KeyedModal::Answer;
    auto* cmds = Install(hCmdMgr, new Recorder());
    const struct {
        const char* name;
        KeyedModal::Answer answer;
        bool taken;         // what the window manager answers
        bool reachesCmds;   // the command manager gets the key after the object
    } cases[] = {
        {"a box that takes the key", Take, true, false},
        {"a menu that leaves the key and stays open", Leave, false, false},
        {"a popup that closes on the key", CloseAndLeave, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cmds->ids.clear();
        KeyedModal modal(c.answer);
        pgp[hWinMgr]->Msg(MSG_WinMgrPushModal, &modal);
        EXPECT_EQ(KvWinMgr()->WinMgrKey('A'), c.taken);
        EXPECT_EQ(modal.keys, std::vector<uint32_t>{'A'});
        EXPECT_EQ(cmds->Count(MSG_CtlKey), c.reachesCmds ? 1u : 0u);
        pgp[hWinMgr]->Msg(MSG_WinMgrRemoveModal, &modal);
    }

    // An alert keeps what is typed into it; Enter ends it, and what is typed
    // then reaches the command line alone.
    cmds->ids.clear();
    GoneNotice* notice = nullptr;
    ASSERT_NE(Open(Kind::Alert, &notice), nullptr);
    for (uint32_t k : {uint32_t('A'), uint32_t('R'), uint32_t('C'), uint32_t('X')})
        EXPECT_TRUE(KvWinMgr()->WinMgrKey(k));
    Deliver();
    EXPECT_FALSE(notice->gone);
    EXPECT_EQ(cmds->Count(MSG_CtlKey), 0u);
    EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ENTER));
    Deliver();
    EXPECT_TRUE(notice->gone);
    KvWinMgr()->WinMgrKey('L');
    ASSERT_EQ(cmds->Count(MSG_CtlKey), 1u);
    EXPECT_EQ(MsgU32(cmds->parms.back()), uint32_t('L'));
}

// A window made while a box is modal comes up under the box, which waits on
// the user: an alert said while the program starts is not hidden by the
// window the program makes after it. Without a box a new window is on top.
TEST_F(ModalStack, AWindowMadeWhileABoxIsModalComesUpUnderIt)
{
    GoneNotice* notice = nullptr;
    IDialog* alert = Open(Kind::Alert, &notice);
    ASSERT_NE(alert, nullptr);
    IMObject* alertWindow = alert->DlgGetCtl()->CtlWindow();
    IWindow* doc = MakeWindow(WT_DOCUMENT, nullptr, 120, 120, 300, 200, true, false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pgp[hWinMgr]->Msg(MSG_WinMgrGetTopWindow, nullptr), alertWindow);
    EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ESC));
    Deliver();
    ASSERT_TRUE(notice->gone);

    IWindow* later = MakeWindow(WT_DOCUMENT, nullptr, 140, 140, 300, 200, true, false);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(pgp[hWinMgr]->Msg(MSG_WinMgrGetTopWindow, nullptr), later);
    later->WinClose();
    doc->WinClose();
}

// An alert said over a drawing window is a dialog of that window, which the
// host keeps it above (where no window manager does, the host itself); an
// alert said over another alert belongs to that one.
TEST_F(ModalStack, AnAlertBelongsToTheWindowItWasSaidOver)
{
    IWindow* doc = MakeWindow(WT_DOCUMENT, nullptr, 120, 120, 300, 200, true, false);
    ASSERT_NE(doc, nullptr);
    GoneNotice* first = nullptr;
    GoneNotice* second = nullptr;
    IDialog* alert = Open(Kind::Alert, &first);
    ASSERT_NE(alert, nullptr);
    IMObject* alertWindow = alert->DlgGetCtl()->CtlWindow();
    EXPECT_EQ(hk::HostWindowOwner(alertWindow->Msg(MSG_WinGetHwnd, nullptr)), doc->Msg(MSG_WinGetHwnd, nullptr));
    IDialog* over = Open(Kind::Alert, &second);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(hk::HostWindowOwner(over->DlgGetCtl()->CtlWindow()->Msg(MSG_WinGetHwnd, nullptr)),
              alertWindow->Msg(MSG_WinGetHwnd, nullptr));
    for (GoneNotice* n : {second, first}) {
        EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ESC));
        Deliver();
        EXPECT_TRUE(n->gone);
    }
    doc->WinClose();
}
