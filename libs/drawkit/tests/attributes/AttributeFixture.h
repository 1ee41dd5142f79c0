#pragma once
// The entity fixture (the real attribute makers registered), the master
// list for undo, and panekit's resource script loaded (the listing texts).
// Helpers write an attribute's record into a byte vector and read one back.

#include "../entity/EntityFixture.h"
#include "DialogDoubles.h"

#include <string>
#include <vector>

class AttributeFixture : public EntityFixture {
protected:
    // Attribute tests make every kind real, events included.
    bool EventDoubles() const override { return false; }

    void SetUp() override
    {
        EntityFixture::SetUp();
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
        MakeRscMgr();
        cmdMgr.Register(kMakerDlgEntEdit, &EntEditorDouble);
        owner = NewEntity();
    }
    void TearDown() override
    {
        for (TestEntity* e : entities) {
            e->Msg(MSG_DbRemove, nullptr);
            e->Release();
        }
        for (size_t slot : {hRscMgr, hPackMgr, hXPMgr, hDbMasterList}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        EntityFixture::TearDown();
    }

    // A drawing object in the document list; the fixture lets it go.
    TestEntity* NewEntity(uint32_t id = 0)
    {
        auto* e = new TestEntity(&doc, nullptr);
        pgp[hDocList]->Msg(MSG_DbAppend, static_cast<IMObject*>(e));
        if (id)
            e->Msg(MSG_DbSetId, MsgParm(id));
        entities.push_back(e);
        return e;
    }

    // The attribute's whole record as it writes it.
    static std::vector<uint8_t> Record(IAttribute* a)
    {
        std::vector<uint8_t> rec(a->AtrRecSize());
        uint8_t* end = a->AtrWriteRec(rec.data());
        EXPECT_EQ(end, rec.data() + rec.size());
        return rec;
    }

    // The attributes of one kind below an entity, in child order.
    static std::vector<IAttribute*> Kids(IEntity* e, uint32_t kind)
    {
        std::vector<IAttribute*> out;
        for (IAttribute* a = e->DbFindAtr(kind, nullptr); a; a = e->DbFindAtr(kind, a))
            out.push_back(a);
        return out;
    }

    static std::u16string Text(const char16_t* t) { return t ? t : u"(null)"; }

    static std::u16string Listing(IAttribute* a)
    {
        ObjRef<IStr> s(MakeStr());
        a->Msg(MSG_EntListText, s.Get());
        return s->StrText();
    }

    // A record's u32 field at an offset, little-endian.
    static uint32_t WordAt(const std::vector<uint8_t>& r, size_t at)
    {
        return uint32_t{r[at]} | uint32_t{r[at + 1]} << 8 | uint32_t{r[at + 2]} << 16 | uint32_t{r[at + 3]} << 24;
    }
    static void PutWord(std::vector<uint8_t>& r, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            r[at + size_t(i)] = uint8_t(v >> (8 * i));
    }

    TestEntity* owner = nullptr;
    std::vector<TestEntity*> entities;
};
