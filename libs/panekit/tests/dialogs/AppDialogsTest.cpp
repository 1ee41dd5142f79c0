// The document properties, preferences, text edit and about dialogs on the
// headless display: what their controls show and bind, which dialogs exist
// once, and how they end when what they edit goes.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/subscribe/ISubscribe.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/ILabelCtl.h"
#include "panekit/controls/IMLTextCtl.h"
#include "panekit/controls/IPSheetCtl.h"
#include "panekit/dialogs/AppDialogs.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/print/IPrintMgr.h"
#include "panekit/session/ISessionMgr.h"

namespace {

// The version AppDouble reports; the about dialog's label 512 must show it after the "Version: "
// prefix.
constexpr char16_t kTestVersion[] = u"9.1 test";

// Installed as hApplication; it answers only the version query, so the about dialog's other texts
// cannot come from here.
class AppDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        return id == MSG_AppGetVersion ? const_cast<char16_t*>(kTestVersion) : nullptr;
    }
};

// A drawing object and its document as the text edit dialog meets them.
constexpr uint32_t kEntGetDoc = 2568;
// Message id the text edit dialog is handed to pass each changed text to its object; EntDouble
// records what arrives with it.
constexpr uint32_t kTakeText = 0x7001;

// Records every message id it gets. MSG_IndexGet returns indexed only when the asked id equals
// indexId, so a test decides whether a replaced object is found again; by default nothing is
// found.
class DocDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        if (id == MSG_DocGetName)
            return const_cast<char16_t*>(u"plan.kvdwg");
        if (id == MSG_IndexGet)
            return MsgU32(parm) == indexId ? indexed : nullptr;
        return nullptr;
    }
    std::vector<uint32_t> ids;
    uint32_t indexId = 0;
    IMObject* indexed = nullptr;
};

// Object double: it names its document through kEntGetDoc and its id through MSG_DbId, keeps each
// text it is handed, and counts how often it is told MSG_DlgEnd.
class EntDouble : public IMObject {
public:
    EntDouble(IMObject* doc, uint32_t id) : m_doc(doc), m_id(id) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == kEntGetDoc)
            return m_doc;
        if (id == MSG_DbId)
            return MsgParm(m_id);
        if (id == kTakeText)
            texts.push_back(static_cast<IStr*>(parm)->StrText());
        else if (id == MSG_DlgEnd)
            ++ended;
        return nullptr;
    }
    std::vector<std::u16string> texts;
    int ended = 0;

private:
    IMObject* m_doc;
    uint32_t m_id;
};

// What the print dialog hands the print manager and the asker.
class PrintRecorder : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        parms.push_back(parm);
        if (id == MSG_BtnNotify) {
            const auto* n = static_cast<const MSGS_BtnNotify*>(parm);
            buttons.push_back({n->id, n->down});
        }
        return nullptr;
    }
    size_t Count(uint32_t id) const { return size_t(std::count(ids.begin(), ids.end(), id)); }
    std::vector<uint32_t> ids;
    std::vector<void*> parms;
    std::vector<std::pair<uint32_t, uint8_t>> buttons;
};

// An asker or document its owner frees when it closes: what it heard, and
// whether it is gone, outlive it.
class ClosableDouble : public IMObject {
public:
    // Lives on the test's stack, so what the double heard and whether it was destroyed can still
    // be read after the last Release frees it.
    struct Log {
        std::vector<uint32_t> ids;
        std::vector<void*> parms;
        bool gone = false;
    };
    explicit ClosableDouble(Log* log) : m_log(log) {}
    // Marks the log when the object is destroyed, which shows when the dialog let go of it.
    ~ClosableDouble() override { m_log->gone = true; }
    void* Msg(uint32_t id, void* parm) override
    {
        m_log->ids.push_back(id);
        m_log->parms.push_back(parm);
        return id == MSG_DocGetName ? const_cast<char16_t*>(u"plan.kvdwg") : nullptr;
    }

private:
    Log* m_log;
};

} // namespace

class AppDialogs : public WinFixture {
protected:
    // Dialog ends and subscribed notices take effect only once the message queue is dispatched, so
    // tests call this before checking them.
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    static IMObject* Child(IMObject* dialog, uint32_t id)
    {
        // A null dialog gives a null child, so a failed lookup ends up in an assertion instead of
        // a crash.
        return dialog ? static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
    }
    static std::u16string LabelText(IMObject* label)
    {
        auto* text = label ? static_cast<const char16_t*>(label->Msg(MSG_LabelGetText, nullptr)) : nullptr;
        return text ? text : u"<none>";
    }
    static void Click(IMObject* button)
    {
        // A press followed by a release, both aimed at the button, as a full click.
        for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
            MOUSEPKT p{code, 0, 0, 0, button, nullptr, 0, 0, 0};
            button->Msg(MSG_CtlMouse, &p);
        }
    }
    // The session record the preferences and property sheet read and write, fetched from the
    // session manager.
    SESSIONDATA* Session() { return static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr)); }
    // Ends a dialog as its close would and lets the end arrive.
    void Close(IMObject* dialog)
    {
        // The request alone does not end the dialog; the end arrives through the queue, so Deliver
        // follows.
        dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
        Deliver();
    }
    void Publish(uint32_t notice, void* parm) { GPObj<ISubscribe>(hSubscribe)->SubNotice(notice, parm); }
};

TEST_F(AppDialogs, TheAboutDialogShowsTheVersionAndBuildDateAndOpensOnce)
{
    Install(hApplication, new AppDouble());
    IDialog* about = MakeDlgAbout();
    ASSERT_NE(about, nullptr);
    // A second request returns the open dialog instead of making another.
    EXPECT_EQ(MakeDlgAbout(), about);
    IMObject* dialog = about->DlgGetCtl();
    ASSERT_NE(dialog, nullptr);
    // The expected build date is whatever the XP manager reports, so the test does not depend on
    // when it was built.
    const std::u16string date = GPObj<IXPMgr>(hXPMgr)->XPBuildDate();
    const struct Field {
        uint32_t id;
        std::u16string text;
    } fields[] = {
        {510, u"Korvane: drafting in two and three dimensions."},
        {511, u"Made with care by the Korvane developers."},
        {512, std::u16string(u"Version: ") + kTestVersion},
        {513, date},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(LabelText(Child(dialog, f.id)), f.text);
    }
    EXPECT_NE(Child(dialog, 500), nullptr);

    // Clicking Ok (598) and delivering ends the dialog, so the next MakeDlgAbout gives a live one
    // that the test closes itself.
    Click(Child(dialog, 598));
    Deliver();
    IDialog* again = MakeDlgAbout();
    ASSERT_NE(again, nullptr);
    Close(again->DlgGetCtl());
}

TEST_F(AppDialogs, PreferencesButtonsWriteTheSessionRecordDirectly)
{
    SESSIONDATA* s = Session();
    s->rbType = 0;
    s->mbType = 0;
    s->mainMenu = 1;
    s->saveCompressed = 0;
    s->editRedraw = 0;
    s->objActions = 1;
    IDialog* prefs = MakeDlgOptions();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(MakeDlgOptions(), prefs);
    IMObject* dialog = prefs->DlgGetCtl();
    ASSERT_NE(dialog, nullptr);
    const struct Case {
        uint32_t id;
        int32_t* setting;
        int32_t before, after;
    } cases[] = {
        {712, &s->rbType, 0, 1},       {713, &s->rbType, 1, 2},        {711, &s->rbType, 2, 0},
        {722, &s->mbType, 0, 1},       {721, &s->mbType, 1, 0},        {730, &s->mainMenu, 1, 0},
        {731, &s->saveCompressed, 0, 1}, {732, &s->editRedraw, 0, 1}, {733, &s->objActions, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(*c.setting, c.before);
        IMObject* button = Child(dialog, c.id);
        ASSERT_NE(button, nullptr);
        Click(button);
        EXPECT_EQ(*c.setting, c.after);
    }
    // After the close, a new dialog must read the record again: 731 shows state 1 because
    // saveCompressed was set to 1 above.
    Close(dialog);
    // A new dialog shows the record as it is now.
    IDialog* next = MakeDlgOptions();
    ASSERT_NE(next, nullptr);
    IMObject* box = Child(next->DlgGetCtl(), 731);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Msg(MSG_BtnGetState, nullptr), MsgParm(1u));
    Close(next->DlgGetCtl());
}

TEST_F(AppDialogs, TheTextEditDialogHandsEveryChangeToItsObject)
{
    DocDouble doc;
    EntDouble ent(&doc, 42);
    ObjRef<IStr> text(MakeStr(u"abc"));
    IDlgCtl* dialog = MakeDlgTextEdit(text.Get(), &ent, kTakeText, u"Edit label");
    ASSERT_NE(dialog, nullptr);
    IMObject* edit = Child(dialog, 600);
    ASSERT_NE(edit, nullptr);
    // The edit control shows the caller's IStr itself, not a copy, and it is given keyboard focus.
    EXPECT_EQ(edit->Msg(MSG_MLTextGetText, nullptr), text.Get());
    EXPECT_EQ(KvWinMgr()->Msg(MSG_WinMgrGetKeyTarget, nullptr), edit);
    for (char16_t c : std::u16string(u"de"))
        edit->Msg(MSG_CtlKey, MsgParm(uint32_t(c)));
    ASSERT_FALSE(ent.texts.empty());
    // Each key hands the object the whole current text, so the last text received equals the
    // string after "de" is typed.
    EXPECT_EQ(ent.texts.back(), text->StrText());

    // A new object and text: the dialog stays, and shows and edits them.
    EntDouble other(&doc, 43);
    ObjRef<IStr> second(MakeStr(u"xyz"));
    MSGS_DlgTextEditInit retarget{&other, second.Get()};
    // Retargeting keeps the same dialog and edit control; edits then reach the new object only.
    dialog->Msg(MSG_DlgTextEditInit, &retarget);
    EXPECT_EQ(edit->Msg(MSG_MLTextGetText, nullptr), second.Get());
    edit->Msg(MSG_CtlKey, MsgParm(uint32_t(u'!')));
    ASSERT_FALSE(other.texts.empty());
    EXPECT_EQ(other.texts.back(), second->StrText());

    // A copy replacing the object is found by its id; the object then goes.
    EntDouble copy(&doc, 43);
    // On replacement the dialog looks up id 43 in the document and, finding copy, follows it, so
    // erasing copy ends the dialog and tells copy, not other.
    doc.indexId = 43;
    doc.indexed = &copy;
    MSGS_NtfEntReplaced replaced{&doc, 43};
    Publish(MSG_NtfEntReplaced, &replaced);
    Publish(MSG_NtfEntErased, &copy);
    Deliver();
    EXPECT_EQ(copy.ended, 1);
    EXPECT_EQ(other.ended, 0);
}

TEST_F(AppDialogs, TheTextEditDialogEndsWhenItsObjectOrDocumentGoes)
{
    // told: the object hears the end (a replaced object that is not found
    // again is gone, and is not told).
    const struct Case {
        const char* name;
        uint32_t notice;
        bool told;
    } cases[] = {
        {"the document closes", MSG_NtfDocClosed, true},
        {"the object is erased", MSG_NtfEntErased, true},
        {"the object is replaced and not found again", MSG_NtfEntReplaced, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stranger shares the id 7 but belongs to another document, so none of its notices end
        // the dialog or make it search that document.
        DocDouble doc, elsewhere;
        EntDouble ent(&doc, 7);
        ObjRef<IStr> text(MakeStr(u"t"));
        IDlgCtl* dialog = MakeDlgTextEdit(text.Get(), &ent, kTakeText);
        ASSERT_NE(dialog, nullptr);
        // Notices about other documents and objects change nothing.
        EntDouble stranger(&elsewhere, 7);
        MSGS_NtfEntReplaced otherReplaced{&elsewhere, 7};
        Publish(MSG_NtfDocClosed, &elsewhere);
        Publish(MSG_NtfEntErased, &stranger);
        Publish(MSG_NtfEntReplaced, &otherReplaced);
        Deliver();
        EXPECT_EQ(ent.ended, 0);
        EXPECT_EQ(std::count(elsewhere.ids.begin(), elsewhere.ids.end(), uint32_t(MSG_IndexGet)), 0);

        MSGS_NtfEntReplaced replaced{&doc, 7};
        switch (c.notice) {
        case MSG_NtfDocClosed: Publish(MSG_NtfDocClosed, &doc); break;
        case MSG_NtfEntErased: Publish(MSG_NtfEntErased, &ent); break;
        default: Publish(MSG_NtfEntReplaced, &replaced); break;
        }
        Deliver();
        EXPECT_EQ(ent.ended, c.told ? 1 : 0);
        if (c.notice == MSG_NtfEntReplaced) {
            // One lookup by id in the document finds nothing (indexId stays 0), so the dialog ends
            // without telling the object.
            EXPECT_EQ(std::count(doc.ids.begin(), doc.ids.end(), uint32_t(MSG_IndexGet)), 1);
        }
    }
}

TEST_F(AppDialogs, DocumentPropertiesOpenOnTheLastPageAndEndWithTheirDocument)
{
    DocDouble doc;
    // The sheet's list width comes from the session record when the sheet opens and goes back to
    // it when the dialog ends.
    Session()->psMenuWidth = 150;
    IDialog* props = MakeDlgDocProps(&doc, u"Layers");
    ASSERT_NE(props, nullptr);
    auto* sheet = static_cast<IMObject*>(props->Msg(MSG_DlgGetPSheet, nullptr));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet, Child(props->DlgGetCtl(), 4001));
    EXPECT_EQ(MsgI32(sheet->Msg(MSG_PSGetListWidth, nullptr)), 150);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(props->Msg(MSG_PSGetStartName, nullptr))), u"Layers");
    EXPECT_NE(std::find(doc.ids.begin(), doc.ids.end(), uint32_t(26375)), doc.ids.end());
    // The last page shown is remembered, and a later dialog opened with no start name begins on
    // it.
    props->Msg(MSG_PSPageShown, const_cast<char16_t*>(u"Text Styles"));
    sheet->Msg(MSG_PSSetListWidth, MsgResult(170));
    // The document goes: the dialog ends and keeps the sheet's list width.
    Publish(MSG_NtfDocClosed, &doc);
    Deliver();
    EXPECT_EQ(Session()->psMenuWidth, 170);

    IDialog* next = MakeDlgDocProps(&doc, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(next->Msg(MSG_PSGetStartName, nullptr))), u"Text Styles");
    Close(next->DlgGetCtl());
}

TEST_F(AppDialogs, ThePrintDialogServesOnePrinterAskerAndFollowsTheNewestDocument)
{
    // The test's print manager stands in for the one the window manager made.
    IMObject* realPrinting = pgp[hPrintMgr];
    PrintRecorder printing;
    pgp[hPrintMgr] = &printing;
    const struct Case {
        const char* name;
        uint32_t button;
        uint32_t askerHears;
    } cases[] = {
        {"Print", 898, MSG_PrintRun},
        {"Cancel", 899, MSG_PrintCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintRecorder asker, otherAsker;
        DocDouble first, second;
        printing.ids.clear();
        printing.parms.clear();
        printing.buttons.clear();
        IDialog* dlg = MakeDlgPrint2(&asker, &first);
        ASSERT_NE(dlg, nullptr);
        IMObject* dialog = dlg->DlgGetCtl();
        ASSERT_NE(dialog, nullptr);
        // The print manager gets the dialog to fill its printer controls.
        ASSERT_EQ(printing.Count(MSG_PrintMgrBindDialog), 1u);
        EXPECT_EQ(printing.parms.back(), dialog);
        // A second request retargets the open dialog; its asker stays. The
        // print manager's maker, which documents call, leads to the same one.
        EXPECT_EQ(MakeDlgPrint2(&otherAsker, &second), dlg);
        // Each request, first or retargeting, binds the dialog to the print manager again: counts
        // 1, 2, 3.
        EXPECT_EQ(printing.Count(MSG_PrintMgrBindDialog), 2u);
        EXPECT_EQ(MakeDlgPrint(&otherAsker, &second), dlg);
        EXPECT_EQ(printing.Count(MSG_PrintMgrBindDialog), 3u);
        EXPECT_NE(std::find(second.ids.begin(), second.ids.end(), uint32_t(MSG_DocGetName)), second.ids.end());

        // Another button is the print manager's, pressed and let go.
        Click(Child(dialog, 802));
        EXPECT_EQ(printing.buttons, (std::vector<std::pair<uint32_t, uint8_t>>{{802, 1}, {802, 0}}));
        printing.buttons.clear();

        Click(Child(dialog, c.button));
        Deliver();
        ASSERT_EQ(asker.ids, std::vector<uint32_t>{c.askerHears});
        // The first asker hears the outcome, and its parm is the newest document, second, because
        // the later requests only changed the document.
        EXPECT_EQ(asker.parms[0], &second);
        EXPECT_TRUE(otherAsker.ids.empty());
        // The dialog ended: the next request makes a new one.
        PrintRecorder thirdAsker;
        // A dialog made after the end reports to its own asker.
        IDialog* next = MakeDlgPrint2(&thirdAsker, &first);
        ASSERT_NE(next, nullptr);
        Click(Child(next->DlgGetCtl(), 899));
        Deliver();
        EXPECT_EQ(thirdAsker.ids, std::vector<uint32_t>{MSG_PrintCancel});
    }
    pgp[hPrintMgr] = realPrinting;
}

TEST_F(AppDialogs, ThePrintDialogOutlivesTheClosingOfItsAskerAndDocument)
{
    IMObject* realPrinting = pgp[hPrintMgr];
    PrintRecorder printing;
    pgp[hPrintMgr] = &printing;
    const struct Case {
        const char* name;
        uint32_t button;
        uint32_t askerHears;
        bool retarget;   // a second request gives the dialog a new document
    } cases[] = {
        {"Print", 898, MSG_PrintRun, false},
        {"Cancel", 899, MSG_PrintCancel, false},
        {"Print the newer document", 898, MSG_PrintRun, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosableDouble::Log askerLog, firstLog, secondLog, otherLog;
        // Both doubles are heap objects that their Release frees unless the dialog still holds
        // them.
        auto* asker = new ClosableDouble(&askerLog);
        auto* first = new ClosableDouble(&firstLog);
        IDialog* dlg = MakeDlgPrint2(asker, first);
        ASSERT_NE(dlg, nullptr);
        IMObject* doc = first;
        ClosableDouble::Log* docLog = &firstLog;
        if (c.retarget) {
            auto* other = new ClosableDouble(&otherLog);
            auto* second = new ClosableDouble(&secondLog);
            ASSERT_EQ(MakeDlgPrint2(other, second), dlg);
            // The asker of a retargeting request is not kept: Release frees it at once.
            other->Release();
            EXPECT_TRUE(otherLog.gone);
            doc = second;
            docLog = &secondLog;
            second->Release();
        }

        // Their owners close the asker and the documents while the dialog is up.
        asker->Release();
        first->Release();
        // The dialog keeps its asker and current document alive past their owners' Release until
        // it ends.
        EXPECT_FALSE(askerLog.gone);
        EXPECT_FALSE(docLog->gone);
        // A document the dialog no longer prints is not kept.
        EXPECT_EQ(firstLog.gone, c.retarget);

        Click(Child(dlg->DlgGetCtl(), c.button));
        Deliver();
        ASSERT_EQ(askerLog.ids, std::vector<uint32_t>{c.askerHears});
        EXPECT_EQ(askerLog.parms[0], doc);
        // The dialog ended and let both go.
        EXPECT_TRUE(askerLog.gone);
        EXPECT_TRUE(docLog->gone);
    }
    pgp[hPrintMgr] = realPrinting;
}
