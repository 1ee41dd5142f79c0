/*
 * Holds, draws, lists, copies and stores the ordinate dimension: a record for the datum plus an
 * owned array of offset and leader-length pairs. It derives from the plain dimension base, not
 * CKvwDimOf, and reads, writes and sizes its record itself, because its body ends with a pair list
 * of any length. OnRecSize, OnWriteRec and OnReadRec agree on one layout. That layout is the style
 * front, a 16-bit count, a float bearing, three doubles, then 16 bytes per pair. Count guards each
 * use of the array.
 */
#include "entities/dimensions/CKvwODim2.h"

#include <cmath>

#include "base/CommonFields.h"
#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

namespace {

// The 30 bytes after the front are the count (2), the bearing as a float (4), and origin x, origin
// y and orglen as doubles (24).
constexpr uint32_t kBodyFixed = 30;
constexpr KvwDimKind kKind{KVWREC_ODIM2, 221, 0, kBodyFixed, true};
constexpr uint32_t kHeaderText = 222;
constexpr uint32_t kOrdinateText = 223;
constexpr uint32_t kGrow = 128;
constexpr uint32_t kAlign = 8;
constexpr double kHalfPi = 3.141592654 / 2;
enum : uint32_t { kJustStart = 3, kJustEnd = 5 };

} // namespace

CKvwODim2::CKvwODim2(IMObject* doc, IMObject* owner)
    : CKvwDim(doc, owner, kKind), m_odsets(MakeArray(sizeof(KVWORDINATE), kGrow, kAlign))
{
    InitDim(&m_rec.style, &m_rec.origin, false);
    // A non-negative datum leader length puts a new dimension's labels on the ahead side.
    m_rec.orglen = 1.0;
    Msg(MSG_EntDataChanged, nullptr);
}

CKvwODim2::~CKvwODim2()
{
    if (m_odsets)
        m_odsets->Release();
}

IMObject* MakeKvwODim2(IMObject* doc, IMObject* owner)
{
    return new CKvwODim2(doc, owner);
}

// A list handed over by key is used only when its elements are ordinates.
uint32_t CKvwODim2::Count() const
{
    if (!m_odsets || m_odsets->ArrayElemSize() != sizeof(KVWORDINATE))
        return 0;
    return m_odsets->ArrayCount();
}

void* CKvwODim2::OnDraw(MSGP)
{
    IMObject* gp = BeginDraw(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    const KVWODIM2& r = m_rec;
    const DIMSTYLE& s = r.style;
    const GPOINT2D u{std::cos(r.bearing), std::sin(r.bearing)};
    const GPOINT2D n{std::cos(r.bearing + kHalfPi), std::sin(r.bearing + kHalfPi)};
    const bool ahead = r.orglen >= 0;
    // One gap for every leader, on the datum leader's side.
    const double g = ahead ? s.ldrOfst : -static_cast<double>(s.ldrOfst);
    double bearing = 0;
    uint32_t just = ahead ? kJustStart : kJustEnd;
    // Ordinates along bearing 0 get labels turned a quarter turn through float precision, with
    // start and end justification swapped.
    if (r.bearing == 0) {
        bearing = static_cast<double>(static_cast<float>(kHalfPi));
        just = ahead ? kJustEnd : kJustStart;
    }
    const char16_t* tmpl = Template();
    Line(gp, r.origin, At(r.origin, r.orglen - g, n));
    // The datum label formats 0 through the same template that the ordinates use.
    FormatDimText(tmpl, WorkText(), s, 0, 0.0);
    SetText(At(r.origin, -g, n), bearing, just, 0);
    DrawText(gp, false);
    const uint32_t count = Count();
    for (uint32_t i = 0; i < count; ++i) {
        const auto* o = static_cast<const KVWORDINATE*>(m_odsets->ArrayAt(i));
        // Drawing stops at the first missing element.
        if (!o)
            break;
        const GPOINT2D p = At(r.origin, o->offset, u);
        Line(gp, p, At(p, o->length - g, n));
        // Labels show the offset without its sign, so ordinates on both sides of the datum read as
        // positive distances.
        FormatDimText(tmpl, WorkText(), s, 0, std::fabs(o->offset));
        SetText(At(p, -g, n), bearing, just, 0);
        DrawText(gp, false);
    }
    return IM_RTN_NULL;
}

void* CKvwODim2::OnListText(MSGP)
{
    auto* out = static_cast<IStr*>(MPPTR);
    // The header line is requested even when out is null; ordinate lines are added only when it is
    // not, one per pair, stopping at a missing element or a failed string.
    KvwListText(this, MPPTR, KvwText(kHeaderText), u"apd", m_rec.bearing, &m_rec.origin, m_rec.orglen);
    const uint32_t count = Count();
    for (uint32_t i = 0; out && i < count; ++i) {
        const auto* o = static_cast<const KVWORDINATE*>(m_odsets->ArrayAt(i));
        ObjRef<IStr> line(MakeStr());
        if (!o || !line)
            break;
        StrFormat(line.Get(), u"dd", KvwText(kOrdinateText), o->offset, o->length);
        out->StrAppendStr(line.Get());
    }
    return IM_RTN_NULL;
}

void* CKvwODim2::OnDuplicate(MSGP)
{
    CKvwODim2* copy = DuplicateDim(this, MPPTR, &CKvwODim2::m_rec);
    // The copy's constructor already made an empty list, which is released and replaced by a copy
    // of this one. If ArrayCopy fails, the copy keeps its empty list and is still returned.
    if (copy && m_odsets) {
        if (IArray* list = m_odsets->ArrayCopy()) {
            if (copy->m_odsets)
                copy->m_odsets->Release();
            copy->m_odsets = list;
        }
    }
    return static_cast<IEntity*>(copy);
}

// The datum moves; the bearing and the ordinates stay as they are.
void CKvwODim2::MovePoints(const TMATD& m)
{
    TFormP2(&m, &m_rec.origin);
}

void* CKvwODim2::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, u"ordinate_dim",
        {{u"dimstyle", &m_rec.style, MDT_DIMSTYLE}, {u"origin", &m_rec.origin, MDT_PT2},
            {u"bearing", &m_rec.bearing, MDT_ANGLE}, {u"orglen", &m_rec.orglen, MDT_LENGTH},
            {u"odsets", &m_odsets, MDT_OBJ}, {u"font", FontIdField(), MDT_REF66}});
}

// The pairs are read only when the record holds all that its count gives.
void* CKvwODim2::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        // Everything is read into locals, so m_rec, the template and the list change only after
        // the whole body has been read.
        KVWODIM2 r = m_rec;
        ObjRef<IStr> tmpl(MakeStr());
        if (!tmpl || !ReadFront(in, version, &r.style, tmpl.Get()))
            return false;
        const uint32_t n = in.Get16();
        // The bearing is stored as a float, so a saved bearing comes back rounded to float
        // precision.
        r.bearing = in.GetF32();
        r.origin.x = in.GetF64();
        r.origin.y = in.GetF64();
        r.orglen = in.GetF64();
        // Dividing what is left avoids overflow in n * 16. For example, n 3 needs 48 bytes; with
        // 40 left, 40 / 16 = 2 < 3, so the record is refused before anything is allocated.
        if (!in.Ok() || in.Left() / sizeof(KVWORDINATE) < n)
            return false;
        ObjRef<IArray> list(MakeArray(sizeof(KVWORDINATE), kGrow, kAlign));
        if (!list || (n > 0 && !list->ArrayAddCount(static_cast<int32_t>(n))))
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            auto* o = static_cast<KVWORDINATE*>(list->ArrayAt(i));
            o->offset = in.GetF64();
            o->length = in.GetF64();
        }
        if (!in.Ok())
            return false;
        CopyRecord(&m_rec, r);
        TakeRead(r.style, tmpl.Get(), nullptr);
        // The old list is released only once its replacement is complete.
        if (m_odsets)
            m_odsets->Release();
        m_odsets = list.Detach();
        return true;
    });
}

// A list longer than a record can count is not written: its size already
// refused the save.
void* CKvwODim2::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    const uint32_t count = Count();
    if (count > kKvwMaxOrdinates)
        return m ? m->cursor : IM_RTN_NULL;
    const uint32_t version = m ? m->version : 0;
    return KvwWriteRecord(this, MPPTR, [this, version, count](CBlockWriter& out) {
        const KVWODIM2& r = m_rec;
        KvwWriteDimFront(out, version, r.style);
        // The count fits in 16 bits because larger lists returned above.
        out.Put16(static_cast<uint16_t>(count));
        out.PutF32(static_cast<float>(r.bearing));
        out.PutF64(r.origin.x);
        out.PutF64(r.origin.y);
        out.PutF64(r.orglen);
        for (uint32_t i = 0; i < count; ++i) {
            const auto* o = static_cast<const KVWORDINATE*>(m_odsets->ArrayAt(i));
            // A missing element is written as zeros, so the body keeps the 16 bytes per pair that
            // OnRecSize counted.
            out.PutF64(o ? o->offset : 0.0);
            out.PutF64(o ? o->length : 0.0);
        }
    });
}

void* CKvwODim2::OnRecSize(MSGP)
{
    const uint32_t count = Count();
    if (count > kKvwMaxOrdinates)
        return MRTNVAL(kKvwRecCannotStore);
    // The size is the shared part, 30 fixed bytes and 16 per pair; for example, 3 ordinates add 30
    // + 48 = 78 bytes.
    return MRTNVAL(SharedSize(MsgU32(MPPTR)) + kBodyFixed + count * static_cast<uint32_t>(sizeof(KVWORDINATE)));
}
