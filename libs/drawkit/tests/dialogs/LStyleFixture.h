#pragma once
// The line-style page and editors on the headless display, over a document
// double whose line-style table answers what the real table answers
// (enumeration in table order, the current style by id, "Solid", the
// new-kind list, copies joining the table's end, deletes that a protected
// style refuses) and styles that keep each kind's record, remember whether
// their sample shows the name and open their editor as the real ones do.

#include "StyleFixture.h"

#include <algorithm>

class LStyleDouble : public ILStyleIB {
public:
    LStyleDouble(IDocFile* doc, uint32_t kind, const char16_t* name, uint32_t id) : kind(kind), id(id), m_doc(doc)
    {
        bits.name = segs.name = MakeStr(name);   // one name, whichever record is asked
        bits.repeats = bits.validBits = 1;
        bits.pattern = 0xFFFFFFFF;
        bits.scale = segs.scale = 1.0f;
        bits.id = segs.id = id;
        segs.lengths = MakeArray(sizeof(float), 4, alignof(float));
    }
    ~LStyleDouble() override
    {
        segs.lengths->Release();
        bits.name->Release();
        if (released)
            ++*released;
    }

    void* Msg(uint32_t msg, void* parm) override
    {
        switch (msg) {
        case MSG_DbId: return MsgParm(id);
        case MSG_EntItemName: return bits.name;
        case MSG_LStyleGetRec: return kind == LSADD_SEGMENTS ? static_cast<void*>(&segs) : &bits;
        case MSG_LStyleGetKind: return MsgParm(kind == LSADD_SEGMENTS ? 1u : uint32_t(LSKIND_PATTERN));
        case MSG_LStyleShowName: showName = MsgBool(parm); return nullptr;
        case MSG_EntDataChanged: ++changes; return nullptr;
        case MSG_GCtlSampleName: return const_cast<char16_t*>(bits.name->StrText());
        case MSG_GCtlSampleColor: return MsgParm(MsgU32(parm) == 4 ? kClear : kLine);
        case MSG_GCtlSampleEdit: return OnEdit(static_cast<IMObject*>(parm));
        case MSG_EntDuplicate: return m_doc->Msg(MSG_EntDuplicate, this);
        case MSG_LStyleDelete: return m_doc->Msg(MSG_LStyleDelete, this);
        }
        return nullptr;
    }
    std::u16string Name() const { return bits.name->StrText(); }
    void SetLengths(std::vector<float> v)
    {
        segs.lengths->ArrayClear();
        if (!v.empty())
            segs.lengths->ArrayAppend(v.data(), uint32_t(v.size()));
    }
    std::vector<float> Lengths() const
    {
        std::vector<float> out;
        for (uint32_t k = 0; k < segs.lengths->ArrayCount(); ++k)
            out.push_back(*static_cast<float*>(segs.lengths->ArrayAt(k)));
        return out;
    }

    static constexpr uint32_t kClear = 0xFFFFFFFF;
    static constexpr uint32_t kLine = 0xFF000000;

    LSTYLEREC0 bits{};
    LSTYLEREC1 segs{};
    uint32_t kind;   // LSADD_PATTERN or LSADD_SEGMENTS
    uint32_t id;
    bool isProtected = false;   // the table refuses its delete
    bool showName = true;
    int changes = 0;   // MSG_EntDataChanged heard
    std::vector<IMObject*> editOwners;
    IDialog* editor = nullptr;   // the last one it opened, while it lives
    int* released = nullptr;     // counts the style's end

private:
    void* OnEdit(IMObject* owner)
    {
        editOwners.push_back(owner);
        editor = kind == LSADD_SEGMENTS ? MakeDlgLSEditSegLen(owner, this) : MakeDlgLSEditBitPattern(owner, this);
        return editor;
    }

    IDocFile* m_doc;   // not held
};

// The drawing: its line-style table, counted messages, the redraws asked.
class LStyleDoc : public StyleTableDoc<LStyleDouble> {
public:
    LStyleDoc() : StyleTableDoc(200) {}

    void* Msg(uint32_t msg, void* parm) override
    {
        got.push_back(msg);
        switch (msg) {
        case MSG_LStyleEnum:
            for (LStyleDouble* s : std::vector<LStyleDouble*>(styles))
                static_cast<IMObject*>(parm)->Msg(MSG_LStyleEnumItem, s);
            return nullptr;
        case MSG_LStyleGetCur: return ById(current);
        case MSG_LStyleGetCurId: return MsgParm(current);
        case MSG_LStyleSetCur: current = MsgU32(parm); return nullptr;
        case MSG_LStyleGetSolidId: return MsgParm(solidId);
        case MSG_LStyleFillList: return OnKindMenu(static_cast<MSGS_LStyleFillList*>(parm));
        case MSG_EntDuplicate: return OnCopy(static_cast<LStyleDouble*>(parm));
        case MSG_LStyleDelete: return OnDelete(static_cast<LStyleDouble*>(parm));
        }
        return nullptr;
    }

private:
    void* OnKindMenu(MSGS_LStyleFillList* m)
    {
        kindMenuPkt = m->mouse;
        LStyleDouble* made = pickKind >= 0 ? Add(uint32_t(pickKind), u"(New Line Style)") : nullptr;
        if (m->owner)
            m->owner->Msg(MSG_LStyleCreated, made);
        return nullptr;
    }
    void* OnCopy(LStyleDouble* s)
    {
        LStyleDouble* copy = Add(s->kind, s->bits.name->StrText());
        copy->bits.pattern = s->bits.pattern;
        copy->SetLengths(s->Lengths());
        return copy;
    }
    void* OnDelete(LStyleDouble* s)
    {
        if (s->isProtected)
            return MsgParm(2u);
        Remove(s);
        return MsgParm(1u);
    }
};

class LStyleFixture : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        lstyles = new LStyleDoc();
    }
    void TearDown() override
    {
        lstyles->Release();
        StyleFixture::TearDown();
    }

    LStyleDoc* lstyles = nullptr;
};
