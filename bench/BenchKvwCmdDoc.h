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

constexpr uint32_t kBenchLineKind = 0x60002;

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
        m_ml = DbInitMasterList();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hMetadata] = MakeMetadata();
        pgp[hXPMgr] = &m_xp;
        drawing = new CKvwFile();
        SetUpNewDrawing(drawing);
        common = static_cast<IMObject*>(drawing->Msg(MSG_DocGetCurSheetObj, nullptr));
        lines.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            MSGS_DocMakeEnt line{kBenchLineKind, common};
            if (auto* o = static_cast<IMObject*>(drawing->Msg(MSG_DocMakeEnt, &line))) {
                drawing->Msg(MSG_DocAssignId, o);
                lines.push_back(o);
            }
        }
        m_canvas = std::make_unique<CanvasOfDrawing>(drawing);
        pgp[hDocMgr] = m_canvas.get();
        pgp[hCsrDoc] = drawing;
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
        m_plugin = new CKvwCmds(nullptr);
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        mgr->CmdMgrRegister(u"$REQPICKM", &StartPickManyDouble);
        mgr->CmdMgrRegister(u"$REQPT3", &StartPoint3RequestDouble);
    }
    ~BenchKvwCmdDoc()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCmdMgr, hCsrDoc, hCurDoc, hXPMgr, hCmdDoc})
            pgp[s] = nullptr;
        m_plugin->Release();
        drawing->Release();
        for (size_t s : {hMetadata, hAtrMgr, hSubscribe, hPaletteMgr}) {
            pgp[s]->Release();
            pgp[s] = nullptr;
        }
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
    bool Point()
    {
        auto* request = dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        request->Give({0, 0, 0});
        return true;
    }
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
    IDbMasterList* m_ml = nullptr;
    PluginSlot m_xp;
    std::unique_ptr<CanvasOfDrawing> m_canvas;
    IMObject* m_plugin = nullptr;
};
