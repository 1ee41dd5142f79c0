#pragma once
// The editing commands as a user drives them: the command manager with its
// real requests, the real object tree and master list (so UNDO and REDO
// work as in the program), and the fixture document under the documents'
// root list holding 2-D lines that duplicate and transform themselves.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../requests/RequestFixture.h"
#include "../requests/TestEntities.h"

// A line that makes its own duplicates: with insert set the duplicate takes
// the line's place and id and the line is erased for undo; otherwise the
// duplicate is appended to the document with an id of its own.
class EditLine : public LineEntity {
public:
    EditLine(FixtureDocument* doc, GPOINT2D a, GPOINT2D b, uint32_t id) : LineEntity(doc, a, b, id), m_fixtureDoc(doc) {}

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntDuplicate: return OnDuplicate(static_cast<const MSGS_EntDuplicate*>(MPPTR));
        case MSG_EntTransform: return OnTransform(static_cast<const TMATD*>(MPPTR));
        case MSG_MDMEnumObjData: return OnEnumData(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        case MSG_EntCheckResize: return OnCheckResize(static_cast<MOUSEPKT*>(MPPTR));
        case MSG_EntPrepResize: return OnPrepResize(static_cast<GPOINT2D*>(MPPTR));
        }
        return LineEntity::Msg(MSGID, MPPTR);
    }

private:
    void* OnDuplicate(const MSGS_EntDuplicate* m)
    {
        const bool insert = m && m->insert;
        const uint32_t id = insert ? DbId() : kFirstCopyId + uint32_t(m_fixtureDoc->idsAssigned);
        auto* copy = new EditLine(m_fixtureDoc, line.p1, line.p2, id);
        if (insert) {
            copy->Msg(MSG_DbInsBefore, this);
            Msg(MSG_DbErase, MsgParm(1));
        } else {
            m_fixtureDoc->Msg(MSG_DocAssignId, copy);
            m_fixtureDoc->Msg(MSG_DbAppend, copy);
        }
        return static_cast<IEntity*>(copy);
    }
    void* OnTransform(const TMATD* m)
    {
        if (m) {
            TFormP2(m, &line.p1);
            TFormP2(m, &line.p2);
        }
        return nullptr;
    }

    // Its ends as the fields "p1" and "p2", which the metadata manager sets.
    void* OnEnumData(MSGS_MDMEnumObjData* m)
    {
        if (!m || !m->metadata)
            return nullptr;
        for (auto [key, pt] : {std::pair{u"p1", &line.p1}, std::pair{u"p2", &line.p2}}) {
            MSGS_MDMDataItem item{m->parm, key, pt, MDT_PT2, nullptr, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &item);
        }
        return nullptr;
    }

    // Resize handles around its box, through the entity base's helpers.
    void* OnCheckResize(MOUSEPKT* p)
    {
        GEXT3 box{{std::min(line.p1.x, line.p2.x), std::min(line.p1.y, line.p2.y), 0},
                  {std::max(line.p1.x, line.p2.x), std::max(line.p1.y, line.p2.y), 0}};
        return CheckResizeXT(p, &box);
    }
    void* OnPrepResize(GPOINT2D* q)
    {
        PrepResizeXT(q);
        GPOINT2D ends[2] = {line.p1, line.p2};
        ResizeNodes2XT(2, ends);
        line.p1 = ends[0];
        line.p2 = ends[1];
        return nullptr;
    }

    static constexpr uint32_t kFirstCopyId = 100;
    FixtureDocument* m_fixtureDoc;
};

struct Seg {
    GPOINT2D a, b;
};

// The lines the command tests start from: a along y = 10, b along y = 30.
inline const Seg kA{{0, 10}, {20, 10}};
inline const Seg kB{{40, 30}, {60, 30}};
inline Seg Shifted(const Seg& s, double dx, double dy)
{
    return {{s.a.x + dx, s.a.y + dy}, {s.b.x + dx, s.b.y + dy}};
}

class EditFixture : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        pgp[hDbMasterList] = nullptr;
        ml = DbInitMasterList();
        ASSERT_NE(ml, nullptr);
        pgp[hMetadata] = MakeMetadata();
        // The document joins the tree, so its objects take part in undo.
        pgp[hDocList]->Msg(MSG_DbAppend, doc.get());
        docMgr.answers[MSG_DMgrGetCurDoc] = doc.get();
    }
    void TearDown() override
    {
        // The commands end first, then the document with its objects, then
        // the tree.
        if (mgr)
            mgr->CmdMgrAbortAll();
        doc.reset();
        if (ml)
            ml->Release();
        ml = nullptr;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        RequestFixture::TearDown();
    }

    EditLine* AddLine(GPOINT2D p, GPOINT2D q, uint32_t id)
    {
        auto* line = new EditLine(doc.get(), p, q, id);
        doc->Msg(MSG_DbAppend, line);
        return line;
    }
    // The lines a drawing shows (the fixture's by default), nested ones
    // included: neither erased nor temporary, in order.
    std::vector<Seg> Lines(FixtureDocument* in = nullptr)
    {
        std::vector<Seg> out;
        ObjRef<IDbEnumObj> walk(
            static_cast<IDbEnumObj*>((in ? in : doc.get())->CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        if (walk)
            walk->DbEnumNested();
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            auto* l = dynamic_cast<EditLine*>(o);
            if (l && !o->DbIsErased() && !o->DbIsTemp())
                out.push_back({l->line.p1, l->line.p2});
        }
        return out;
    }
    // Objects of the document still drawn faded.
    int Faded()
    {
        int n = 0;
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(doc->CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext())
            n += o->DbIsVisRef() ? 1 : 0;
        return n;
    }
    uint32_t OpNow() { return MsgU32(ml->Msg(MSG_DbMLOpNow, nullptr)); }
    void ClickAt(double x, double y) { Click(PixelX(x), PixelY(y)); }
    void MoveTo(double x, double y) { Mouse(MC_MOVE, PixelX(x), PixelY(y)); }
    void Enter() { mgr->CmdMgrKey(13); }
    void Esc() { mgr->CmdMgrKey(27); }
    // The prompt shown last.
    const std::u16string& LastPrompt() { return prompt.prompts.back(); }

    IDbMasterList* ml = nullptr;
};

inline std::string SegsText(const std::vector<Seg>& segs)
{
    std::string out;
    for (const Seg& s : segs)
        out += "(" + std::to_string(s.a.x) + "," + std::to_string(s.a.y) + ")-(" + std::to_string(s.b.x) + "," +
               std::to_string(s.b.y) + ") ";
    return out;
}

// Equal within what the view's pixel to world conversion leaves.
inline bool SameSegs(const std::vector<Seg>& got, const std::vector<Seg>& want)
{
    constexpr double kTol = 1e-9;
    auto near = [](const GPOINT2D& p, const GPOINT2D& q) {
        return std::fabs(p.x - q.x) < kTol && std::fabs(p.y - q.y) < kTol;
    };
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (!near(got[i].a, want[i].a) || !near(got[i].b, want[i].b))
            return false;
    return true;
}
