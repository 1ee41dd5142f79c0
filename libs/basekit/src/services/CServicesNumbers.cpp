// The services object's number-to-text messages. Each writes a terminated
// text at the caller's cursor and leaves the cursor on the terminator, so
// that calls chain.
#include "basekit/geometry/GeomTypes.h"
#include "services/CServices.h"
#include "services/SvcNumText.h"

using namespace svcnum;

namespace {


// Terminates at end and moves the cursor there.
void* Done(char16_t** cursor, char16_t* end)
{
    *end = 0;
    *cursor = end;
    return IM_RTN_NOTHING;
}

// Both the cursor and the buffer it points at must be non-null; otherwise nothing is written and
// the cursor stays where it was.
bool Writable(char16_t* const* cursor) { return cursor && *cursor; }

} // namespace

void* CServices::OnIntToW(MSGP)
{
    MPARMPTR(MSGS_SvcIntToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutInt(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnInt64ToW(MSGP)
{
    MPARMPTR(MSGS_SvcInt64ToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutInt(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnUIntToW(MSGP)
{
    MPARMPTR(MSGS_SvcUIntToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutUInt(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnUInt64ToW(MSGP)
{
    MPARMPTR(MSGS_SvcUInt64ToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutUInt(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnHexDigits(MSGP)
{
    MPARMPTR(MSGS_SvcUIntToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutHexDigits(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnHexToW(MSGP)
{
    MPARMPTR(MSGS_SvcHexToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutHex(*m->cursor, m->value, m->width)) : IM_RTN_NOTHING;
}

void* CServices::OnHex64ToW(MSGP)
{
    MPARMPTR(MSGS_SvcHex64ToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutHex(*m->cursor, m->value, m->width)) : IM_RTN_NOTHING;
}

void* CServices::OnDblToW(MSGP)
{
    MPARMPTR(MSGS_SvcDblToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, PutG(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnDblToWP(MSGP)
{
    MPARMPTR(MSGS_SvcDblToWP*, m);
    if (!Writable(m->cursor))
        return IM_RTN_NOTHING;
    return Done(m->cursor, PutGP(*m->cursor, m->value, m->width, m->precision));
}

void* CServices::OnPt2ToW(MSGP)
{
    MPARMPTR(MSGS_SvcPt2ToW*, m);
    // A null point writes nothing, just like a null cursor.
    if (!Writable(m->cursor) || !m->point)
        return IM_RTN_NOTHING;
    // The coordinates are joined by a bare comma, with no blank after it.
    char16_t* p = PutG(*m->cursor, m->point->x);
    *p++ = u',';
    return Done(m->cursor, PutG(p, m->point->y));
}

void* CServices::OnPt3ToW(MSGP)
{
    MPARMPTR(MSGS_SvcPt3ToW*, m);
    if (!Writable(m->cursor) || !m->point)
        return IM_RTN_NOTHING;
    char16_t* p = PutG(*m->cursor, m->point->x);
    *p++ = u',';
    p = PutG(p, m->point->y);
    *p++ = u',';
    return Done(m->cursor, PutG(p, m->point->z));
}

void* CServices::OnDottedToW(MSGP)
{
    MPARMPTR(MSGS_SvcUIntToW*, m);
    if (!Writable(m->cursor))
        return IM_RTN_NOTHING;
    char16_t* p = *m->cursor;
    for (int shift = 24; shift >= 0; shift -= 8) {
        p = PutUInt(p, (m->value >> shift) & 0xFF);
        if (shift)
            *p++ = u'.';
    }
    return Done(m->cursor, p);
}

void* CServices::OnAngleToW(MSGP)
{
    MPARMPTR(MSGS_SvcDblToW*, m);
    // The value is multiplied by 180 and divided by kGeomPi before it is written, turning radians
    // into degrees.
    return Writable(m->cursor) ? Done(m->cursor, PutG(*m->cursor, m->value * 180 / kGeomPi)) : IM_RTN_NOTHING;
}

void* CServices::OnPut2Digits(MSGP)
{
    MPARMPTR(MSGS_SvcUIntToW*, m);
    return Writable(m->cursor) ? Done(m->cursor, Put2Digits(*m->cursor, m->value)) : IM_RTN_NOTHING;
}

void* CServices::OnDigitsCode(MSGP)
{
    MPARMPTR(MSGS_SvcDigitsCode*, m);
    // The three low decimal digits are packed as characters, with the units in the low byte, then
    // tens, then hundreds, and the low byte of c on top. For value 42 and c 'A' this gives
    // 0x41303432; higher digits are dropped, so 1234 packs as '4','3','2'.
    uint32_t code = static_cast<uint32_t>('0' + m->value % 10) | static_cast<uint32_t>('0' + m->value / 10 % 10) << 8 |
                    static_cast<uint32_t>('0' + m->value / 100 % 10) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(m->c)) << 24;
    return MsgParm(code);
}

void* CServices::OnPutDigitsRev(MSGP)
{
    MPARMPTR(MSGS_SvcPutDigitsRev*, m);
    if (!m->out)
        return IM_RTN_NOTHING;
    // Writing starts at out itself, not at a cursor, and no cursor is moved afterwards.
    char16_t* p = m->out;
    for (const char16_t* s = m->prefix; s && *s; ++s)
        *p++ = *s;
    uint32_t value = m->value;
    // Exactly count digits are written, least significant first and padded with zeros, so 123 with
    // count 5 gives "32100"; a count of 0 writes only the prefix.
    for (uint32_t i = 0; i < m->count; ++i, value /= 10)
        *p++ = static_cast<char16_t>(u'0' + value % 10);
    *p = 0;
    return IM_RTN_NOTHING;
}
