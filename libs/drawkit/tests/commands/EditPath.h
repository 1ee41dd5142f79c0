#pragma once
// A 2-D path or polygon for the node editor's tests, until the drawing
// plug-in has its own: its nodes are the field "nodelist2" (a polygon's
// list repeats the first node at the end), it answers the parameter of a
// pick from its node list and makes its own duplicates the way the test
// line does (with insert set the duplicate takes its place and id and the
// path is erased for undo). Picked by DYNEDIT it starts its node editing.

#include <vector>

#include "EditFixture.h"

class EditPath : public CDbEntity {
public:
    EditPath(FixtureDocument* doc, uint32_t kind, const std::vector<GPOINT2D>& nodes, uint32_t id)
        : CDbEntity(doc, nullptr), m_fixtureDoc(doc), m_kind(kind), m_nodes(MakeArray(sizeof(GPOINT2D), 8, 8))
    {
        DbSetId(id);
        for (const GPOINT2D& p : nodes)
            m_nodes->ArrayAppend(&p, 1);
    }
    ~EditPath() override { m_nodes->Release(); }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(m_kind);
        case MSG_EntIsPickable: return IM_RTN_TRUE;
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(MPPTR));
        case MSG_EntGetInfo: return OnGetInfo(static_cast<MSGS_EntGetInfo*>(MPPTR));
        case MSG_EntDuplicate: return OnDuplicate(static_cast<const MSGS_EntDuplicate*>(MPPTR));
        case MSG_MDMEnumObjData: return OnEnumData(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        case MSG_EntDynEdit: return OnDynEdit(static_cast<const GPOINT3D*>(MPPTR));
        case MSG_EntDataChanged: ++dataChanged; break;
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    std::vector<GPOINT2D> Nodes() const
    {
        auto* p = static_cast<const GPOINT2D*>(m_nodes->ArrayData());
        return std::vector<GPOINT2D>(p, p + m_nodes->ArrayCount());
    }

    int dataChanged = 0;

private:
    void* OnDraw(IGeoProc* gp)
    {
        std::vector<GPOINT2D> pts = Nodes();
        if (gp && !pts.empty())
            gp->GPPolyline2(uint32_t(pts.size()), pts.data());
        return nullptr;
    }
    // The list already closes a polygon, so it is walked as it stands.
    void* OnGetInfo(MSGS_EntGetInfo* q)
    {
        if (q && MsgBool(GetInfoNList2(m_nodes, false, EGETINFO(q->code), q->in, q->out)))
            return IM_RTN_TRUE;
        return nullptr;
    }
    void* OnDuplicate(const MSGS_EntDuplicate* m)
    {
        const bool insert = m && m->insert;
        auto* copy = new EditPath(m_fixtureDoc, m_kind, Nodes(), insert ? DbId() : 0);
        if (insert) {
            copy->Msg(MSG_DbInsBefore, this);
            Msg(MSG_DbErase, MsgParm(1));
        } else {
            m_fixtureDoc->Msg(MSG_DbAppend, copy);
        }
        return static_cast<IEntity*>(copy);
    }
    // Picked by DYNEDIT: the node editor is started and told what to edit.
    void* OnDynEdit(const GPOINT3D* at)
    {
        void* started = at ? CmdMgrRunCmd(u"$DEPATH2") : nullptr;
        if (reinterpret_cast<uintptr_t>(started) <= CMDSTART_MACRO)
            return nullptr;
        GPOINT3D pick = *at;
        MSGS_CmdDynEditSetEnt set{this, &pick};
        static_cast<IMObject*>(started)->Msg(MSG_CmdDynEditSetEnt, &set);
        return nullptr;
    }
    void* OnEnumData(MSGS_MDMEnumObjData* m)
    {
        if (!m || !m->metadata)
            return nullptr;
        MSGS_MDMDataItem item{m->parm, u"nodelist2", &m_nodes, MDT_PTS2, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
        return nullptr;
    }

    FixtureDocument* m_fixtureDoc;
    uint32_t m_kind;
    IArray* m_nodes;
};
