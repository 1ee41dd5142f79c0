// The XML import over arbitrary texts, through the metadata manager's
// conversion of each field's text into the field: it answers a parse result,
// an inline text field stays within the capacity its object states, a flag
// field changes no bit outside its mask, an enumeration takes only a value of
// its table or 0 (for a name not in it), a field set takes the trust from the entity's events and the
// document's allowance to run them, and the entity as imported exports to a
// text that imports back to the same text.
//
// Input: the text read as a file (8-bit or UTF-16, as the file says).
#include <drawkit.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzCore.h"
#include "basekit/metadata/IMetadata.h"
#include "basekit/strings/IStr.h"
#include "drawkit/attributes/EventTrust.h"
#include "drawkit/docsvc/XmlExchange.h"
#include "drawkit/docsvc/XmlParser.h"
#include "drawkit/entity/CDbEntity.h"

namespace {

constexpr uint32_t kFuzzEntityKind = 0x60000 | 0xF2;
constexpr uint32_t kEntityId = 5;
constexpr uint32_t kNameUnits = 8;
constexpr uint32_t kFlagMask = 0x0F0;
constexpr uint32_t kFlagGuard = 0xA50F;
constexpr char16_t kKinds[] = u"round\0square\0";
constexpr int32_t kKindValues[] = {1, 2, -1};

// A drawing document that holds one entity and keeps its allowance.
class FuzzDoc : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_IndexGet: return MsgU32(parm) == kEntityId ? entity : nullptr;
        case MSG_DocAllowEvents: allowed = MsgU32(parm); return nullptr;
        case MSG_DocEventsAllowed: return MsgParm(allowed);
        }
        return nullptr;
    }
    IMObject* entity = nullptr;
    uint32_t allowed = 1;
};

// An event attribute: keeps what it was last told about its trust.
class FuzzEvent : public CDbObject {
public:
    explicit FuzzEvent(IMObject* owner) : CDbObject(owner, 0) { m_atrType = ATRTYPE_EVENT; }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_AtrSetTrusted) {
            trusted = MsgU32(MPPTR);
            return IM_RTN_NOTHING;
        }
        return CDbObject::Msg(MSGID, MPPTR);
    }
    uint32_t trusted = 1;
};

// A drawing object with one field of each kind of conversion.
class FuzzEntity : public CDbEntity {
public:
    FuzzEntity(IMObject* doc) : CDbEntity(doc, nullptr), label(MakeStr(u"wall")), name(new char16_t[kNameUnits])
    {
        m_id = kEntityId;
        std::memcpy(name.get(), u"door", 5 * sizeof(char16_t));
    }
    ~FuzzEntity() override { label->Release(); }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(kFuzzEntityKind);
        case MSG_EntGetId: return MRTNVAL(m_id);
        case MSG_MDMEnumObjData: return OnEnum(MPPTR);
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    // Everything but the label and the name, which are compared apart.
    bool SameNumbers(const FuzzEntity& o) const
    {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return same(width, o.width) && count == o.count && small == o.small && flags == o.flags && kind == o.kind &&
               addr == o.addr && color == o.color && same(pos.x, o.pos.x) && same(pos.y, o.pos.y) &&
               same(pos.z, o.pos.z);
    }

    IStr* label;
    std::unique_ptr<char16_t[]> name;   // exactly its capacity, so a write past it is seen
    double width = 2.5;
    uint32_t count = 3;
    int8_t small = -4;
    uint32_t flags = kFlagGuard;
    int32_t kind = 1;
    uint32_t addr = 0x7F000001;
    uint32_t color = 0xFF8000;
    GPOINT3D pos{1, 2, 3};

private:
    void* OnEnum(MSGP)
    {
        MPARMPTR(MSGS_MDMEnumObjData*, m);
        auto* mdm = AsView<IMetadata>(m->metadata);
        EnumDataStart(m->parm, mdm, u"fuzztest");
        Report(m, u"label", &label, MDT_STR);
        Report(m, u"name", name.get(), MDT_TEXT, nullptr, MdmTextCapacity(kNameUnits));
        Report(m, u"width", &width, MDT_DOUBLE);
        Report(m, u"count", &count, MDT_UINT32);
        Report(m, u"small", &small, MDT_INT8);
        Report(m, u"flags", &flags, MDT_FLAG, nullptr, reinterpret_cast<const void*>(uintptr_t(kFlagMask)));
        Report(m, u"kind", &kind, MDT_ENUM, kKinds, kKindValues);
        Report(m, u"addr", &addr, MDT_IPV4);
        Report(m, u"color", &color, MDT_COLOR);
        Report(m, u"pos", &pos, MDT_PT3);
        Report(m, nullptr, nullptr, MDT_MARK4);
        return IM_RTN_NOTHING;
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type,
                       const char16_t* texts = nullptr, const void* table = nullptr)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, texts, table, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
};

struct Scratch {
    Scratch()
    {
        const std::string root = FuzzScratchFolder("kvfuzzxml");
        in = root + "/in.xml";
        out = root + "/out.xml";
        wideIn.assign(in.begin(), in.end());
        wideOut.assign(out.begin(), out.end());
        FuzzCoreObjects();
        pgp[hMetadata] = MakeMetadata();
        FuzzCheck(pgp[hMetadata] != nullptr);
    }
    std::string in, out;
    std::u16string wideIn, wideOut;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void Write(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

// The exported text of the entity imported onto a fresh one, and that one's export.
void CheckRoundTrip(const Scratch& s, FuzzEntity* entity)
{
    FuzzCheck(ExportXML(entity, s.wideOut.c_str()) == 0);
    const std::string first = Slurp(s.out);
    FuzzDoc doc;
    auto* copy = new FuzzEntity(&doc);
    new FuzzEvent(copy);   // the entity's child, as on the first
    doc.entity = copy;
    Write(s.in, first.data(), first.size());
    FuzzCheck(ImportXML(copy, s.wideIn.c_str()) == XMLERR_NONE);
    FuzzCheck(copy->label->StrText() == std::u16string(entity->label->StrText()));
    FuzzCheck(std::u16string(copy->name.get()) == std::u16string(entity->name.get()));
    FuzzCheck(copy->SameNumbers(*entity));
    FuzzCheck(ExportXML(copy, s.wideOut.c_str()) == 0);
    FuzzCheck(Slurp(s.out) == first);
    copy->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scratch s;
    Write(s.in, data, size);
    FuzzDoc doc;
    auto* entity = new FuzzEntity(&doc);
    auto* event = new FuzzEvent(entity);
    doc.entity = entity;
    auto* before = new FuzzEntity(&doc);

    const uint32_t result = ImportXML(entity, s.wideIn.c_str());
    FuzzCheck(result <= XMLERR_TOP_LEVEL);
    FuzzCheck(std::find(entity->name.get(), entity->name.get() + kNameUnits, u'\0') != entity->name.get() + kNameUnits);
    FuzzCheck((entity->flags & ~kFlagMask) == (kFlagGuard & ~kFlagMask));
    // A name of the table gives its value, any other name 0.
    FuzzCheck(entity->kind == 0 || entity->kind == 1 || entity->kind == 2);
    const bool changed = !entity->SameNumbers(*before) || entity->label->StrText() != std::u16string(u"wall") ||
                         std::u16string(entity->name.get()) != u"door";
    if (changed)
        FuzzCheck(event->trusted == 0 && doc.allowed == 0);
    if (doc.allowed == 0 || event->trusted == 0)
        FuzzCheck(doc.allowed == 0);

    before->Release();

    CheckRoundTrip(s, entity);
    entity->Release();
    return 0;
}
