/*
 * Single-value helpers for the metadata manager. Text comparison and enum lookup go through the
 * services object, and they give false or 0 when it is absent. A field's table pointer is read as
 * a plain number: a capacity for inline texts, a bit mask for flags. No state is kept between
 * calls.
 */
#include "metadata/MdmValues.h"

#include <cstring>

#include "basekit/core/GPTable.h"
#include "basekit/services/Services.h"

// The services comparison returns 0 for equal texts. Any other result, or a missing argument or
// services object, counts as different.
bool MdmSameText(const char16_t* a, const char16_t* b)
{
    IMObject* svc = pgp[hServices];
    if (!a || !b || !svc)
        return false;
    MSGS_SvcWCmp cmp{a, b};
    return MsgI32(svc->Msg(MSG_SvcWCmp, &cmp)) == 0;
}

size_t MdmPlainSize(uint32_t type)
{
    switch (type) {
    case MDT_BOOL:
    case MDT_INT8:
    case MDT_UINT8: return 1;
    case MDT_INT16:
    case MDT_UINT16: return 2;
    case MDT_ID:
    case MDT_INT32:
    case MDT_UINT32:
    case MDT_ENUM:
    case MDT_IPV4:
    case MDT_HEX:
    case MDT_FLOAT:
    case MDT_COLOR:
    case MDT_LAYER:
    case MDT_LSTYLE:
    case MDT_FSTYLE:
    case MDT_LWEIGHT:
    case MDT_FLOAT2:
    case MDT_REF66:
    case MDT_MATERIAL: return 4;
    case MDT_INT64:
    case MDT_UINT64:
    case MDT_TIME:
    case MDT_DOUBLE:
    case MDT_ANGLE:
    case MDT_ANGLE2:
    case MDT_LENGTH: return 8;
    case MDT_PT2:
    case MDT_SIZE2: return sizeof(GPOINT2D);
    case MDT_PT3:
    case MDT_SIZE3: return sizeof(GPOINT3D);
    case MDT_MATRIX: return sizeof(TMATD);
    case MDT_VEC4: return 4 * sizeof(double);
    case MDT_LINEATR: return sizeof(MDMLINEATR);
    case MDT_FILLATR: return sizeof(MDMFILLATR);
    case MDT_TEXTSTYLE: return sizeof(MDMTEXTSTYLE);
    case MDT_ARROW: return sizeof(MDMARROW);
    case MDT_VIEW: return sizeof(MDMVIEW);
    case MDT_IRECT: return sizeof(MDMIRECT);
    }
    return 0;
}

uint32_t MdmCapacityOf(const void* table)
{
    // The pointer's value is the capacity itself and is never dereferenced. A value too large for
    // 32 bits yields 0, which means no capacity.
    const auto units = reinterpret_cast<uintptr_t>(table);
    return units > UINT32_MAX ? 0 : static_cast<uint32_t>(units);
}

bool MdmCopyText(char16_t* field, uint32_t capacity, const char16_t* text)
{
    if (!field || capacity == 0)
        return false;
    uint32_t n = 0;
    if (text) {
        // At most capacity − 1 units are copied, leaving room for the terminator. With capacity 4,
        // the text abcdef stores abc; a null text stores an empty one.
        while (n + 1 < capacity && text[n])
            ++n;
        std::memmove(field, text, n * sizeof(char16_t));
    }
    field[n] = 0;
    return true;
}

uint32_t MdmTextLength(const char16_t* field, uint32_t capacity, uint32_t limit)
{
    const uint32_t most = capacity ? capacity - 1 : limit;
    uint32_t n = 0;
    while (field && n < most && field[n])
        ++n;
    return n;
}

int32_t MdmEnumValueOf(const char16_t* names, const void* table, const char16_t* word)
{
    IMObject* svc = pgp[hServices];
    if (!names || !word || !svc)
        return 0;
    MSGS_SvcFindStr find{names, word};
    const int32_t position = MsgI32(svc->Msg(MSG_SvcFindStr, &find));
    // Positions from the services search start at 1, so 0 or less means the word is absent.
    if (position <= 0)
        return 0;
    if (!table)
        return position - 1;
    const auto* values = static_cast<const int32_t*>(table);
    for (int32_t i = 0; i < position; ++i) {
        if (values[i] < 0)
            return 0;   // the table ends before the word's place
    }
    // For example, Mid Far Left is fourth in kJustifyTexts, so with kJustifyValues it yields
    // values[3], which is 9.
    return values[position - 1];
}

void MdmSetFlag(void* field, const void* mask, bool on)
{
    auto* word = static_cast<uint32_t*>(field);
    // Only the low 32 bits of the mask pointer are used. When on, they are ORed in; when off, they
    // are cleared; all other bits are kept.
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mask));
    *word = on ? (*word | bits) : (*word & ~bits);
}
