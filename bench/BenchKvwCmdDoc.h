#pragma once
// What the benchmarks of the drawing commands at work in a new drawing of
// the drawing plug-in share: the master list, palette, subscriptions,
// attribute and metadata managers, a new drawing with n lines on its COMMON
// sheet, the command manager and the plug-in with its commands, and the
// requests' doubles that take the picks and points given.

#include <drawkit.h>

#include <memory>
#include <vector>

#include "LineDoubles.h"
#include "document/CKvwFile.h"
#include "file/DefaultTables.h"
#include "plugin/CKvwCmds.h"

class PluginSlot : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

class CanvasOfDrawing : public IMObject {
public:
    explicit CanvasOfDrawing(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc || id == MSG_DMgrGetActiveDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

// The picked objects as the command walks them, in the order picked.
class PickedList : public ISelSet {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_SSForEach:
            if (auto* m = static_cast<const MSGS_SSForEach*>(parm); m && m->receiver)
                for (IMObject* o : members)
                    m->receiver->Msg(m->msg, o);
            return nullptr;
        case MSG_SSCount: return MsgParm(uint32_t(members.size()));
        case MSG_SSGetArray: return members.empty() ? nullptr : members.data();
        }
        return nullptr;
    }
    std::vector<IMObject*> members;
};

inline IMObject* StartPickManyDouble()
{
    return new PickRequestDouble(MSG_CmdSelected);
}

// The master list, palette, subscriptions, attribute and metadata
// managers, a new drawing with n lines on its COMMON sheet, the command
// manager and the plug-in with its commands.
class BenchKvwCmdDoc {
public:
    explicit BenchKvwCmdDoc(int n)
    {
        // A benchmark that set up services of its own before (the font
        // managers, say) keeps them: only the empty slots are filled here,
        // and only what was made here is released.
        m_madeMasterList = pgp[hDbMasterList] == nullptr;
        m_ml = DbInitMasterList();
        Own(hPaletteMgr, []() -> IMObject* { return MakePaletteMgr(); });
        Own(hSubscribe, []() -> IMObject* { return MakeSubscribe(nullptr); });
        Own(hAtrMgr, []() -> IMObject* { return MakeAtrMgr(); });
        Own(hMetadata, []() -> IMObject* { return MakeMetadata(); });
        m_outerXP = pgp[hXPMgr];
        pgp[hXPMgr] = &m_xp;
        drawing = new CKvwFile();
        SetUpNewDrawing(drawing);
        common = static_cast<IMObject*>(drawing->Msg(MSG_DocGetCurSheetObj, nullptr));
        lines.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            MSGS_DocMakeEnt line{OBJKIND_LINE2, common};
            if (auto* o = static_cast<IMObject*>(drawing->Msg(MSG_DocMakeEnt, &line))) {
                drawing->Msg(MSG_DocAssignId, o);
                lines.push_back(o);
            }
        }
        m_canvas = std::make_unique<CanvasOfDrawing>(drawing);
        pgp[hDocMgr] = m_canvas.get();
        pgp[hCsrDoc] = drawing;
        // The command manager makes the drawing font manager unless one
        // stands already, and releases whatever the slot holds when it goes.
        m_outerFonts = pgp[hFontMgr];
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
        m_plugin = new CKvwCmds(nullptr);
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        mgr->CmdMgrRegister(u"$REQPICKM", &StartPickManyDouble);
        mgr->CmdMgrRegister(u"$REQPT3", &StartPoint3RequestDouble);
    }
    // The drawing goes while everything its objects hold still stands: the
    // fonts its captions and texts took from the font manager are released
    // with it, so the drawing is released before the command manager that
    // made that manager, and the services after both.
    ~BenchKvwCmdDoc()
    {
        mgr->CmdMgrAbortAll();
        for (size_t s : {hCsrDoc, hCurDoc, hCmdDoc, hDocMgr})
            pgp[s] = nullptr;
        drawing->Release();
        drawing = nullptr;
        common = nullptr;
        lines.clear();
        // A font manager that stood before the command manager is not its to release.
        if (m_outerFonts && pgp[hFontMgr] == m_outerFonts)
            pgp[hFontMgr] = nullptr;
        pgp[hCmdMgr]->Release();
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hCmdMgr})
            pgp[s] = nullptr;
        pgp[hFontMgr] = m_outerFonts;
        m_plugin->Release();
        pgp[hXPMgr] = m_outerXP;
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            if (IMObject* o = pgp[*it]) {
                pgp[*it] = nullptr;
                o->Release();
            }
        }
        if (m_madeMasterList)
            m_ml->Release();
    }
    BenchKvwCmdDoc(const BenchKvwCmdDoc&) = delete;
    BenchKvwCmdDoc& operator=(const BenchKvwCmdDoc&) = delete;

    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
    bool PickAll()
    {
        auto* request = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        auto* set = new PickedList();
        set->members = lines;
        request->Give(set);
        return true;
    }
    // The lines marked selected and their number handed to the pick.
    bool SelectAll()
    {
        auto* request = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        for (IMObject* o : lines)
            static_cast<IDbObject*>(o)->DbSetSelected(true);
        request->Give(MsgParm(lines.size()));
        return true;
    }
    bool Point() { return PointRequestDouble::GiveWaiting({0, 0, 0}); }
    static size_t Standing(IMObject* list)
    {
        size_t n = 0;
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            n += !MsgBool(o->Msg(MSG_DbIsErased, nullptr));
        return n;
    }

    ICmdMgr* mgr = nullptr;
    CKvwFile* drawing = nullptr;
    IMObject* common = nullptr;
    std::vector<IMObject*> lines;

private:
    template <class Maker>
    void Own(size_t slot, Maker make)
    {
        if (pgp[slot])
            return;
        pgp[slot] = make();
        m_owned.push_back(slot);
    }

    IDbMasterList* m_ml = nullptr;
    bool m_madeMasterList = false;
    std::vector<size_t> m_owned;   // the slots filled here, in the order made
    IMObject* m_outerXP = nullptr;
    IMObject* m_outerFonts = nullptr;
    PluginSlot m_xp;
    std::unique_ptr<CanvasOfDrawing> m_canvas;
    IMObject* m_plugin = nullptr;
};
