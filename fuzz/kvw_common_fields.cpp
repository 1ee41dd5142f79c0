// The common record fields and item headers of drawing records over
// arbitrary bytes, at every file version: a drawing object with and without
// a fill record, a table and an entry, and the text fields. Whatever reads
// stays inside the record; a drawing object that reads is written at the
// current version and reads back to the same fields.
//
// Input: byte 0 the file version (taken modulo 50), byte 1 the reader (low
// three bits: 0 plain object, 1 filled object, 2 table header, 3 entry
// header, 4 text field); the rest is the record.
#include <drawkit.h>
#include "FuzzCore.h"

#include <vector>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "document/CKvwFile.h"

namespace {

class FuzzPlain : public CKvwEntity {
public:
    explicit FuzzPlain(IMObject* doc) : CKvwEntity(doc, nullptr) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntType: return MsgParm(2);
        case MSG_DocRecSize: return MsgParm(0);
        }
        return CKvwEntity::Msg(id, parm);
    }
};

class FuzzFilled : public FuzzPlain {
public:
    explicit FuzzFilled(IMObject* doc) : FuzzPlain(doc) {}
    void* Msg(uint32_t id, void* parm) override
    {
        return id == MSG_FStyleGetFillRec ? &fill : FuzzPlain::Msg(id, parm);
    }
    MSGS_FStyleFillRec fill{};
};

class FuzzItem : public CKvwEntity {
public:
    FuzzItem(IMObject* doc, uint16_t kind) : CKvwEntity(doc, nullptr, NoProps{}), m_kind(kind) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntIsTableItem: return MsgParm(1);
        case MSG_EntItemKind: return MsgParm(m_kind);
        }
        return CKvwEntity::Msg(id, parm);
    }

private:
    uint16_t m_kind;
};

// A drawing object that read is written at the current version and read
// back into a fresh object of its class.
void CheckRoundTrip(CKvwFile* doc, FuzzPlain* obj, bool filled)
{
    CBlockWriter w;
    KvwWriteCommonFields(obj, w, KVW_VCURRENT);
    FuzzCheck(w.Ok());
    FuzzPlain* back = filled ? new FuzzFilled(doc) : new FuzzPlain(doc);
    CBlockReader in(w.Data(), w.Used());
    FuzzCheck(KvwReadCommonFields(back, in, KVW_VCURRENT, nullptr));
    FuzzCheck(in.Left() == 0);
    for (uint32_t i = 0; i < ENTPROP_COUNT; ++i)
        FuzzCheck(back->Props()[i] == obj->Props()[i]);
    if (filled) {
        auto* a = static_cast<FuzzFilled*>(obj);
        auto* b = static_cast<FuzzFilled*>(back);
        FuzzCheck(a->fill.styleId == b->fill.styleId && a->fill.color == b->fill.color &&
                  a->fill.third == b->fill.third);
    }
    back->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    if (size < 2)
        return 0;
    uint32_t version = data[0] % (KVW_VCURRENT + 1);
    uint32_t reader = data[1] & 7;
    const uint8_t* rec = data + 2;
    size_t n = size - 2;
    auto* doc = new CKvwFile();
    CBlockReader in(rec, n);
    switch (reader) {
    case 0:
    case 1: {
        bool filled = reader == 1;
        FuzzPlain* obj = filled ? new FuzzFilled(doc) : new FuzzPlain(doc);
        uint32_t length = 0;
        if (KvwReadCommonFields(obj, in, version, &length)) {
            FuzzCheck(length <= n);
            CheckRoundTrip(doc, obj, filled);
        }
        obj->Release();
        break;
    }
    case 2:
    case 3: {
        auto* item = new FuzzItem(doc, reader == 2 ? 5 : 0x80);
        KVWITEMHDR hdr{};
        bool ok = reader == 2 ? KvwReadTableHeader(item, in, &hdr, version) : KvwReadEntryHeader(item, in, &hdr, version);
        if (ok)
            FuzzCheck(hdr.length <= n);
        item->Release();
        break;
    }
    default: {
        IStr* text = MakeStr();
        while (in.Left() && KvwReadRecStr(text, in, version)) {
        }
        text->Release();
        break;
    }
    }
    doc->Release();
    return 0;
}
