// The alert, ask, verify and status boxes on the headless display: what
// each reports, once, through which road, and what it leaves behind.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/dialogs/StdBoxes.h"

namespace {

// An asker that keeps every ask result and posted answer.
class Asker : public IMObject {
public:
    // One ask result as it arrived; answer holds u"" for both a null and an empty answer, so
    // hasAnswer is what tells them apart.
    struct Result {
        uint32_t code;
        bool hasAnswer;
        std::u16string answer;
        void* data;
    };
    // The message id handed to MakeDlgVerify; Msg files every message with this id as a verify
    // answer.
    static constexpr uint32_t kVerifyAnswer = 0x7777;

    // Sorts three kinds of message into three records and ignores every other id, always returning
    // nullptr.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgAskResult) {
            auto* r = static_cast<MSGS_DlgAskResult*>(parm);
            // The answer text is copied into the record, so the record does not rest on the
            // pointer after the call returns.
            results.push_back(Result{r->code, r->answer != nullptr, r->answer ? r->answer : u"", r->data});
        } else if (id == kVerifyAnswer) {
            answers.push_back(MsgU32(parm));
        } else if (id == MSG_DlgStatusClosed) {
            ++closed;
        }
        return nullptr;
    }
    std::vector<Result> results;
    std::vector<uint32_t> answers;
    int closed = 0;
};

// Stands in for the multi-line text control of the status layout: a plain
// control that owns the text the status box fills.
class TextDouble : public CControl {
public:
    // Keeps the location it was made at and a string of its own, which the destructor releases.
    TextDouble(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id)
    {
        m_loc = loc;
        m_text = MakeStr();
    }
    ~TextDouble() override { m_text->Release(); }
    // Hands out its own string for MSG_MLTextGetText, so the status box and the test read and fill
    // the same object; everything else goes to CControl.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MLTextGetText)
            return m_text;
        return CControl::Msg(id, parm);
    }

private:
    IStr* m_text;
};

// The maker registered for the MLTEXT keyword: reads an id and then a location from the template
// text. The cursor is moved on only when both parse, and without a parent at *parentTop nothing is
// made and nullptr comes back.
IMObject* MakeTextDouble(const char16_t** cursor, IMObject** parentTop)
{
    const char16_t* c = *cursor;
    int32_t id = 0;
    CTRLLOC loc{};
    if (!parentTop || !*parentTop || !TplInt(&c, &id) || !TplLoc(&c, &loc))
        return nullptr;
    *cursor = c;
    return new TextDouble(*parentTop, uint32_t(id), loc);
}

// A control of the dialog by object id.
IMObject* Child(IDialog* owner, uint32_t id)
{
    // Asks the dialog's control for the child with this id; a dialog without a control gives
    // nullptr.
    IMObject* dlg = owner->DlgGetCtl();
    return dlg ? static_cast<IMObject*>(dlg->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

void Click(IMObject* control)
{
    // A full press: a left-button down and then an up, sent straight to the control with the same
    // packet fields.
    for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
        MOUSEPKT p{code, 0, 0, 0, control, nullptr, 0, 0, 0};
        control->Msg(MSG_CtlMouse, &p);
    }
}

} // namespace

class StdBoxes : public WinFixture {
protected:
    // Runs what the queue holds; results the boxes post reach the asker only after this.
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    // Reads a standard resource block, where the boxes leave their title and text.
    const char16_t* Block(uint32_t id) { return GPObj<IRscMgr>(hRscMgr)->RscText(id); }

    // Shared by every test; data is only an address passed to the ask box and checked to come back
    // unchanged in each result.
    Asker asker;
    int data = 0;
};

TEST_F(StdBoxes, AnAlertWithoutTitleOrImageShowsItsTextAndEscEndsIt)
{
    IDialog* alert = MakeDlgAlert(nullptr, u"Disk full", nullptr);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(pgp[hCurAlert], alert);
    // With no title given, the first block holds the default title.
    EXPECT_EQ(std::u16string(Block(kRscStdBlock1)), u"Alert:");
    EXPECT_EQ(std::u16string(Block(kRscStdBlock2)), u"Disk full");
    IMObject* label = Child(alert, 510);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(label->Msg(MSG_LabelGetText, nullptr))), u"Disk full");
    // Child 510 is the label that shows the text; the layout chosen without a picture has no child
    // 500.
    EXPECT_EQ(Child(alert, 500), nullptr);   // the layout without a picture

    // Esc goes to the newest modal object, which asks its dialog to end.
    EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ESC));
    // The end request is queued, so the alert slot clears only once the queue runs.
    Deliver();
    EXPECT_EQ(pgp[hCurAlert], nullptr);
}

TEST_F(StdBoxes, AlertTitleAndTextAreCutToTheirBlocks)
{
    // Both are longer than their blocks: the title is expected cut to 255 characters and the text
    // to 511.
    const std::u16string title(300, u't'), text(2000, u'x');
    IDialog* alert = MakeDlgAlert(title.c_str(), text.c_str(), nullptr);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(std::u16string(Block(kRscStdBlock1)), title.substr(0, 255));
    EXPECT_EQ(std::u16string(Block(kRscStdBlock2)), text.substr(0, 511));
    // MSG_DlgEnd ends the box directly; the slot is empty without a Deliver.
    alert->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    EXPECT_EQ(pgp[hCurAlert], nullptr);
}

TEST_F(StdBoxes, TheAlertSlotHoldsTheNewestAlertUntilItCloses)
{
    ObjRef<IImage> picture(MakeImage(8, 8));
    IDialog* first = MakeDlgAlert(u"One", u"first", picture.Get());
    IDialog* second = MakeDlgAlert(u"Two", u"second", nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(Child(first, 500), nullptr);   // the layout with a picture
    // The second alert took the slot. Ending the first leaves it there, so the slot is given up
    // only by the alert it holds.
    EXPECT_EQ(pgp[hCurAlert], second);
    first->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    EXPECT_EQ(pgp[hCurAlert], second);
    Click(Child(second, 598));   // Ok ends the box at once
    EXPECT_EQ(pgp[hCurAlert], nullptr);
}

TEST_F(StdBoxes, AButtonOnlyAskReportsTheButtonWithoutText)
{
    const struct Case {
        const char* name;
        // The closed case asks the dialog to end with MSG_CtlReqDlgEnd instead of clicking.
        uint32_t button;   // 0: the dialog is closed otherwise
        uint32_t code;
    } cases[] = {
        {"Yes", 130, DLGASK_BUTTON130},
        {"No", 120, DLGASK_BUTTON120},
        {"closed", 0, DLGASK_CLOSED},
    };
    for (const Case& c : cases) {
        // Cleared so each case must produce exactly one result of its own.
        asker.results.clear();
        IDialog* ask = MakeDlgAsk(&asker, &data, u"Ask", u"Go on?");
        ASSERT_NE(ask, nullptr) << c.name;
        // The answer field exists even though DLGASKITEM_EDIT was never set up for this box.
        IMObject* edit = Child(ask, 110);
        ASSERT_NE(edit, nullptr);
        if (c.button)
            Click(Child(ask, c.button));
        else
            ask->DlgGetCtl()->Msg(MSG_CtlReqDlgEnd, nullptr);
        // Results are posted, so they are counted only after the queue runs.
        Deliver();
        ASSERT_EQ(asker.results.size(), 1u) << c.name;
        EXPECT_EQ(asker.results[0].code, c.code) << c.name;
        // A button-only box reports a null answer, not an empty one.
        EXPECT_FALSE(asker.results[0].hasAnswer) << c.name;
        EXPECT_EQ(asker.results[0].data, &data) << c.name;
    }
}

TEST_F(StdBoxes, EnterInTheAnswerFieldReportsOnceEvenWhenEmpty)
{
    // The empty pass shows that Enter still reports once, with a present but empty answer.
    for (const std::u16string typed : {u"42", u""}) {
        asker.results.clear();
        IDialog* ask = MakeDlgAsk(&asker, &data, u"Ask", u"How many?");
        ASSERT_NE(ask, nullptr);
        // Sets up the answer field with empty starting text, so the typed keys are the whole
        // answer.
        ask->DlgAskSetup(DLGASKITEM_EDIT, u"");
        auto* edit = AsView<IEditCtl>(Child(ask, 110));
        ASSERT_NE(edit, nullptr);
        for (char16_t ch : typed)
            edit->CtlKey(ch);
        edit->CtlKey(KEY_ENTER);
        Deliver();
        ASSERT_EQ(asker.results.size(), 1u);
        EXPECT_EQ(asker.results[0].code, DLGASK_ENTER);
        EXPECT_TRUE(asker.results[0].hasAnswer);
        EXPECT_EQ(asker.results[0].answer, typed);
    }
}

TEST_F(StdBoxes, TheAskBoxPutsThePromptBackOnlyWhenItWasOn)
{
    for (bool wasOn : {true, false}) {
        // A recorder stands in for the command manager and answers the prompt query with wasOn.
        Recorder* cmds = Install(hCmdMgr, new Recorder(MSG_CmdMgrIsPromptOn, MsgParmBool(wasOn)));
        IDialog* ask = MakeDlgAsk(&asker, &data, u"Ask", u"?");
        ASSERT_NE(ask, nullptr);
        // Opening the box switches the prompt off once, whether it was on or not.
        EXPECT_EQ(cmds->Count(MSG_CmdMgrPromptOff), 1u);
        ask->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        EXPECT_EQ(cmds->Count(MSG_CmdMgrPromptOn), wasOn ? 1u : 0u);
        // Emptying the slot and dropping the fixture's last double leaves the next pass to install
        // a recorder of its own.
        pgp[hCmdMgr] = nullptr;
        m_doubles.pop_back();
        cmds->Release();
    }
}

TEST_F(StdBoxes, VerifyPostsOneForYesAndZeroOtherwise)
{
    const struct Case {
        uint32_t button;   // 0: closed
        uint32_t answer;
    } cases[] = {{520, 1}, {521, 0}, {0, 0}};
    for (const Case& c : cases) {
        asker.answers.clear();
        IDialog* verify = MakeDlgVerify(u"Verify", u"Erase all?", &asker, Asker::kVerifyAnswer);
        ASSERT_NE(verify, nullptr);
        // The verify layout has a child 500 as well.
        EXPECT_NE(Child(verify, 500), nullptr);
        if (c.button)
            Click(Child(verify, c.button));
        else
            verify->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        EXPECT_TRUE(asker.answers.empty());   // posted, not sent
        Deliver();
        // Exactly one answer per case: 1 only for the button 520, 0 for the other button and for a
        // close.
        EXPECT_EQ(asker.answers, (std::vector<uint32_t>{c.answer})) << c.button;
    }
}

TEST_F(StdBoxes, TheStatusBoxShowsTheLastSixteenLinesAndTellsItsClose)
{
    // Registered before the status box is made, so its layout's multi-line text is a TextDouble
    // whose text the test can read.
    GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_MLTEXT, u"MLTEXT", MakeTextDouble);
    IDialog* status = MakeDlgStatus(&asker, nullptr);
    ASSERT_NE(status, nullptr);
    IMObject* text = Child(status, 500);
    ASSERT_NE(text, nullptr);
    std::u16string want;
    // Seventeen lines, "line b" to "line r"; want leaves out the first, so the box is expected to
    // keep only the newest sixteen, each with its newline.
    for (int i = 1; i <= 17; ++i) {
        const std::u16string line = u"line " + std::u16string(1, char16_t(u'a' + i)) + u"\n";
        ObjRef<IStr> s(MakeStr(line.c_str()));
        status->DlgAddStatusLine(s.Get());
        if (i >= 2)
            want += line;
    }
    // Read back through the same message the box uses to find the text.
    auto* shown = static_cast<IStr*>(text->Msg(MSG_MLTextGetText, nullptr));
    EXPECT_EQ(std::u16string(shown->StrText()), want);
    EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ESC));
    Deliver();
    // The close is posted to the asker as MSG_DlgStatusClosed and counted once after Deliver.
    EXPECT_EQ(asker.closed, 1);
}

TEST_F(StdBoxes, AMissingLayoutMakesNoBox)
{
    // A multi-line text keyword that makes nothing leaves the status layout
    // without its dialog.
    GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_MLTEXT, u"MLTEXT",
                                                 [](const char16_t**, IMObject**) -> IMObject* { return nullptr; });
    // The layout fails, so nullptr comes back and no close is reported for a box that never
    // existed.
    EXPECT_EQ(MakeDlgStatus(&asker, u"Status"), nullptr);
    EXPECT_EQ(asker.closed, 0);
    // Nothing was left on the modal stack to take Esc.
    EXPECT_FALSE(KvWinMgr()->WinMgrKey(KEY_ESC));
}

// An ask box in a real window: the typed answer reaches the field the box
// showed and comes back with Enter. KV_DISPLAY_HOLD_MS keeps the box up and
// the loop running that long before Enter, for keys typed from outside.
TEST_F(StdBoxes, AnAskBoxOnTheDisplayTakesATypedAnswer)
{
    IDialog* ask = MakeDlgAsk(&asker, &data, u"Name the layer", u"Which layer should the copy go to?");
    ASSERT_NE(ask, nullptr);
    // The field starts as "Layer " and the button 130 is relabelled "Copy".
    ask->DlgAskSetup(DLGASKITEM_EDIT, u"Layer ");
    ask->DlgAskSetup(DLGASKITEM_BUTTON130, u"Copy");
    // Keys go through the window manager to the field the box shows, after its starting text.
    for (char16_t c : std::u16string(u"7"))
        EXPECT_TRUE(KvWinMgr()->WinMgrKey(c));
    // Polls the display in 10 ms waits and hands each host message to RunWinLib; a value atoi
    // reads as 0 or less gives no wait at all.
    if (const char* hold = std::getenv("KV_DISPLAY_HOLD_MS")) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
        while (std::chrono::steady_clock::now() < end) {
            hk::HostMsg m{};
            if (hk::DisplayWait(&m, 10) == 1)
                RunWinLib(&m);
        }
    }
    EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ENTER));
    Deliver();
    ASSERT_EQ(asker.results.size(), 1u);
    EXPECT_EQ(asker.results[0].code, DLGASK_ENTER);
    // Only the first seven characters are compared, so keys typed from outside during the hold may
    // follow "Layer 7".
    EXPECT_EQ(asker.results[0].answer.substr(0, 7), u"Layer 7");
}
