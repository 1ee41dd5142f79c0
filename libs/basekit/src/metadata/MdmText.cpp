// The text forms of fields: key=value lines written and read back through
// the string object's typed forms, fields set from text one by one, and the
// text of each field sent to a receiver (the XML export).

#include <charconv>
#include <cstring>
#include <string>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "metadata/CMetadata.h"
#include "metadata/MdmValues.h"

namespace {

// Texts sent to a receiver are cut to this many units, terminator included.
constexpr uint32_t kFieldTextUnits = 1024;

// The services object's parsers read a value at a cursor and store the
// character that ended it; their records differ only in the type of out.
struct SvcParse {
    const char16_t** cursor;
    void* out;
    char16_t* end;
};

uint32_t Parse(uint32_t parser, const char16_t** cursor, void* out)
{
    IMObject* svc = pgp[hServices];
    char16_t end = 0;
    SvcParse m{cursor, out, &end};
    return svc ? MsgU32(svc->Msg(parser, &m)) : 0;
}

// Hexadecimal with a "0x" prefix, except that zero is plain "0".
void AppendHexPrefixed(IStr* out, uint32_t v)
{
    if (v == 0) {
        out->StrAppendChar(u'0');
        return;
    }
    char buf[16] = "0x";
    auto r = std::to_chars(buf + 2, buf + sizeof buf - 1, v, 16);
    *r.ptr = 0;
    out->StrAppendA(buf);
}

// Values in fixed notation with six decimals, separated by sep.
void AppendFixedRow(IStr* out, const double* v, uint32_t n, const char16_t* sep)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (i)
            out->StrAppend(sep);
        out->StrAppendFixed(v[i], 0, 6);
    }
}

template <class T>
T Read(const void* field)
{
    T v;
    std::memcpy(&v, field, sizeof v);
    return v;
}

// The text form of a field; false for a type that is not sent. *none is set
// for the markers, which are sent without text.
bool FieldText(const MSGS_MDMDataItem* item, IStr* out, bool* none)
{
    const void* f = item->data;
    *none = false;
    switch (item->type) {
    case MDT_MARK1:
    case MDT_MARK4:
    case MDT_MARK5:
    case MDT_MARK6: *none = true; return true;
    }
    if (!f)
        return false;
    switch (item->type) {
    case MDT_ID:
    case MDT_LWEIGHT:
    case MDT_REF66: out->StrAppendUInt(Read<uint32_t>(f)); return true;
    case MDT_UINT8: out->StrAppendUInt(Read<uint8_t>(f)); return true;
    case MDT_UINT16: out->StrAppendUInt(Read<uint16_t>(f)); return true;
    case MDT_INT8: out->StrAppendInt(Read<int8_t>(f)); return true;
    case MDT_INT16: out->StrAppendInt(Read<int16_t>(f)); return true;
    case MDT_UINT32: out->StrAppendInt(Read<int32_t>(f)); return true;
    case MDT_BOOL: out->StrAppend(Read<uint8_t>(f) ? u"yes" : u"no"); return true;
    case MDT_FLAG: out->StrAppend(MdmFlagIsSet(f, item->table) ? u"yes" : u"no"); return true;
    case MDT_ENUM: {
        IMObject* svc = pgp[hServices];
        MSGS_SvcEnumText e{Read<int32_t>(f), static_cast<const int32_t*>(item->table), item->texts};
        auto* word = svc && item->texts ? static_cast<const char16_t*>(svc->Msg(MSG_SvcEnumText, &e)) : nullptr;
        if (word)
            out->StrAppend(word);
        return true;
    }
    case MDT_TEXT:
    case MDT_TEXT2: {
        auto* text = static_cast<const char16_t*>(f);
        out->StrAppendN(text, MdmTextLength(text, MdmCapacityOf(item->table), kFieldTextUnits - 1));
        return true;
    }
    case MDT_STR:
    case MDT_STR2:
        if (IStr* s = Read<IStr*>(f))
            out->StrAppendStr(s);
        return true;
    case MDT_DOUBLE: out->StrAppendFixed(Read<double>(f), 0, 6); return true;
    case MDT_PT2:
    case MDT_SIZE2: AppendFixedRow(out, static_cast<const double*>(f), 2, u","); return true;
    case MDT_PT3:
    case MDT_SIZE3: AppendFixedRow(out, static_cast<const double*>(f), 3, u","); return true;
    case MDT_MATRIX:
        for (uint32_t row = 0; row < 4; ++row) {
            AppendFixedRow(out, static_cast<const double*>(f) + 4 * row, 4, u" ");
            out->StrAppendCRLF();
        }
        return true;
    case MDT_VEC4:
        AppendFixedRow(out, static_cast<const double*>(f), 4, u" ");
        out->StrAppendCRLF();
        return true;
    case MDT_COLOR: AppendHexPrefixed(out, Read<uint32_t>(f)); return true;
    }
    return false;
}

// Makes the field's string when it has none; null when none could be made.
IStr* FieldString(void* field)
{
    auto** slot = static_cast<IStr**>(field);
    if (!*slot)
        *slot = MakeStr();
    return *slot;
}

// Reads n doubles in a row.
bool ParseDoubles(const char16_t** cursor, double* out, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (!Parse(MSG_SvcParseDbl, cursor, out + i))
            return false;
    }
    return true;
}

// Sets one field from text; false when the text could not be read or the
// type has no text form here. Values are stored only when read in full.
bool SetFromText(const MDMMATCH& f, const char16_t* text)
{
    const char16_t* cursor = text;
    switch (f.type) {
    case MDT_BOOL: *static_cast<uint8_t*>(f.data) = MdmSameText(text, u"yes") ? 1 : 0; return true;
    case MDT_FLAG: MdmSetFlag(f.data, f.table, MdmSameText(text, u"yes")); return true;
    case MDT_ENUM: *static_cast<int32_t*>(f.data) = MdmEnumValueOf(f.texts, f.table, text); return true;
    case MDT_INT8:
    case MDT_UINT8:
    case MDT_INT16:
    case MDT_UINT16:
    case MDT_INT32:
    case MDT_UINT32:
    case MDT_COLOR:
    case MDT_LWEIGHT:
    case MDT_REF66: {
        int32_t v = 0;
        if (!Parse(MSG_SvcParseInt, &cursor, &v))
            return false;
        // The low bytes of the value, as wide as the field.
        std::memcpy(f.data, &v, MdmPlainSize(f.type));
        return true;
    }
    case MDT_FLOAT: {
        double v = 0;
        if (!Parse(MSG_SvcParseDbl, &cursor, &v))
            return false;
        *static_cast<float*>(f.data) = static_cast<float>(v);
        return true;
    }
    case MDT_DOUBLE:
    case MDT_ANGLE:
    case MDT_ANGLE2:
    case MDT_LENGTH: return Parse(MSG_SvcParseDbl, &cursor, f.data) != 0;
    case MDT_PT2:
    case MDT_SIZE2: {
        GPOINT2D p{};
        if (!Parse(MSG_SvcParsePt2, &cursor, &p))
            return false;
        std::memcpy(f.data, &p, sizeof p);
        return true;
    }
    case MDT_PT3:
    case MDT_SIZE3: {
        GPOINT3D p{};
        if (!Parse(MSG_SvcParsePt3, &cursor, &p))
            return false;
        std::memcpy(f.data, &p, sizeof p);
        return true;
    }
    case MDT_MATRIX:
    case MDT_VEC4: {
        double v[16];
        const uint32_t n = f.type == MDT_MATRIX ? 16 : 4;
        if (!ParseDoubles(&cursor, v, n))
            return false;
        std::memcpy(f.data, v, n * sizeof(double));
        return true;
    }
    case MDT_STR:
    case MDT_STR2: {
        IStr* s = FieldString(f.data);
        if (!s)
            return false;
        s->StrSet(text);
        return true;
    }
    case MDT_TEXT2: return MdmCopyText(static_cast<char16_t*>(f.data), MdmCapacityOf(f.table), text);
    }
    return false;
}

} // namespace

void* CMetadata::OnFieldToText(MSGP)
{
    MPARMPTR(MSGS_MDMDataItem*, item);
    if (!item || !item->parm)
        return IM_RTN_NOTHING;
    ObjRef<IStr> text(MakeStr());
    bool none = false;
    if (text && FieldText(item, text.Get(), &none)) {
        if (text->StrLength() >= kFieldTextUnits)
            text->StrTruncate(kFieldTextUnits - 1);
        MSGS_MDMFieldText m{item->key, none ? nullptr : text->StrText(), item->type};
        if (auto* receiver = static_cast<IMObject*>(item->parm->dest))
            receiver->Msg(MSG_MDMFieldText, &m);
    }
    ExpandIfAsked(item);
    return IM_RTN_NOTHING;
}

void* CMetadata::OnSendText(MSGP)
{
    MPARMPTR(MSGS_MDMObjSendText*, m);
    if (!m || !m->object || !m->receiver)
        return IM_RTN_NOTHING;
    MDPARM parm{m->receiver, 1, 0, 0, m->receiver, MDMODE_TEXT};
    Describe(m->object, &parm);
    return IM_RTN_NOTHING;
}

// When no field has the key nothing is set and no notice is sent.
void* CMetadata::OnSetText(MSGP)
{
    MPARMPTR(MSGS_MDMObjSetText*, m);
    MDMMATCH f;
    if (!m || !m->text || !FindField(m->object, m->key, &f))
        return IM_RTN_NOTHING;
    SetFromText(f, m->text);
    NotifyChanged(m->object, f.data);
    return IM_RTN_NOTHING;
}

void* CMetadata::OnToText(MSGP)
{
    MPARMPTR(MSGS_MDMObjText*, m);
    if (!m || !m->text)
        return IM_RTN_FALSE;
    ObjRef<IArray> fields(Collect(m->object, true, false, false, false));
    if (!fields)
        return IM_RTN_FALSE;
    for (uint32_t i = 0;; ++i) {
        auto* f = static_cast<MDMFIELD*>(fields->ArrayAt(i));
        if (!f)
            break;
        if (!f->key)
            continue;   // elements of an array field: written in their parent's line
        m->text->StrAppend(f->key);
        m->text->StrAppendChar(u'=');
        if (f->type == MDT_TEXT2) {
            // Quoted, as the reader expects it, and never read past the field.
            auto* inline_ = static_cast<const char16_t*>(f->data);
            std::u16string t(inline_, MdmTextLength(inline_, MdmCapacityOf(f->table), kFieldTextUnits - 1));
            m->text->StrAppendQuoted(t.c_str());
        } else {
            m->text->StrAppendTyped(f->type, f->data, f->texts, f->table);
        }
        m->text->StrAppendCRLF();
    }
    return IM_RTN_TRUE;
}

// Each field is looked for afresh from the start of the text, after a line
// feed, so that the order of the lines does not matter.
void* CMetadata::OnFromText(MSGP)
{
    MPARMPTR(MSGS_MDMObjText*, m);
    if (!m || !m->text || !m->object)
        return IM_RTN_FALSE;
    ObjRef<IArray> fields(Collect(m->object, true, false, false, false));
    ObjRef<IStr> scratch(MakeStr());
    if (!fields || !scratch)
        return IM_RTN_FALSE;
    bool all = true;
    for (uint32_t i = 0;; ++i) {
        auto* f = static_cast<MDMFIELD*>(fields->ArrayAt(i));
        if (!f)
            break;
        if (!f->key)
            continue;   // read with their parent
        std::u16string needle = u"\n";
        needle += f->key;
        needle += u'=';
        m->text->StrRewind();
        bool read = m->text->StrSkipTo(needle.c_str());
        if (read && f->type == MDT_TEXT2) {
            // Inline text is read into a string first and copied in cut to
            // the field's capacity.
            IStr* out = scratch.Get();
            read = m->text->StrScanQuoted(&out) &&
                MdmCopyText(static_cast<char16_t*>(f->data), MdmCapacityOf(f->table), scratch->StrText());
        } else if (read) {
            read = m->text->StrScanTyped(f->type, f->data, f->texts, f->table);
        }
        if (read)
            NotifyChanged(m->object, f->data);
        all = all && read;
    }
    return MsgParmBool(all);
}
