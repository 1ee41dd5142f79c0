#pragma once
// The drawing-order and sheet commands as a user drives them: the windowed
// framework on the headless display (so the sheet dialogs and the alerts
// are real), the real command manager with its requests, the plug-in object
// made as the library makes it, its texts and dialog layouts loaded, and a
// new drawing of the drawing plug-in with its real tables and its COMMON
// sheet current. The pick requests are stood in for (LineDoubles.h): a
// test hands over the objects picked, in the order they were picked.

#include "../../../../libs/drawkit/tests/controls/CmdWinFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LineDoubles.h"
#include "base/KvwCmdsText.h"
#include "document/CKvwFile.h"
#include "file/DefaultTables.h"
#include "plugin/CKvwCmds.h"

// The document manager and the canvas: the canvas shows the drawing.
class CanvasDouble : public IMObject {
public:
    explicit CanvasDouble(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        if (id == MSG_CtlGetDoc || id == MSG_DMgrGetActiveDoc)
            return m_doc;
        // A file the manager is asked to open is noted, as though shown.
        if (id == MSG_DMgrLoadDoc && parm) {
            loaded.emplace_back(static_cast<const MSGS_DMgrLoadDoc*>(parm)->path);
            return this;
        }
        return nullptr;
    }
    std::vector<std::u16string> loaded;

private:
    IMObject* m_doc;
};

class SheetDocFixture : public CmdWinFixture {
protected:
    static constexpr uint32_t kLineKind = 0x60002;

    void SetUp() override
    {
        CmdWinFixture::SetUp();
        LoadPluginTexts();
        if (!pgp[hSubscribe])
            Install(hSubscribe, MakeSubscribe(nullptr));
        drawing = new CKvwFile();
        SetUpNewDrawing(drawing);
        // The window manager's document manager steps aside for the canvas
        // and comes back before the window manager lets it go.
        realDocMgr = pgp[hDocMgr];
        canvas = new CanvasDouble(drawing);
        pgp[hDocMgr] = canvas;
        pgp[hCsrDoc] = drawing;
        new CKvwCmds(nullptr);
        auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        mgr->CmdMgrRegister(u"$REQPICK1RO", &StartPickOneDouble);
    }
    void TearDown() override
    {
        if (auto* mgr = GPObj<ICmdMgr>(hCmdMgr))
            mgr->CmdMgrAbortAll();
        // Dialogs still open end before the drawing goes.
        CloseDialogs();
        pgp[hCsrDoc] = nullptr;
        pgp[hCurDoc] = nullptr;
        if (drawing)
            drawing->Release();
        drawing = nullptr;
        pgp[hDocMgr] = realDocMgr;
        if (canvas)
            canvas->Release();
        canvas = nullptr;
        CmdWinFixture::TearDown();
    }

    void LoadPluginTexts()
    {
        const char* src = std::getenv("KV_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::ifstream in(std::string(src) + "/rsc/xp/kvwcmds.rsc");
        ASSERT_TRUE(in.good());
        std::stringstream all;
        all << in.rdbuf();
        ASSERT_TRUE(GPObj<IRscMgr>(hRscMgr)->RscLoadMem(all.str().c_str()));
    }

    // ---- the drawing ---------------------------------------------------------

    IMObject* Entities() { return drawing->DocGetEntList(); }
    IMObject* Current() { return static_cast<IMObject*>(drawing->Msg(MSG_DocGetCurSheetObj, nullptr)); }
    IMObject* Sheet(const char16_t* name)
    {
        return static_cast<IMObject*>(drawing->Msg(MSG_DocFindSheet, const_cast<char16_t*>(name)));
    }
    static std::u16string NameOf(IMObject* sheet)
    {
        const auto* n = sheet ? static_cast<const char16_t*>(sheet->Msg(MSG_EntSheetName, nullptr)) : nullptr;
        return n ? n : u"";
    }
    // A sheet made as the document makes it, at the end of the list.
    IMObject* AddSheet(const char16_t* name)
    {
        MSGS_DocNewSheet make{name, 0};
        return static_cast<IMObject*>(drawing->Msg(MSG_DocNewSheet, &make));
    }
    void MakeCurrent(IMObject* sheet) { drawing->Msg(MSG_DocSetCurSheet, sheet); }
    // A line on the sheet (or, without one, on the current sheet).
    IMObject* Line(IMObject* owner = nullptr)
    {
        MSGS_DocMakeEnt make{kLineKind, owner};
        auto* line = static_cast<IMObject*>(drawing->Msg(MSG_DocMakeEnt, &make));
        if (line)
            drawing->Msg(MSG_DocAssignId, line);
        return line;
    }
    static uint32_t IdOf(IMObject* o) { return MsgU32(o->Msg(MSG_DbId, nullptr)); }
    // The objects of a list that stand (not erased), in list order.
    static std::vector<IMObject*> Children(IMObject* list)
    {
        std::vector<IMObject*> out;
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(o);
        return out;
    }
    std::vector<std::u16string> SheetNames()
    {
        std::vector<std::u16string> names;
        for (IMObject* o : Children(Entities()))
            if (MsgBool(o->Msg(MSG_DbAskIsSheet, nullptr)))
                names.push_back(NameOf(o));
        return names;
    }
    bool Modified() { return drawing->Modified(); }
    void ClearModified() { drawing->ClearModified(); }

    // ---- the user --------------------------------------------------------------

    PickRequestDouble* Pick() { return dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]); }
    // The objects picked, in the order given.
    void PickObjects(std::vector<IMObject*> objects)
    {
        PickRequestDouble* r = Pick();
        ASSERT_NE(r, nullptr) << "no pick request is waiting";
        ASSERT_EQ(r->ResultMsg(), uint32_t(MSG_CmdSelSet));
        ISelSet* set = MakeSelSet(drawing);
        for (IMObject* o : objects)
            set->SSAdd(o);
        r->Give(set);
    }
    void PickReference(IMObject* reference)
    {
        PickRequestDouble* r = Pick();
        ASSERT_NE(r, nullptr) << "no pick request is waiting";
        ASSERT_EQ(r->ResultMsg(), uint32_t(MSG_CmdEnt));
        r->Give(reference);
    }
    void Enter() { GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(13); }
    bool PromptOn() { return MsgBool(pgp[hCmdMgr]->Msg(MSG_CmdMgrIsPromptOn, nullptr)); }
    // What the last alert box showed.
    std::u16string AlertTitle() { return Text(RscText(kRscStdBlock1)); }
    std::u16string AlertText() { return Text(RscText(kRscStdBlock2)); }
    void ClearAlert()
    {
        for (uint32_t block : {kRscStdBlock1, kRscStdBlock2})
            if (auto* t = const_cast<char16_t*>(RscText(block)))
                t[0] = 0;
    }
    static std::u16string Text(const char16_t* t) { return t ? t : u""; }
    // The prompt the command line shows now.
    std::u16string LastPrompt()
    {
        auto* box = dynamic_cast<Recorder*>(pgp[hCmdRcvr]);
        if (!box)
            return {};
        for (size_t i = box->ids.size(); i-- > 0;)
            if (box->ids[i] == MSG_CmdMgrPrompt)
                return Text(static_cast<const char16_t*>(box->parms[i]));
        return {};
    }

    // ---- the dialogs -------------------------------------------------------------

    // The dialog control whose field or list has the keyboard.
    IMObject* FocusedDialog()
    {
        // Setting the focus answers the control that had it, which gets it back.
        auto* focus = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrSetFocus, nullptr));
        pgp[hWinMgr]->Msg(MSG_WinMgrSetFocus, focus);
        auto* dialog = focus ? static_cast<IMObject*>(focus->Msg(MSG_DbParent, nullptr)) : nullptr;
        return dialog && MsgU32(dialog->Msg(MSG_DbOType, nullptr)) == DBOTYPE_DIALOG ? dialog : nullptr;
    }
    static IMObject* Child(IMObject* dialog, uint32_t id)
    {
        return dialog ? static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
    }
    // Types into the name field and presses Enter there.
    void TypeName(IMObject* dialog, const char16_t* name)
    {
        IMObject* edit = Child(dialog, 110);
        ASSERT_NE(edit, nullptr);
        edit->Msg(MSG_EditSetText, const_cast<char16_t*>(name));
    }
    void PressEnter(IMObject* dialog) { MsgTo(Child(dialog, 110), MSG_CtlKey, MsgParm(13)); }
    // A button let go, as it tells the dialog.
    void PressButton(IMObject* dialog, uint32_t id)
    {
        MSGS_BtnNotify down{id, Child(dialog, id), 1};
        MSGS_BtnNotify up{id, Child(dialog, id), 0};
        dialog->Msg(MSG_BtnNotify, &down);
        dialog->Msg(MSG_BtnNotify, &up);
    }
    // The queued ends are handed on, as the loop would.
    void Deliver()
    {
        for (int i = 0; i < 4; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    void CloseDialogs()
    {
        for (int i = 0; i < 4; ++i)
            if (IMObject* dialog = FocusedDialog())
                Close(dialog);
    }
    // The dialog closed by its window's close box: no button decides.
    void Close(IMObject* dialog)
    {
        dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
        Deliver();
    }

    CKvwFile* drawing = nullptr;
    CanvasDouble* canvas = nullptr;
    IMObject* realDocMgr = nullptr;
};
