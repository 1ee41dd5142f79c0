// The file step of the switch commands, with the real command manager and
// the framework's file dialog on the headless display: an empty answer to
// the name request opens the dialog at the old document's name (with the
// command's own extension) and with the command's file types; the name the
// dialog answers is used as if typed; a command that ends first leaves its
// dialog answering nobody.

#include "../../../panekit/tests/window/WinFixture.h"

#include <drawkit.h>

#include <KvTestText.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/MsgRecorder.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/controls/TplFields.h"
#include "panekit/dialogs/FileDialogs.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSwitchEditId = 1210;
constexpr uint32_t kSwitchTypesId = 1220;
constexpr uint32_t kSwitchDoThisId = 1298;
constexpr uint32_t kSwitchCancelId = 1299;

// The type list of the newest dialog: it keeps the texts of its items and
// is the way to that dialog.
class SwitchTypesDouble : public CControl {
public:
    SwitchTypesDouble(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id) { m_loc = loc; }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TreeClear: texts.clear(); return nullptr;
        case MSG_TreeAddItem: texts.emplace_back(static_cast<MSGS_TreeItem*>(parm)->text); return nullptr;
        case MSG_TreeGetCurSel: return MsgResult(0);
        case MSG_TreeSetCurSel:
        case MSG_TreeGetItemData: return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    std::vector<std::u16string> texts;
};

SwitchTypesDouble*& NewestTypes()
{
    static SwitchTypesDouble* types = nullptr;
    return types;
}

IMObject* MakeSwitchTypesDouble(const char16_t** cursor, IMObject** parentTop)
{
    const char16_t* c = *cursor;
    int32_t id = 0, height = 0;
    CTRLLOC loc{};
    if (!parentTop || !*parentTop || !TplInt(&c, &id) || !TplLoc(&c, &loc) || !TplInt(&c, &height))
        return nullptr;
    *cursor = c;
    NewestTypes() = new SwitchTypesDouble(*parentTop, uint32_t(id), loc);
    return NewestTypes();
}

// The plug-in manager's slot filled: the program is not going down.
class SwitchXPPresent : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

class SwitchFileDialog : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_COMBOBOX, u"COMBOBOX", MakeSwitchTypesDouble);
        NewestTypes() = nullptr;
        m_dir = fs::temp_directory_path() / ("kvswitchdlg" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "chosen.scr") << "x";
        m_oldName = KvWide((m_dir / "plan.kvdwg").string());
        old.answers[MSG_DocGetName] = m_oldName.data();
        docMgr.answers[MSG_DMgrGetCurDoc] = &old;
        // What reaches the managers lives only while it is sent: the names
        // are kept.
        auto keep = [this](uint32_t wanted) {
            return [this, wanted](uint32_t id, void* parm, void**) {
                if (id == wanted)
                    got.emplace_back(Named(id, parm));
                return false;
            };
        };
        docMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrSwitchTo || id == MSG_DlgFileResult)
                got.emplace_back(Named(id, parm));
            return false;
        };
        scripts.hook = keep(MSG_ScriptRunFile);
        macros.hook = keep(MSG_MacroLoadFile);
        macros.answers[MSG_MacroLoadFile] = MsgParm(1);
        // The doubles take their slots before the manager is made, which
        // leaves filled slots as they are.
        for (size_t s : {hDocMgr, hScriptMgr, hMacroMgr, hXPMgr})
            m_saved.push_back(pgp[s]);
        pgp[hDocMgr] = &docMgr;
        pgp[hScriptMgr] = &scripts;
        pgp[hMacroMgr] = &macros;
        pgp[hXPMgr] = &m_xp;
        MakeCmdMgr();
        ASSERT_NE(pgp[hCmdMgr], nullptr);
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        // Without the name request the command stays current and takes
        // the answers the request would hand it.
        mgr->CmdMgrRegister(u"$REQTEXT", nullptr);
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        pgp[hMacroMgr] = nullptr;   // not the manager's to release
        if (pgp[hCmdMgr])
            pgp[hCmdMgr]->Release();
        if (IMObject* base = pgp[hBaseCmd]) {
            pgp[hXPMgr] = nullptr;   // the base command goes as at the program's end
            base->Release();
        }
        for (size_t s : {hBaseCmd, hCurCmd, hCmdMgr})
            pgp[s] = nullptr;
        size_t k = 0;
        for (size_t s : {hDocMgr, hScriptMgr, hMacroMgr, hXPMgr})
            pgp[s] = m_saved[k++];
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        WinFixture::TearDown();
    }

    static std::pair<uint32_t, std::u16string> Named(uint32_t id, void* parm)
    {
        const char16_t* name = nullptr;
        if (id == MSG_DMgrSwitchTo)
            name = static_cast<MSGS_DMgrSwitchTo*>(parm)->path;
        else if (id == MSG_DlgFileResult)
            name = static_cast<MSGS_DlgFileResult*>(parm)->path;
        else
            name = static_cast<const char16_t*>(parm);
        return {id, name ? name : u"(none)"};
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            mgr->CmdMgrKey(c);
        mgr->CmdMgrKey(13);
    }
    // The newest dialog, through its type list.
    IDialog* Dialog()
    {
        auto* types = NewestTypes();
        IDbObject* ctl = types ? types->DbParent() : nullptr;
        return ctl ? static_cast<IDialog*>(static_cast<IMObject*>(ctl->Msg(MSG_CtlGetNotify, nullptr))) : nullptr;
    }
    IMObject* Control(IDialog* dlg, uint32_t id)
    {
        IMObject* d = dlg->DlgGetCtl();
        return d ? static_cast<IMObject*>(d->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
    }
    std::u16string Edit(IDialog* dlg)
    {
        const auto* t = static_cast<const char16_t*>(Control(dlg, kSwitchEditId)->Msg(MSG_EditGetText, nullptr));
        return t ? t : u"";
    }
    void TypeIntoDialog(IDialog* dlg, const std::u16string& text)
    {
        MSGS_EditText m{text.c_str(), Control(dlg, kSwitchEditId)};
        dlg->Msg(MSG_EditEnter, &m);
    }
    void Button(IDialog* dlg, uint32_t id)
    {
        MSGS_BtnNotify n{id, Control(dlg, id), 0};
        dlg->Msg(MSG_BtnNotify, &n);
    }
    void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }
    std::u16string In(const char* name) { return KvWide((m_dir / name).string()); }

    ICmdMgr* mgr = nullptr;
    MsgRecorder docMgr, scripts, macros, old;
    std::vector<std::pair<uint32_t, std::u16string>> got;

private:
    SwitchXPPresent m_xp;
    std::vector<IMObject*> m_saved;
    std::u16string m_oldName;
    fs::path m_dir;
};

TEST_F(SwitchFileDialog, AnEmptyNameOpensTheDialogAndItsAnswerIsTheName)
{
    const struct Case {
        const char16_t* command;
        const char16_t* startName;   // what the dialog's name field shows
        const char16_t* types;       // the first of the dialog's file types
        uint32_t reached;            // what the chosen name reached
    } cases[] = {
        {u"SCRIPT", u"plan.scr", u"Scripts", MSG_ScriptRunFile},
        {u"LOADMAC", u"plan.mac", u"Macro definitions", MSG_MacroLoadFile},
        {u"OPENM", u"plan.kvdwg", u"All files", MSG_DlgFileResult},
        {u"SWITCH", u"plan.kvdwg", u"All files", MSG_DMgrSwitchTo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KvNarrow(c.command));
        got.clear();
        NewestTypes() = nullptr;
        Type(c.command);
        Type(u"");
        IDialog* dlg = Dialog();
        ASSERT_NE(dlg, nullptr) << "no file dialog";
        EXPECT_FALSE(AtRest()) << "the command waits for the dialog";
        EXPECT_EQ(Edit(dlg), c.startName);
        ASSERT_FALSE(NewestTypes()->texts.empty());
        EXPECT_EQ(NewestTypes()->texts[0], c.types);

        TypeIntoDialog(dlg, u"chosen.scr");
        Deliver();
        EXPECT_TRUE(AtRest());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, c.reached);
        EXPECT_EQ(got[0].second, In("chosen.scr"));
    }
}

TEST_F(SwitchFileDialog, CancelEndsTheCommandAndAnEndedCommandsDialogAnswersNobody)
{
    Type(u"SCRIPT");
    Type(u"");
    IDialog* dlg = Dialog();
    ASSERT_NE(dlg, nullptr);
    Button(dlg, kSwitchCancelId);
    Deliver();
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(got.empty());

    // Esc ends the command while its dialog is open; the dialog's later
    // answer reaches nothing (the command is gone).
    NewestTypes() = nullptr;
    Type(u"SCRIPT");
    Type(u"");
    dlg = Dialog();
    ASSERT_NE(dlg, nullptr);
    mgr->CmdMgrKey(27);
    EXPECT_TRUE(AtRest());
    TypeIntoDialog(dlg, u"chosen.scr");
    Deliver();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(AtRest());
}

} // namespace
