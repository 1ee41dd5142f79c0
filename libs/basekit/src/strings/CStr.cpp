/*
 * Implements the string object's message handler and the storage and editing core beneath it. Msg
 * maps each string message id onto a member. Need, Clear, InsertN, DeleteN and TruncateTo keep
 * m_buf ending in a 0 unit at m_len with m_cap units reserved, and the setters, appenders and
 * editors below go through them. Growth rounds up to whole multiples of m_grow and never lets a
 * string exceed kMaxUnits. The scan cursor m_pos sits beside the text, and Clear puts it back to
 * 0.
 */
#include "strings/CStr.h"
#include "strings/StrChars.h"

#include <cstring>
#include <new>
#include <string>

#include "basekit/services/Services.h"
#include "basekit/system/ISystem.h"
#include "strings/SvcCall.h"

namespace {

// The most units one string may hold: its byte size must stay a 32-bit
// number, as the serialised form and the byte-size messages give it.
constexpr uint64_t kMaxUnits = 0x7FFFFFFE;




} // namespace

CStr::CStr()
{
    // One allocation of one grow step; the factories answer null when it fails.
    m_buf = static_cast<char16_t*>(SysAlloc(kDefaultGrow * sizeof(char16_t)));
    // When the allocation fails, m_buf stays null and m_cap stays 0, which is what Valid()
    // reports.
    if (m_buf) {
        m_cap = kDefaultGrow;
        m_buf[0] = 0;
    }
}

CStr::~CStr()
{
    if (m_buf)
        SysFree(m_buf);
}

void* CStr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ObjCopy: return OnClone();
    case MSG_ObjDType: return MRTNVAL(DT_STRING);
    case MSG_ObjSerialize: return OnSerialize(MPPTR);
    case MSG_ObjDeserialize: return OnDeserialize(MPPTR);

    case MSG_StrIsStr: return IM_RTN_TRUE;
    case MSG_StrClone: return OnClone();
    case MSG_StrClear: Clear(); return IM_RTN_NOTHING;
    case MSG_StrLength: return Len();
    case MSG_StrText: return Buffer();
    case MSG_StrReset: return OnReset(MPPTR);
    case MSG_StrCopyTo:
    case MSG_StrCopyTo2: return OnCopyTo(MPPTR);
    case MSG_StrCopyToA: return OnCopyToA(MPPTR);
    case MSG_StrSetStr: return OnSetStr(MPPTR);
    case MSG_StrSetA: return OnSetA(MPPTR);
    case MSG_StrSet: return OnSet(MPPTR);
    case MSG_StrSetUpTo: return OnSetUpTo(MPPTR);
    case MSG_StrSetNA: return OnSetNA(MPPTR);
    case MSG_StrSetN: return OnSetN(MPPTR);
    case MSG_StrCompareNoCase2: return OnCompareNoCase2(MPPTR);
    case MSG_StrCompareNoCase: return OnCompareNoCase(MPPTR);
    case MSG_StrCompare: return OnCompare(MPPTR);
    case MSG_StrCompareN: return OnCompareN(MPPTR);
    case MSG_StrAppendStr: return OnAppendStr(MPPTR);
    case MSG_StrAppendA: return OnAppendA(MPPTR);
    case MSG_StrAppend: return OnAppend(MPPTR);
    case MSG_StrInsertStr: return OnInsertStr(MPPTR);
    case MSG_StrInsert: return OnInsert(MPPTR);
    case MSG_StrInsertChar: return OnInsertChar(MPPTR);
    case MSG_StrDelete: return OnDelete(MPPTR);
    case MSG_StrReserve: return OnReserve(MPPTR);
    case MSG_StrSwapBytes: return OnSwapBytes();
    case MSG_StrCountLines: return OnCountLines();
    case MSG_StrIsWide: return OnIsWide();
    case MSG_StrSetLineEnds: return OnSetLineEnds(MPPTR);
    case MSG_StrKey: return OnKey(MPPTR);
    case MSG_StrGrow: return OnGrow(MPPTR);
    case MSG_StrTruncate: return OnTruncate(MPPTR);
    case MSG_StrAppendChar: return OnAppendChar(MPPTR);
    case MSG_StrFind: return OnFind(MPPTR);
    case MSG_StrByteSize:
    // Counts the terminator too: "abc" (length 3) answers 2*3+2 = 8 bytes. The 64-bit product
    // cannot wrap even at kMaxUnits.
    case MSG_StrByteSize2: return MRTNVAL(2 * static_cast<uint64_t>(m_len) + 2);
    case MSG_StrSetGrowStep: return OnSetGrowStep(MPPTR);
    case MSG_StrAppendCRLF: AppendAscii("\r\n"); return IM_RTN_NOTHING;
    case MSG_StrAppendN: return OnAppendN(MPPTR);
    case MSG_StrAppendNA: return OnAppendNA(MPPTR);
    case MSG_StrCompact: return OnCompact();
    case MSG_StrReplace: return OnReplace(MPPTR);
    case MSG_StrCharAt: return OnCharAt(MPPTR);
    case MSG_StrAppendToFile: return OnAppendToFile(MPPTR);
    case MSG_StrChopChar: return OnChopChar(MPPTR);
    case MSG_StrSetExt: return OnSetExt(MPPTR);
    case MSG_StrDecodeHtml: return OnDecodeHtml();
    case MSG_StrUrlEncode: return OnUrlEncode();
    case MSG_StrToFolder: return OnToFolder();
    case MSG_StrRemoveChar: return OnRemoveChar(MPPTR);
    case MSG_StrSplitAt: return OnSplitAt(MPPTR);
    case MSG_StrBase64ToArray: return OnBase64ToArray();
    case MSG_StrUnescapeWeb: return OnUnescapeWeb();
    case MSG_StrEscapeWeb: return OnEscapeWeb();
    case MSG_StrExpandPath: return OnExpandPath();
    case MSG_StrFileName: return OnFileName();
    case MSG_StrFileExt: return OnFileExt();
    case MSG_StrToLower: return OnToLower();
    case MSG_StrStripExt: return OnStripExt();
    case MSG_StrCompactBlanks: return OnCompactBlanks();
    case MSG_StrCutAtChar: return OnCutAtChar(MPPTR);
    case MSG_StrToUpper: return OnToUpper();
    case MSG_StrToFileName: return OnToFileName();
    case MSG_StrLineStart: return OnLineStart(MPPTR);
    case MSG_StrLineOf: return OnLineOf(MPPTR);
    case MSG_StrTrimLeft: return OnTrimLeft();
    case MSG_StrTrimRight: return OnTrimRight();
    // Trimming the right end first means the left trim's DeleteN moves fewer units. The answer is
    // the left trim's.
    case MSG_StrTrim: OnTrimRight(); return OnTrimLeft();
    case MSG_StrAppendLF: AppendChar(u'\n'); return IM_RTN_NOTHING;

    // the scan cursor and reading
    case MSG_StrRewind: m_pos = 0; return IM_RTN_NOTHING;
    case MSG_StrPosPtr: return OnPosPtr();
    case MSG_StrGetPos: return MRTNVAL(m_pos);
    case MSG_StrSetPos: return OnSetPos(MPPTR);
    case MSG_StrScanChar: return OnScanChar(MPPTR);
    case MSG_StrScanMatchNoCase: return OnScanMatchNoCase(MPPTR);
    case MSG_StrSkipBlanks: SkipBlanks(); return IM_RTN_NOTHING;
    case MSG_StrNextLine: return OnNextLine();
    case MSG_StrSkipTo: return OnSkipTo(MPPTR);
    case MSG_StrScanUpTo: return OnScanUpTo(MPPTR);
    case MSG_StrGetChar: return OnGetChar();
    // At answers 0 past the end, so peeking at the end of the text gives 0 rather than reading
    // beyond m_len.
    case MSG_StrPeekChar: return MRTNVAL(At(m_pos));
    case MSG_StrScanTyped: return OnScanTyped(MPPTR);
    case MSG_StrAtEnd: return OnAtEnd(MPPTR);
    // Any nonzero parameter becomes 1, so m_lineMode only ever holds 0 or 1.
    case MSG_StrSetLineMode: m_lineMode = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_StrScanInt: return OnScanInt(MPPTR);
    case MSG_StrScanInt64: return OnScanInt64(MPPTR);
    case MSG_StrScanUInt: return OnScanUInt(MPPTR);
    case MSG_StrScanUInt64: return OnScanUInt64(MPPTR);
    case MSG_StrScanIPv4: return OnScanIPv4(MPPTR);
    case MSG_StrScanDouble:
    case MSG_StrScanDouble2: return OnScanDouble(MPPTR);
    case MSG_StrScanAngle:
    case MSG_StrScanAngle2: return OnScanAngle(MPPTR);
    case MSG_StrScanPt2: return OnScanPt2(MPPTR);
    case MSG_StrScanPt3: return OnScanPt3(MPPTR);
    case MSG_StrScanIdent: return OnScanIdent(MPPTR);
    case MSG_StrScanPath: return OnScanPath(MPPTR);
    case MSG_StrScanQuoted: return OnScanQuoted(MPPTR);
    case MSG_StrScanKeyword: return OnScanKeyword(MPPTR);
    case MSG_StrScanBool: return OnScanBool(MPPTR);
    case MSG_StrScanService: return OnScanService(MPPTR);
    case MSG_StrScanField: return OnScanField(MPPTR);
    case MSG_StrScanLine: return OnScanLine(MPPTR);
    case MSG_StrFindValue: return OnFindValue(MPPTR);
    case MSG_StrAppendKeyLine: return OnAppendKeyLine(MPPTR);
    case MSG_StrGetSection: return OnGetSection(MPPTR);
    case MSG_StrScanKeyEq: return OnScanKeyEq(MPPTR);
    case MSG_StrScanCodeLine: return OnScanCodeLine(MPPTR);
    case MSG_StrExpandVars: return OnExpandVars(MPPTR);
    case MSG_StrUnescape: return OnUnescape();
    case MSG_StrIniGet: return OnIniGet(MPPTR);
    case MSG_StrScanToken: return OnScanToken(MPPTR);

    // appending formatted values
    case MSG_StrAppendInt: return OnAppendInt(MPPTR);
    case MSG_StrAppendInt64: return OnAppendInt64(MPPTR);
    case MSG_StrAppendUInt: return OnAppendUInt(MPPTR);
    case MSG_StrAppendUInt64: return OnAppendUInt64(MPPTR);
    case MSG_StrAppendHexByte: return OnAppendHexByte(MPPTR);
    case MSG_StrAppendHex: return OnAppendHex(MPPTR);
    case MSG_StrAppendHex64: return OnAppendHex64(MPPTR);
    case MSG_StrAppendDouble:
    case MSG_StrAppendDouble2: return OnAppendDouble(MPPTR);
    case MSG_StrAppendFixed: return OnAppendFixed(MPPTR);
    case MSG_StrAppendPt2: return OnAppendPt2(MPPTR);
    case MSG_StrAppendPt3: return OnAppendPt3(MPPTR);
    case MSG_StrAppendIPv4: return OnAppendIPv4(MPPTR);
    case MSG_StrAppendAngle:
    case MSG_StrAppendAngle2: return OnAppendAngle(MPPTR);
    case MSG_StrAppendTime:
    case MSG_StrAppendDate:
    case MSG_StrAppendDateTime: return OnAppendTimeText(MSGID, MPPTR);
    case MSG_StrAppendTyped: return OnAppendTyped(MPPTR);
    case MSG_StrAppendQuoted: return OnAppendQuoted(MPPTR);
    case MSG_StrAppend2Digits: return OnAppend2Digits(MPPTR);
    case MSG_StrAppendFloat:
    case MSG_StrAppendFloat2: return OnAppendFloat(MPPTR);
    case MSG_StrAppendPt2F: return OnAppendPt2F(MPPTR);
    case MSG_StrAppendPt3F: return OnAppendPt3F(MPPTR);
    case MSG_StrAppendAngleF:
    case MSG_StrAppendAngleF2: return OnAppendAngleF(MPPTR);
    }
    // Ids this object does not handle fall through to IM_RTN_IGNORED.
    return IM_RTN_IGNORED;
}

// ---- Storage ----------------------------------------------------------------

bool CStr::Need(uint32_t n)
{
    // Adds one unit for the terminator and works in 64 bits, so n = UINT32_MAX cannot wrap to 0.
    uint64_t need = static_cast<uint64_t>(n) + 1;
    if (need <= m_cap)
        return true;
    if (need > kMaxUnits)
        return false;
    // Whole grow steps, so that appending a unit at a time reallocates once
    // per step.
    uint64_t grow = m_grow;
    // Rounds up to a multiple of m_grow: with m_grow 260 and n 300, need is 301 and rounded is 260
    // * (560/260) = 520 units. When rounding would pass kMaxUnits, the exact need is used instead.
    uint64_t rounded = grow * ((grow + need - 1) / grow);
    if (rounded <= kMaxUnits)
        need = rounded;
    // Allocates fresh when there is no buffer yet, so Need also recovers a string whose
    // constructor allocation failed. On failure the old buffer and m_cap are left as they were.
    void* p = m_buf ? SysRealloc(m_buf, need * sizeof(char16_t)) : SysAlloc(need * sizeof(char16_t));
    if (!p)
        return false;
    m_buf = static_cast<char16_t*>(p);
    m_cap = static_cast<uint32_t>(need);
    return true;
}

void CStr::Clear()
{
    // Keep up to two grow steps of buffer so that a string cleared and
    // refilled over and over does not reallocate each time.
    Need(m_grow - 1);
    // Only a buffer above two grow steps is shrunk back to one step. If that reallocation fails,
    // the larger block is kept.
    if (m_cap > 2 * static_cast<uint64_t>(m_grow)) {
        void* p = SysRealloc(m_buf, static_cast<size_t>(m_grow) * sizeof(char16_t));
        if (p)
            m_buf = static_cast<char16_t*>(p);
    }
    // The recorded capacity drops to one step even when the block was not shrunk, so the next Need
    // past it reallocates.
    if (m_cap > m_grow)
        m_cap = m_grow;
    m_len = 0;
    m_pos = 0;
    m_buf[0] = 0;
}

void CStr::SetN(const char16_t* src, uint32_t n)
{
    n = LenN(src, n);
    // Checks whether src lies inside this string's own buffer, because Clear could shrink or move
    // the memory it points at.
    if (src >= m_buf && src < m_buf + m_cap) {
        // Clearing may move or shrink the buffer the text lives in.
        std::u16string copy(src, n);
        Clear();
        AppendN(copy.data(), n);
        return;
    }
    Clear();
    AppendN(src, n);
}

void CStr::SetNA(const char* src, uint32_t n)
{
    Clear();
    AppendNA(src, LenN(src, n));
}

void CStr::AppendN(const char16_t* src, uint32_t n)
{
    if (!src || n == 0)
        return;
    // A position of -1 makes InsertN append at m_len.
    InsertN(src, -1, n);
}

void CStr::AppendNA(const char* src, uint32_t n)
{
    if (!src || n == 0 || !Need(m_len + n))
        return;
    // Characters 0-255 are Latin-1: each byte is its own unit.
    for (uint32_t i = 0; i < n; ++i)
        m_buf[m_len + i] = static_cast<unsigned char>(src[i]);
    m_len += n;
    m_buf[m_len] = 0;
}

void CStr::AppendAscii(const char* s)
{
    AppendNA(s, static_cast<uint32_t>(std::strlen(s)));
}

void CStr::InsertN(const char16_t* src, int32_t pos, uint32_t n)
{
    if (!src || n == 0)
        return;
    // Refuses, leaving the string untouched, when the result would pass kMaxUnits. The sum is
    // taken in 64 bits so it cannot wrap.
    if (static_cast<uint64_t>(m_len) + n > kMaxUnits)
        return;
    // The source may lie in this very buffer, which growing can move.
    bool inside = src >= m_buf && src < m_buf + m_cap;
    // The offset is taken before Need, because src itself may dangle once the buffer moves.
    size_t offset = inside ? static_cast<size_t>(src - m_buf) : 0;
    if (!Need(m_len + n))
        return;
    // A negative position, or one beyond the length, appends at the end.
    uint32_t at = (pos < 0 || static_cast<uint32_t>(pos) > m_len) ? m_len : static_cast<uint32_t>(pos);
    std::u16string copy;
    if (inside) {
        copy.assign(m_buf + offset, n);
        src = copy.data();
    }
    // Moves the tail together with its terminator (m_len - at + 1 units), so the string stays
    // 0-ended without a separate store.
    std::memmove(m_buf + at + n, m_buf + at, (m_len - at + 1) * sizeof(char16_t));
    std::memcpy(m_buf + at, src, n * sizeof(char16_t));
    m_len += n;
}

uint32_t CStr::DeleteN(uint32_t pos, uint32_t n)
{
    if (n == 0 || pos > m_len)
        return m_len;
    // Clips n to what is left after pos: with length 5, pos 3 and n 10, two units are removed.
    if (n > m_len - pos)
        n = m_len - pos;
    std::memmove(m_buf + pos, m_buf + pos + n, (m_len - pos - n + 1) * sizeof(char16_t));
    m_len -= n;
    return m_len;
}

void CStr::TruncateTo(uint32_t n)
{
    // A larger n is ignored, so this only shortens the string.
    if (n <= m_len) {
        m_len = n;
        m_buf[n] = 0;
    }
}

int32_t CStr::FindText(const char16_t* what, uint32_t start)
{
    if (!what)
        return -1;
    uint32_t lw = WLen(what);
    // Gives -1 when start is at or past the end, or when the search text cannot fit between start
    // and the end. An empty search text gives -1 only at or past the end.
    if (start >= m_len || static_cast<uint64_t>(start) + lw > m_len)
        return -1;
    for (uint32_t i = start; i + lw <= m_len; ++i) {
        // Compares each window of lw units through the system's WCmpN service; the first window
        // that answers 0 is the result.
        MSGS_SvcWCmpN m{m_buf + i, what, lw};
        if (MsgI32(SvcCall(MSG_SvcWCmpN, &m)) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CStr::FindExact(const char16_t* what)
{
    // Plain code-unit search from index 0; a null search text gives -1.
    size_t at = what ? std::u16string_view(m_buf, m_len).find(what) : std::u16string_view::npos;
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

// ---- Generic messages --------------------------------------------------------

void* CStr::OnClone()
{
    return MakeStr(static_cast<IStr*>(this));
}

void* CStr::OnSerialize(MSGP)
{
    MPARMPTR(IArray*, stream);
    if (!stream)
        return IM_RTN_NOTHING;
    // Writes the unit count, then each unit as a 16-bit value, with no terminator. OnDeserialize
    // reads them back in that same order.
    stream->ArrayWrite32(m_len);
    for (uint32_t i = 0; i < m_len; ++i)
        stream->ArrayWrite16(m_buf[i]);
    return IM_RTN_TRUE;
}

void* CStr::OnDeserialize(MSGP)
{
    MPARMPTR(IArray*, stream);
    // The string is emptied before any check, so a failed read leaves it empty.
    Clear();
    uint32_t count = 0;
    if (!stream || !stream->ArrayRead32(&count))
        return IM_RTN_FALSE;
    // The count comes from outside data: it must fit in what the stream
    // still holds before anything is reserved for it.
    uint64_t left = static_cast<uint64_t>(stream->ArrayByteSize()) - stream->ArrayGetPos();
    // With a count of 0x10000000 and 100 bytes left, this refuses before reserving anything.
    if (static_cast<uint64_t>(count) * 2 > left || !Need(count))
        return IM_RTN_FALSE;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t unit = 0;
        if (!stream->ArrayRead16(&unit)) {
            // A short stream leaves the string empty rather than partly filled.
            TruncateTo(0);
            return IM_RTN_FALSE;
        }
        m_buf[i] = unit;
    }
    // The length is set only after all units are stored, then the terminator is written at m_len.
    m_len = count;
    m_buf[m_len] = 0;
    return IM_RTN_TRUE;
}

// ---- Setting -----------------------------------------------------------------

void* CStr::OnReset(MSGP)
{
    MPARMPTR(const char16_t*, s);
    SetN(s, UINT32_MAX);
    return Len();
}

void* CStr::OnCopyTo(MSGP)
{
    MPARMPTR(char16_t*, out);
    if (!out)
        return IM_RTN_NULL;
    // Copies m_len + 1 units including the terminator; the caller's buffer must hold that many.
    std::memcpy(out, m_buf, (m_len + 1) * sizeof(char16_t));
    return Len();
}

void* CStr::OnCopyToA(MSGP)
{
    MPARMPTR(char*, out);
    if (!out)
        return IM_RTN_NULL;
    MSGS_SvcWToA m{out, m_buf, 0};
    return SvcCall(MSG_SvcWToA, &m);
}

void* CStr::OnSetStr(MSGP)
{
    MPARMPTR(IStr*, other);
    if (!other) {
        TruncateTo(0);
        return Len();
    }
    CStr* o = AsCStr(other);
    // Setting a string from itself changes nothing.
    if (o == this)
        return Len();
    // When memory runs out, the old text stays. The copy brings the other string's terminator
    // along.
    if (Need(o->m_len)) {
        std::memcpy(m_buf, o->m_buf, (o->m_len + 1) * sizeof(char16_t));
        m_len = o->m_len;
    }
    return Len();
}

void* CStr::OnSetA(MSGP)
{
    MPARMPTR(const char*, s);
    Clear();
    if (!s)
        return Len();
    uint32_t n = static_cast<uint32_t>(std::strlen(s));
    if (!Need(n))
        return Len();
    MSGS_SvcAToW m{m_buf, s, 0};
    SvcCall(MSG_SvcAToW, &m);
    // The length is taken as the byte count of s, and the terminator is written over whatever the
    // service put there.
    m_len = n;
    m_buf[m_len] = 0;
    return Len();
}

void* CStr::OnSet(MSGP)
{
    MPARMPTR(const char16_t*, s);
    // Setting from this string's own text leaves it as it is and answers IM_RTN_NOTHING instead of
    // the length.
    if (s == m_buf)
        return IM_RTN_NOTHING;
    SetN(s, UINT32_MAX);
    return Len();
}

void* CStr::OnSetUpTo(MSGP)
{
    MPARMPTR(MSGS_StrSetUpTo*, m);
    if (!m)
        return Len();
    uint32_t n = 0;
    // Counts units up to the stop character or a 0, whichever comes first.
    if (m->src)
        while (m->src[n] && m->src[n] != m->stop)
            ++n;
    SetN(m->src, n);
    return Len();
}

void* CStr::OnSetNA(MSGP)
{
    MPARMPTR(MSGS_ArrayAppend*, m);
    if (m)
        SetNA(static_cast<const char*>(m->data), m->n);
    return Len();
}

void* CStr::OnSetN(MSGP)
{
    MPARMPTR(MSGS_StrSetN*, m);
    if (m)
        SetN(m->src, m->n);
    return Len();
}

// ---- Comparing ---------------------------------------------------------------

void* CStr::OnCompareNoCase2(MSGP)
{
    MPARMPTR(IStr*, other);
    MSGS_SvcWCmpI m{m_buf, other ? AsCStr(other)->m_buf : nullptr};
    return SvcCall(MSG_SvcWCmpI, &m);
}

void* CStr::OnCompareNoCase(MSGP)
{
    MSGS_SvcWCmpI m{m_buf, static_cast<const char16_t*>(MPPTR)};
    return SvcCall(MSG_SvcWCmpI, &m);
}

void* CStr::OnCompare(MSGP)
{
    MSGS_SvcWCmp m{m_buf, static_cast<const char16_t*>(MPPTR)};
    return SvcCall(MSG_SvcWCmp, &m);
}

void* CStr::OnCompareN(MSGP)
{
    MPARMPTR(MSGS_StrCompareN*, rec);
    if (!rec)
        return IM_RTN_INVALID;
    // An n of 0 means the whole length of the other text, and that length is written back into the
    // caller's record.
    if (rec->n == 0)
        rec->n = WLen(rec->other);
    MSGS_SvcWCmpN m{m_buf, rec->other, rec->n};
    return SvcCall(MSG_SvcWCmpN, &m);
}

void* CStr::OnFind(MSGP)
{
    MPARMPTR(MSGS_StrFind*, m);
    // A missing record answers -1, the same as no match.
    return MRTNVAL(m ? FindText(m->what, m->start) : -1);
}

// ---- Appending and inserting ---------------------------------------------------

void* CStr::OnAppendStr(MSGP)
{
    MPARMPTR(IStr*, other);
    if (other) {
        CStr* o = AsCStr(other);
        AppendN(o->m_buf, o->m_len);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendA(MSGP)
{
    MPARMPTR(const char*, s);
    if (s)
        AppendNA(s, static_cast<uint32_t>(std::strlen(s)));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppend(MSGP)
{
    MPARMPTR(const char16_t*, s);
    AppendN(s, WLen(s));
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendChar(MSGP)
{
    AppendChar(static_cast<char16_t>(reinterpret_cast<uintptr_t>(MPPTR)));
    return Len();
}

void* CStr::OnAppendN(MSGP)
{
    MPARMPTR(MSGS_StrAppendN*, m);
    if (m)
        AppendN(m->src, m->n);
    return IM_RTN_NOTHING;
}

void* CStr::OnAppendNA(MSGP)
{
    MPARMPTR(MSGS_ArrayAppend*, m);
    if (m)
        AppendNA(static_cast<const char*>(m->data), m->n);
    return IM_RTN_NOTHING;
}

void* CStr::OnInsertStr(MSGP)
{
    MPARMPTR(MSGS_StrInsertStr*, m);
    if (!m || !m->src)
        return IM_RTN_NOTHING;
    CStr* src = AsCStr(m->src);
    // An n of 0, or one beyond the other string's length, inserts the whole of it. InsertN copies
    // first when the other string is this one.
    uint32_t n = (m->n == 0 || m->n > src->m_len) ? src->m_len : m->n;
    InsertN(src->m_buf, m->pos, n);
    return IM_RTN_NOTHING;
}

void* CStr::OnInsert(MSGP)
{
    MPARMPTR(MSGS_StrInsert*, m);
    if (!m || !m->src)
        return IM_RTN_NOTHING;
    // An n of 0 means the whole 0-ended source text.
    InsertN(m->src, m->pos, m->n ? m->n : WLen(m->src));
    return IM_RTN_NOTHING;
}

void* CStr::OnInsertChar(MSGP)
{
    MPARMPTR(MSGS_StrInsertChar*, m);
    if (m) {
        char16_t ch = static_cast<char16_t>(m->ch);
        // The unit is inserted from a local copy, so its position rules are those of InsertN.
        InsertN(&ch, m->pos, 1);
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnDelete(MSGP)
{
    MPARMPTR(MSGS_StrDelete*, m);
    // Answers the new length, or the unchanged length when there is no record.
    return MRTNVAL(m ? DeleteN(m->pos, m->n) : m_len);
}

void* CStr::OnReplace(MSGP)
{
    MPARMPTR(MSGS_StrReplace*, m);
    if (!m)
        return IM_RTN_INVALID;
    // A max of 0 replaces nothing and answers the start position.
    if (m->max == 0)
        return MRTNVAL(m->start);
    // An empty search text would match at every place without consuming
    // anything: nothing to replace.
    if (!m->what || !m->what[0])
        return IM_RTN_INVALID;
    // The texts may point into this string, which the edits change.
    std::u16string what(m->what);
    // A null replacement text deletes each match.
    std::u16string with(m->with ? m->with : u"");
    uint32_t lw = static_cast<uint32_t>(what.size());
    uint32_t lr = static_cast<uint32_t>(with.size());
    // Replacing "a" with "aa" in "aXa" from 0 with max 2 goes "aaXa" (pos 2), then "aaXaa" (pos
    // 5), and answers 5.
    int64_t pos = m->start;
    for (uint32_t i = 0; i < m->max; ++i) {
        pos = FindText(what.c_str(), static_cast<uint32_t>(pos));
        // Running out of matches before max answers invalid, while replacements already done stay
        // in place.
        if (pos < 0)
            return IM_RTN_INVALID;
        DeleteN(static_cast<uint32_t>(pos), lw);
        InsertN(with.c_str(), static_cast<int32_t>(pos), lr);
        // Searching again after the inserted text keeps a replacement that contains the search
        // text from being matched again.
        pos += lr;
    }
    return MRTNVAL(pos);
}

// ---- Storage messages ----------------------------------------------------------

void* CStr::OnReserve(MSGP)
{
    // Only capacity changes; length and text stay as they are.
    Need(MsgU32(MPPTR));
    return IM_RTN_NOTHING;
}

void* CStr::OnGrow(MSGP)
{
    // The sum is taken in 64 bits and checked against kMaxUnits, so a huge count is refused rather
    // than wrapping.
    uint64_t n = static_cast<uint64_t>(m_len) + MsgU32(MPPTR);
    if (n <= kMaxUnits && Need(static_cast<uint32_t>(n))) {
        // The caller fills the new units; until then they hold 0, never
        // stale memory.
        std::memset(m_buf + m_len, 0, (n - m_len) * sizeof(char16_t));
        m_len = static_cast<uint32_t>(n);
        m_buf[m_len] = 0;
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnTruncate(MSGP)
{
    // Sets the length to n exactly: shorter cuts the text, longer pads it with 0 units. If memory
    // runs out, nothing changes.
    uint32_t n = MsgU32(MPPTR);
    if (!Need(n))
        return IM_RTN_NOTHING;
    if (n > m_len)
        std::memset(m_buf + m_len, 0, (n - m_len) * sizeof(char16_t));
    m_len = n;
    m_buf[m_len] = 0;
    return IM_RTN_NOTHING;
}

void* CStr::OnSetGrowStep(MSGP)
{
    // A grow step of 0 would make every growth divide by zero: refused.
    uint32_t n = MsgU32(MPPTR);
    if (n > 0 && n <= kMaxUnits)
        m_grow = n;
    return IM_RTN_NOTHING;
}

void* CStr::OnCompact()
{
    // Shrinks the block to exactly the text plus terminator. A failed reallocation keeps the old
    // block and capacity.
    void* p = SysRealloc(m_buf, (static_cast<size_t>(m_len) + 1) * sizeof(char16_t));
    if (p) {
        m_buf = static_cast<char16_t*>(p);
        m_cap = m_len + 1;
    }
    return IM_RTN_NOTHING;
}

void* CStr::OnCharAt(MSGP)
{
    return MRTNVAL(At(MsgU32(MPPTR)));
}

void* CStr::OnChopChar(MSGP)
{
    char16_t ch = static_cast<char16_t>(MsgU32(MPPTR));
    // A ch of 0 removes the last unit whatever it is. Otherwise it is removed only when it equals
    // ch. An empty string answers false.
    if (m_len == 0 || (ch != 0 && m_buf[m_len - 1] != ch))
        return IM_RTN_FALSE;
    TruncateTo(m_len - 1);
    return IM_RTN_TRUE;
}

void* CStr::OnCutAtChar(MSGP)
{
    char16_t ch = static_cast<char16_t>(MsgU32(MPPTR));
    // Cuts at the first occurrence of ch and answers true; the text stays whole and the answer is
    // false when ch is absent.
    for (uint32_t i = 0; i < m_len; ++i) {
        if (m_buf[i] == ch) {
            TruncateTo(i);
            return IM_RTN_TRUE;
        }
    }
    return IM_RTN_FALSE;
}

void* CStr::OnRemoveChar(MSGP)
{
    char16_t ch = static_cast<char16_t>(MsgU32(MPPTR));
    uint32_t out = 0;
    // Compacts in place: out never passes i, so each kept unit is written at or before where it
    // was read.
    for (uint32_t i = 0; i < m_len; ++i)
        if (m_buf[i] != ch)
            m_buf[out++] = m_buf[i];
    TruncateTo(out);
    return IM_RTN_NOTHING;
}

void* CStr::OnSplitAt(MSGP)
{
    MPARMPTR(MSGS_StrSplitAt*, m);
    if (!m || !m->sep)
        return IM_RTN_NULL;
    std::u16string_view text(m_buf, m_len);
    // Exact search for the separator: "key=value" split at "=" leaves "key" here and puts "value"
    // into out.
    size_t at = text.find(m->sep);
    if (at == std::u16string_view::npos) {
        // With no separator, a given output string is emptied and this string is unchanged.
        if (m->out)
            m->out->StrClear();
        return IM_RTN_NULL;
    }
    // Without a given output string a new one is made; if that fails, this string stays unchanged.
    IStr* out = m->out ? m->out : MakeStr();
    if (!out)
        return IM_RTN_NULL;
    size_t after = at + WLen(m->sep);
    // The tail is copied out before truncation, because m_buf + after points into this string.
    out->StrSetN(m_buf + after, static_cast<uint32_t>(m_len - after));
    TruncateTo(static_cast<uint32_t>(at));
    return out;
}

void* CStr::OnTrimLeft()
{
    uint32_t i = 0;
    // Tab, LF, CR and space count as blanks here, whatever the line mode.
    while (i < m_len && (m_buf[i] == u'\t' || m_buf[i] == u'\n' || m_buf[i] == u'\r' || m_buf[i] == u' '))
        ++i;
    DeleteN(0, i);
    return IM_RTN_NOTHING;
}

void* CStr::OnTrimRight()
{
    uint32_t n = m_len;
    while (n > 0 && (m_buf[n - 1] == u'\t' || m_buf[n - 1] == u'\n' || m_buf[n - 1] == u'\r' || m_buf[n - 1] == u' '))
        --n;
    TruncateTo(n);
    return IM_RTN_NOTHING;
}
