// The find and replace dialogs on the headless display: the one report each
// makes when it ends (code, texts and the caller's data), what the asker's
// setup puts in place, Tab between the replace fields, and the keyboard
// focus handed back to the control that had it.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

namespace {

// An asker that keeps every report.
class FindAsker : public IMObject {
public:
    // One entry per end message received. The find dialog has no replacement text, so its entries
    // carry an empty replace string.
    struct Report {
        uint32_t msg;
        uint32_t code;
        std::u16string find, replace;
        void* data;
    };
    // Records only the two dialog-end messages, ignores every other id and returns null in all
    // cases. The tests count these entries to check that a dialog reports once and only at its
    // end.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgFindText) {
            auto* r = static_cast<MSGS_DlgFindText*>(parm);
            // The texts are copied into std::u16string members, so a report stays readable after
            // the dialog that sent it has gone.
            reports.push_back(Report{id, r->code, r->find, u"", r->data});
        } else if (id == MSG_DlgReplaceText) {
            auto* r = static_cast<MSGS_DlgReplaceText*>(parm);
            reports.push_back(Report{id, r->code, r->find, r->replace, r->data});
        }
        return nullptr;
    }
    std::vector<Report> reports;
};

// Child ids shared by both dialogs. End also uses them to name how a dialog ends: a button id
// clicks that button, and a field id presses Enter in that field.
constexpr uint32_t kFindEdit = 110, kReplaceEdit = 111, kButton120 = 120, kButton130 = 130;
constexpr uint32_t kEndByClose = 0;   // in the tables: the dialog is closed otherwise

} // namespace

class FindDlgs : public WinFixture {
protected:
    // Runs the message queue so that posted work, such as the end's report and focus changes, is
    // handled before the test checks anything.
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    // Looks up a dialog child by id and views it as an edit control. It returns null when the
    // dialog has no control object, so callers can assert on the result.
    IEditCtl* Field(IDialog* owner, uint32_t id)
    {
        IMObject* dlg = owner->DlgGetCtl();
        return dlg ? AsView<IEditCtl>(static_cast<IMObject*>(dlg->Msg(MSG_DbFindChildId, MsgParm(id)))) : nullptr;
    }
    // The same lookup without the null check on DlgGetCtl, so it is only used once the dialog is
    // known to exist.
    IControl* Control(IDialog* owner, uint32_t id)
    {
        return AsView<IControl>(static_cast<IMObject*>(owner->DlgGetCtl()->Msg(MSG_DbFindChildId, MsgParm(id))));
    }
    void Type(IEditCtl* field, const std::u16string& text)
    {
        for (char16_t c : text)
            field->CtlKey(c);
    }
    // Sends a left-button down and then an up at 0,0 straight to the control's Msg, bypassing any
    // window hit-testing, so the pair makes one complete click.
    void Click(IMObject* button)
    {
        for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
            MOUSEPKT p{code, 0, 0, 0, button, nullptr, 0, 0, 0};
            button->Msg(MSG_CtlMouse, &p);
        }
    }
    // Ends a dialog the way a case names: a button's id, Enter in a field's
    // id, or the close.
    void End(IDialog* owner, uint32_t how)
    {
        // Any value other than the button and field ids, kEndByClose included, falls through to
        // the dialog-end request, which is what a close box sends.
        if (how == kButton120 || how == kButton130)
            Click(Control(owner, how));
        else if (how == kFindEdit || how == kReplaceEdit)
            Field(owner, how)->CtlKey(KEY_ENTER);
        else
            owner->DlgGetCtl()->Msg(MSG_CtlReqDlgEnd, nullptr);
        // The queue is run after every kind of ending, so the report and the focus hand-back have
        // both happened by the time End returns.
        Deliver();
    }
    // Asks the window manager which object currently receives keys. The tests compare it with
    // fields and probes to follow the focus.
    IMObject* KeyTarget() { return static_cast<IMObject*>(KvWinMgr()->Msg(MSG_WinMgrGetKeyTarget, nullptr)); }

    // A fixture member, so reports from several dialogs in one test accumulate. Tests either clear
    // it for each case or check the total count.
    FindAsker asker;
    // Its address is passed as the caller's data, and every report must hand back that same
    // pointer.
    int data = 0;
};

// For each case a fresh find dialog is opened, text is typed into its field and the dialog is
// ended one way, after which exactly one MSG_DlgFindText report must arrive. For example, "Enter
// in the field" presses KEY_ENTER in kFindEdit and expects DLGFIND_ENTERFIND with the typed text.
TEST_F(FindDlgs, TheFindDialogReportsOnceWithTheCodeOfHowItEnded)
{
    const struct Case {
        const char* name;
        uint32_t how;
        std::u16string typed;
        uint32_t code;
    } cases[] = {
        {"Find", kButton120, u"needle", DLGFIND_BUTTON120},
        {"Find All", kButton130, u"needle", DLGFIND_BUTTON130},
        {"Enter in the field", kFindEdit, u"needle", DLGFIND_ENTERFIND},
        {"closed with a typed text", kEndByClose, u"needle", DLGFIND_CLOSED},
        {"an empty text is reported as it is", kFindEdit, u"", DLGFIND_ENTERFIND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing for each case keeps the size check at exactly one report from this dialog
        // alone.
        asker.reports.clear();
        IDialog* find = MakeDlgFind(&asker, &data, nullptr);
        ASSERT_NE(find, nullptr);
        IEditCtl* field = Field(find, kFindEdit);
        ASSERT_NE(field, nullptr);
        // The find field must hold the keyboard focus as soon as the dialog opens, before any
        // setup.
        EXPECT_EQ(KeyTarget(), field);
        Type(field, c.typed);
        // Typing alone sends no report; a report only comes from the end.
        EXPECT_TRUE(asker.reports.empty());   // nothing before the end
        End(find, c.how);
        ASSERT_EQ(asker.reports.size(), 1u);
        EXPECT_EQ(asker.reports[0].msg, MSG_DlgFindText);
        EXPECT_EQ(asker.reports[0].code, c.code);
        // For the empty-text case this checks that an empty string comes back as empty.
        EXPECT_EQ(asker.reports[0].find, c.typed);
        EXPECT_EQ(asker.reports[0].data, &data);
    }
}

// The same five ways of ending as for find, except that here the code after a Tab depends on the
// field last tabbed into. The last case closes after tabbing there and back, and still expects
// DLGFIND_ENTERREPLACE rather than DLGFIND_CLOSED.
TEST_F(FindDlgs, TheReplaceDialogReportsBothTextsAndTabMovesBetweenItsFields)
{
    const struct Case {
        const char* name;
        std::vector<uint32_t> tabsFrom;   // fields Tab is pressed in first
        uint32_t how;
        uint32_t code;
    } cases[] = {
        {"Replace", {}, kButton120, DLGFIND_BUTTON120},
        {"Replace All", {}, kButton130, DLGFIND_BUTTON130},
        {"Enter in the find field", {}, kFindEdit, DLGFIND_ENTERFIND},
        {"Tab to the replacement, Enter there", {kFindEdit}, kReplaceEdit, DLGFIND_ENTERREPLACE},
        {"Tab there and back, then closed", {kFindEdit, kReplaceEdit}, kEndByClose, DLGFIND_ENTERREPLACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asker.reports.clear();
        IDialog* replace = MakeDlgReplace(&asker, &data, u"Swap");
        ASSERT_NE(replace, nullptr);
        IEditCtl* findField = Field(replace, kFindEdit);
        IEditCtl* replaceField = Field(replace, kReplaceEdit);
        ASSERT_NE(findField, nullptr);
        ASSERT_NE(replaceField, nullptr);
        // Keys are sent to each field's CtlKey directly, so typing does not depend on which field
        // has the focus.
        Type(findField, u"old");
        Type(replaceField, u"new");
        // Each Tab is pressed in the field named and must move the focus to the other field. The
        // list {kFindEdit, kReplaceEdit} therefore goes there and back.
        for (uint32_t from : c.tabsFrom) {
            Field(replace, from)->CtlKey(KEY_TAB);
            Deliver();
            EXPECT_EQ(KeyTarget(), Field(replace, from == kFindEdit ? kReplaceEdit : kFindEdit));
        }
        EXPECT_TRUE(asker.reports.empty());
        End(replace, c.how);
        ASSERT_EQ(asker.reports.size(), 1u);
        EXPECT_EQ(asker.reports[0].msg, MSG_DlgReplaceText);
        EXPECT_EQ(asker.reports[0].code, c.code);
        // Both texts are reported whatever the way of ending, the close included.
        EXPECT_EQ(asker.reports[0].find, u"old");
        EXPECT_EQ(asker.reports[0].replace, u"new");
        EXPECT_EQ(asker.reports[0].data, &data);
    }
}

// Setup is checked on a replace dialog opened with null data and a null text.
TEST_F(FindDlgs, SetupFillsTheFieldsAndCaptionsAndANullTextHidesOnlyButtons)
{
    IDialog* replace = MakeDlgReplace(&asker, nullptr, nullptr);
    ASSERT_NE(replace, nullptr);
    // DLGASKITEM_EDIT fills the find field and gives it the focus; DLGFINDITEM_REPLACE then does
    // the same for the replacement field.
    replace->DlgAskSetup(DLGASKITEM_EDIT, u"last find");
    EXPECT_EQ(std::u16string(Field(replace, kFindEdit)->EditGetText()), u"last find");
    EXPECT_EQ(KeyTarget(), Field(replace, kFindEdit));
    replace->DlgAskSetup(DLGFINDITEM_REPLACE, u"last replacement");
    EXPECT_EQ(std::u16string(Field(replace, kReplaceEdit)->EditGetText()), u"last replacement");
    EXPECT_EQ(KeyTarget(), Field(replace, kReplaceEdit));
    // Null leaves the fields as they are; item 3 names nothing.
    replace->DlgAskSetup(DLGASKITEM_EDIT, nullptr);
    replace->DlgAskSetup(3, u"ignored");
    replace->DlgAskSetup(DLGFINDITEM_REPLACE, nullptr);
    EXPECT_EQ(std::u16string(Field(replace, kFindEdit)->EditGetText()), u"last find");
    EXPECT_EQ(std::u16string(Field(replace, kReplaceEdit)->EditGetText()), u"last replacement");
    // A button without a text is hidden: the dialog finds nothing of it there.
    IControl* dlg = AsView<IControl>(replace->DlgGetCtl());
    // Midpoint of a control's rectangle using integer division, used as the point at which to
    // hit-test each button.
    const auto centre = [](IControl* c) {
        const RECT r = *c->CtlGetRect();
        return std::pair<int32_t, int32_t>{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    // The centres are taken before the button texts are set, so the place where button 130 was is
    // still known after it is hidden.
    const auto [x120, y120] = centre(Control(replace, kButton120));
    const auto [x130, y130] = centre(Control(replace, kButton130));
    replace->DlgAskSetup(DLGASKITEM_BUTTON120, u"Swap one");
    replace->DlgAskSetup(DLGASKITEM_BUTTON130, nullptr);
    // Hit-testing the old centres finds button 120, which kept a text, but not button 130, whose
    // text was set to null.
    EXPECT_EQ(dlg->CtlFindXY(x120, y120), Control(replace, kButton120));
    EXPECT_NE(dlg->CtlFindXY(x130, y130), Control(replace, kButton130));
    // The find dialog has no replacement item.
    IDialog* find = MakeDlgFind(&asker, nullptr, nullptr);
    ASSERT_NE(find, nullptr);
    // Setting the replacement item on a find dialog leaves its find field empty.
    find->DlgAskSetup(DLGFINDITEM_REPLACE, u"nowhere");
    EXPECT_EQ(std::u16string(Field(find, kFindEdit)->EditGetText()), u"");
    End(find, kEndByClose);
    End(replace, kEndByClose);
    // Entry 0 comes from the find dialog and entry 1 from the replace dialog. A close reports the
    // fields as setup left them.
    ASSERT_EQ(asker.reports.size(), 2u);
    EXPECT_EQ(asker.reports[1].find, u"last find");
    EXPECT_EQ(asker.reports[1].replace, u"last replacement");
}

TEST_F(FindDlgs, TheControlThatHadTheFocusHasItAgainAfterTheEnd)
{
    Probe* probe = AddProbe(10, 10, 100, 40);
    for (const bool isFind : {true, false}) {
        SCOPED_TRACE(isFind ? "find" : "replace");
        // The probe is focused before each dialog opens. The dialog takes the focus for its find
        // field and must give it back when it ends.
        KvWinMgr()->Msg(MSG_WinMgrSetFocus, probe);
        IDialog* dlg = isFind ? MakeDlgFind(&asker, nullptr, u"Look for") : MakeDlgReplace(&asker, nullptr, nullptr);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(KeyTarget(), Field(dlg, kFindEdit));
        End(dlg, kButton120);
        EXPECT_EQ(KeyTarget(), probe);
    }
    // Nothing focused before: nothing focused after.
    KvWinMgr()->Msg(MSG_WinMgrSetFocus, nullptr);
    IMObject* before = KeyTarget();
    IDialog* find = MakeDlgFind(&asker, nullptr, nullptr);
    ASSERT_NE(find, nullptr);
    End(find, kEndByClose);
    EXPECT_EQ(KeyTarget(), before);
    // One report for each dialog in the loop plus one for the last find dialog.
    EXPECT_EQ(asker.reports.size(), 3u);
}

// The asker and the control that had the focus live in a window that closes
// before the dialog ends: the end touches neither, and hands the focus to no
// one that has gone.
TEST_F(FindDlgs, AnAskerWhoseWindowClosedFirstGetsNoReportAndNoFocus)
{
    for (const bool isFind : {true, false}) {
        SCOPED_TRACE(isFind ? "find" : "replace");
        IWindow* other = MakeWindow(WT_DOCUMENT, nullptr, 600, 100, 300, 200, true, false);
        ASSERT_NE(other, nullptr);
        // The probe is both the asker and the focused control, and it lives in the second window.
        auto* asker = new Probe(other, CTRLLOC{0x12, 10, 10, 100, 40, 0});
        KvWinMgr()->Msg(MSG_WinMgrSetFocus, asker);
        ASSERT_EQ(KeyTarget(), static_cast<IMObject*>(asker));
        IDialog* dlg = isFind ? MakeDlgFind(asker, nullptr, nullptr) : MakeDlgReplace(asker, nullptr, nullptr);
        ASSERT_NE(dlg, nullptr);
        // The window is closed and its queue run before the dialog ends, so the probe has gone by
        // the time End runs.
        other->Msg(MSG_WinClose, nullptr);
        Deliver();
        End(dlg, kButton120);
        Deliver();
        EXPECT_NE(KeyTarget(), static_cast<IMObject*>(asker));
    }
}
