/*
 * Test doubles and a fixture for the metadata tests. FakeEntity answers the enumeration message by
 * reporting its EntityData fields to the manager in a fixed order. It answers the alternative
 * enumeration only when answerAlt is set, and the skip-attributes query from skipAtrs. It also
 * records the addresses that come with MSG_EntDataChanged. FakeTag is a child that reports one int
 * field. ParsingServices stands in front of the real services, handling four parse ids and
 * forwarding everything else. MetadataTest installs both before each test and restores the real
 * services after; its helpers copy the manager's field array into vectors.
 */
#pragma once
// A small drawing object that reports its fields as entities do, the
// services object with its number parsers, and a fixture with the metadata
// manager in its slot.

#include <KvCoreFixture.h>
#include <basekit/core/ObjRef.h>
#include <basekit/metadata/IMetadata.h>

#include <charconv>
#include <string>
#include <vector>

namespace mdmtest {

// Each text lines up with the value at the same place in kShapeValues: square 10, circle 20, star
// 30.
constexpr char16_t kShapes[] = u"square\0circle\0star\0";
constexpr int32_t kShapeValues[] = {10, 20, 30, -1};
// bold's mask, passed to the manager in the table pointer rather than as an address.
constexpr uint32_t kBoldMask = 0x4;
// label's capacity in UTF-16 units, terminator included.
constexpr uint32_t kLabelUnits = 8;

// The fields of the fake entity, in the order it reports them.
struct EntityData {
    uint32_t id = 7;
    double radius = 2.5;
    GPOINT2D p1{1, 2};
    GPOINT3D center{1, 2, 3};
    uint8_t visible = 1;
    int32_t secret = 42;                 // hidden
    int32_t shape = 20;                  // enumeration
    uint32_t style = kBoldMask | 0x1;    // flag "bold" is the mask 0x4
    uint32_t count = 0xFFFFFFFE;         // 16, written as signed
    int32_t level = -3;                  // 15, not sent as text
    uint32_t color = 0x00FF8000;
    IStr* name = nullptr;                // 50
    char16_t label[kLabelUnits] = u"abc";   // 55 with its capacity
    char16_t loose[4] = u"x";            // 55 without a stated capacity
    MDMLINEATR line{3, 0x0000FF, 2, 5};
    MDMTEXTSTYLE text{0.2, 1.0, 1.5, 0.0, 0, 1, 0};
    // Value-initialised, so fmtText starts null.
    MDMDIMSTYLE dim{};
    IArray* points = nullptr;            // 205
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class FakeEntity : public CDbObject {
public:
    explicit FakeEntity(IMObject* parent = nullptr) : CDbObject(parent, 0) {}
    ~FakeEntity() override
    {
        // The entity releases the objects it holds when destroyed, including ones the manager
        // stored by replacement.
        if (d.name)
            d.name->Release();
        if (d.dim.fmtText)
            d.dim.fmtText->Release();
        if (d.points)
            d.points->Release();
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_MDMEnumObjData: return OnEnum(MPPTR);
        case MSG_MDMEnumObjDataAlt: return OnEnumAlt(MPPTR);
        case MSG_MDMSkipAtrs: return MRTNVAL(skipAtrs ? 1 : 0);
        // Records the field address and answers nothing.
        case MSG_EntDataChanged: changed.push_back(MPPTR); return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }

    EntityData d;
    bool skipAtrs = false;
    bool answerAlt = false;
    std::vector<void*> changed;   // the field addresses of MSG_EntDataChanged

private:
    static void Report(const MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type,
                       const char16_t* texts = nullptr, const void* table = nullptr, uint32_t flags = 0)
    {
        // Each item passes m->parm back from the request. The table slot carries a mask, a value
        // table or a capacity, depending on the type.
        MSGS_MDMDataItem item{m->parm, key, data, type, texts, table, nullptr, flags};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }

    void* OnEnum(MSGP)
    {
        MPARMPTR(MSGS_MDMEnumObjData*, m);
        // The order matters: FieldsTest compares key lists and indexes with it.
        Report(m, u"id", &d.id, MDT_ID, nullptr, nullptr, 0x1);
        Report(m, u"radius", &d.radius, MDT_DOUBLE);
        Report(m, u"p1", &d.p1, MDT_PT2);
        Report(m, u"center", &d.center, MDT_PT3);
        Report(m, u"visible", &d.visible, MDT_BOOL);
        Report(m, u"secret", &d.secret, MDT_INT32, nullptr, nullptr, MDF_HIDDEN);
        Report(m, u"shape", &d.shape, MDT_ENUM, kShapes, kShapeValues);
        Report(m, u"bold", &d.style, MDT_FLAG, nullptr, reinterpret_cast<const void*>(uintptr_t{kBoldMask}));
        Report(m, u"count", &d.count, MDT_UINT32);
        Report(m, u"level", &d.level, MDT_INT32);
        Report(m, u"color", &d.color, MDT_COLOR);
        Report(m, u"name", &d.name, MDT_STR);
        // Only label states its capacity; loose states none, and the manager refuses to write it.
        Report(m, u"label", d.label, MDT_TEXT2, nullptr, MdmTextCapacity(kLabelUnits));
        Report(m, u"loose", d.loose, MDT_TEXT2);
        Report(m, u"lattr", &d.line, MDT_LINEATR);
        Report(m, u"tstyle", &d.text, MDT_TEXTSTYLE);
        Report(m, u"dstyle", &d.dim, MDT_DIMSTYLE);
        Report(m, u"points", &d.points, MDT_PTS2);
        Report(m, u"xform", d.matrix, MDT_MATRIX);
        // A keyless mark item, listed last.
        Report(m, nullptr, nullptr, MDT_MARK4);
        return IM_RTN_NOTHING;
    }

    void* OnEnumAlt(MSGP)
    {
        MPARMPTR(MSGS_MDMEnumObjData*, m);
        // IM_RTN_NULL sends the manager back to the ordinary enumeration, while IM_RTN_TRUE makes
        // "alt" the whole list.
        if (!answerAlt)
            return IM_RTN_NULL;
        Report(m, u"alt", &d.id, MDT_ID);
        return IM_RTN_TRUE;
    }
};

// An attribute child that reports one field of its own.
class FakeTag : public CDbObject {
public:
    // The attribute type is set after base construction and decides whether the manager asks this
    // child.
    FakeTag(IMObject* owner, uint32_t atrKind) : CDbObject(owner, 0) { m_atrType = atrKind; }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_MDMEnumObjData) {
            MPARMPTR(MSGS_MDMEnumObjData*, m);
            MSGS_MDMDataItem item{m->parm, u"tag", &value, MDT_INT32, nullptr, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &item);
            return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }
    int32_t value = 9;
};

// The services object with decimal number parsers of the shape the
// metadata manager calls: {cursor, out, end character}.
class ParsingServices : public IMObject {
public:
    explicit ParsingServices(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case 0x646: return ParseInt(static_cast<Rec*>(parm));
        case 0x648: return ParseDbl(static_cast<Rec*>(parm));
        case 0x652: return ParsePts(static_cast<Rec*>(parm), 2);
        case 0x653: return ParsePts(static_cast<Rec*>(parm), 3);
        }
        // Every other id goes to the real services object.
        return m_real->Msg(id, parm);
    }

private:
    struct Rec {
        const char16_t** cursor;
        void* out;
        char16_t* end;
    };

    // The text at the cursor narrowed to ASCII, blanks skipped.
    static std::string Narrow(const char16_t* p, size_t* skipped)
    {
        *skipped = 0;
        // Leading blanks and tabs are counted so the cursor can later step past them.
        while (p[*skipped] == u' ' || p[*skipped] == u'\t')
            ++*skipped;
        std::string s;
        // Copying stops at the terminator, at the first non-ASCII unit or at 255 characters, so
        // each index in s matches one unit after the blanks.
        for (const char16_t* q = p + *skipped; *q && *q < 128 && s.size() < 255; ++q)
            s.push_back(static_cast<char>(*q));
        return s;
    }

    template <class T>
    static bool Number(const char16_t** cursor, T* out, char16_t* end)
    {
        size_t skipped;
        std::string s = Narrow(*cursor, &skipped);
        const char* first = s.c_str();
        // from_chars accepts no leading plus, so it is stepped over; the offset below still counts
        // it because it is measured from s.c_str().
        if (*first == '+')
            ++first;
        auto r = std::from_chars(first, s.c_str() + s.size(), *out);
        if (r.ec != std::errc())
            return false;
        // For a cursor at "  12,3", skipped is 2 and r.ptr sits at index 2 of "12,3". at then
        // points at ',', which end receives, and the cursor moves on to "3".
        const char16_t* at = *cursor + skipped + (r.ptr - s.c_str());
        *end = *at;
        *cursor = *at ? at + 1 : at;
        return true;
    }

    static void* ParseInt(Rec* m) { return MsgParmBool(Number(m->cursor, static_cast<int32_t*>(m->out), m->end)); }
    static void* ParseDbl(Rec* m) { return MsgParmBool(Number(m->cursor, static_cast<double*>(m->out), m->end)); }
    static void* ParsePts(Rec* m, uint32_t n)
    {
        auto* v = static_cast<double*>(m->out);
        uint32_t got = 0;
        // Reads up to n comma-separated coordinates. "1,2" gives got 2, but "1 2" stops after one,
        // because the end character is ' '.
        while (got < n && Number(m->cursor, v + got, m->end)) {
            ++got;
            if (*m->end != u',')
                break;
        }
        // Answers the count of numbers read, not a success flag.
        return MsgParm(got);
    }

    IMObject* m_real;
};

class MetadataTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The real services are kept so unknown ids can be forwarded and the slot restored in
        // TearDown.
        m_realSvc = pgp[hServices];
        m_svc = new ParsingServices(m_realSvc);
        pgp[hServices] = m_svc;
        // The manager is made after the parsing services are in the slot.
        m_mdm.Reset(MakeMetadata());
        ASSERT_TRUE(m_mdm);
        m_ent = new FakeEntity();
    }
    void TearDown() override
    {
        // The real services go back into the slot before m_svc is deleted, so the slot never
        // points at a freed object.
        m_ent->Release();
        m_mdm.Reset();
        pgp[hServices] = m_realSvc;
        delete m_svc;
        KvCoreFixture::TearDown();
    }

    std::vector<MDMFIELD> Fields(bool expand, bool alt = false, bool skipOwn = false, bool hidden = false)
    {
        ObjRef<IArray> a(m_mdm->MDMObjGetFields(m_ent, expand, alt, skipOwn, hidden));
        std::vector<MDMFIELD> out;
        // A null array gives an empty vector.
        for (uint32_t i = 0; a && i < a->ArrayCount(); ++i)
            out.push_back(*static_cast<MDMFIELD*>(a->ArrayAt(i)));
        return out;
    }

    static std::vector<std::u16string> Keys(const std::vector<MDMFIELD>& fields)
    {
        std::vector<std::u16string> keys;
        for (const MDMFIELD& f : fields)
            keys.emplace_back(f.key ? f.key : u"<none>");
        return keys;
    }

    IMObject* m_realSvc = nullptr;
    ParsingServices* m_svc = nullptr;
    ObjRef<IMetadata> m_mdm;
    FakeEntity* m_ent = nullptr;
};

} // namespace mdmtest
