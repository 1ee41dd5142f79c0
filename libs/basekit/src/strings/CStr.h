#pragma once
// The string object: a UTF-16 buffer that always ends in a 0 unit, grown in
// whole grow steps through the system object's memory messages, with a scan
// cursor for the reading messages.

#include <cassert>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/strings/IStr.h"

class CStr : public IStr {
public:
    static constexpr uint32_t kDefaultGrow = 260;

    CStr();
    ~CStr() override;

    void* Msg(uint32_t id, void* parm) override;

    // Direct access for the factories and for strings reading one another.
    const char16_t* Text() const { return m_buf; }
    uint32_t Length() const { return m_len; }
    uint32_t Capacity() const { return m_cap; }
    bool Valid() const { return m_buf != nullptr; }

    // Capacity for n units and the terminator; false when memory ran out
    // or n is beyond what a string may hold.
    bool Need(uint32_t n);
    void Clear();
    void SetN(const char16_t* src, uint32_t n);      // clears; at most n units up to a 0
    void SetNA(const char* src, uint32_t n);         // clears; at most n bytes up to a 0
    void AppendN(const char16_t* src, uint32_t n);   // exactly n units
    void AppendNA(const char* src, uint32_t n);      // exactly n bytes, widened
    void AppendChar(char16_t ch) { AppendN(&ch, 1); }
    void AppendAscii(const char* s);                 // a short ASCII literal
    void InsertN(const char16_t* src, int32_t pos, uint32_t n);
    uint32_t DeleteN(uint32_t pos, uint32_t n);
    void TruncateTo(uint32_t n);                     // n <= length
    int32_t FindText(const char16_t* what, uint32_t start);   // ASCII case folded
    int32_t FindExact(const char16_t* what);                   // from the start, exact

    // Reading at the cursor (the line-mode flag decides whether CR and LF
    // count as blanks).
    bool IsBlank(char16_t c) const;
    void SkipBlanks();
    char16_t At(uint32_t i) const { return i < m_len ? m_buf[i] : 0; }

private:
    // Storage, editing, comparing, converting.
    void* OnClone();
    void* OnSerialize(MSGP);
    void* OnDeserialize(MSGP);
    void* OnReset(MSGP);
    void* OnCopyTo(MSGP);
    void* OnCopyToA(MSGP);
    void* OnSetStr(MSGP);
    void* OnSetA(MSGP);
    void* OnSet(MSGP);
    void* OnSetUpTo(MSGP);
    void* OnSetNA(MSGP);
    void* OnSetN(MSGP);
    void* OnCompareNoCase2(MSGP);
    void* OnCompareNoCase(MSGP);
    void* OnCompare(MSGP);
    void* OnCompareN(MSGP);
    void* OnAppendStr(MSGP);
    void* OnAppendA(MSGP);
    void* OnAppend(MSGP);
    void* OnInsertStr(MSGP);
    void* OnInsert(MSGP);
    void* OnInsertChar(MSGP);
    void* OnDelete(MSGP);
    void* OnReserve(MSGP);
    void* OnSwapBytes();
    void* OnCountLines();
    void* OnIsWide();
    void* OnSetLineEnds(MSGP);
    void* OnKey(MSGP);
    void* OnGrow(MSGP);
    void* OnTruncate(MSGP);
    void* OnAppendChar(MSGP);
    void* OnFind(MSGP);
    void* OnSetGrowStep(MSGP);
    void* OnAppendN(MSGP);
    void* OnAppendNA(MSGP);
    void* OnCompact();
    void* OnReplace(MSGP);
    void* OnCharAt(MSGP);
    void* OnAppendToFile(MSGP);
    void* OnChopChar(MSGP);
    void* OnSetExt(MSGP);
    void* OnDecodeHtml();
    void* OnUrlEncode();
    void* OnToFolder();
    void* OnRemoveChar(MSGP);
    void* OnSplitAt(MSGP);
    void* OnBase64ToArray();
    void* OnUnescapeWeb();
    void* OnEscapeWeb();
    void* OnExpandPath();
    void* OnFileName();
    void* OnFileExt();
    void* OnToLower();
    void* OnStripExt();
    void* OnCompactBlanks();
    void* OnCutAtChar(MSGP);
    void* OnToUpper();
    void* OnToFileName();
    void* OnLineStart(MSGP);
    void* OnLineOf(MSGP);
    void* OnTrimLeft();
    void* OnTrimRight();

    // Cursor and scanning.
    void* OnPosPtr();
    void* OnSetPos(MSGP);
    void* OnScanChar(MSGP);
    void* OnScanMatchNoCase(MSGP);
    void* OnNextLine();
    void* OnSkipTo(MSGP);
    void* OnScanUpTo(MSGP);
    void* OnGetChar();
    void* OnScanTyped(MSGP);
    void* OnAtEnd(MSGP);
    void* OnScanInt(MSGP);
    void* OnScanInt64(MSGP);
    void* OnScanUInt(MSGP);
    void* OnScanUInt64(MSGP);
    void* OnScanIPv4(MSGP);
    void* OnScanDouble(MSGP);
    void* OnScanAngle(MSGP);
    void* OnScanPt2(MSGP);
    void* OnScanPt3(MSGP);
    void* OnScanIdent(MSGP);
    void* OnScanPath(MSGP);
    void* OnScanQuoted(MSGP);
    void* OnScanKeyword(MSGP);
    void* OnScanBool(MSGP);
    void* OnScanService(MSGP);
    void* OnScanField(MSGP);
    void* OnScanLine(MSGP);
    void* OnFindValue(MSGP);
    void* OnAppendKeyLine(MSGP);
    void* OnGetSection(MSGP);
    void* OnScanKeyEq(MSGP);
    void* OnScanCodeLine(MSGP);
    void* OnExpandVars(MSGP);
    void* OnUnescape();
    void* OnIniGet(MSGP);
    void* OnScanToken(MSGP);

    // Formatting.
    void* OnAppendInt(MSGP);
    void* OnAppendInt64(MSGP);
    void* OnAppendUInt(MSGP);
    void* OnAppendUInt64(MSGP);
    void* OnAppendHexByte(MSGP);
    void* OnAppendHex(MSGP);
    void* OnAppendHex64(MSGP);
    void* OnAppendDouble(MSGP);
    void* OnAppendFixed(MSGP);
    void* OnAppendPt2(MSGP);
    void* OnAppendPt3(MSGP);
    void* OnAppendIPv4(MSGP);
    void* OnAppendAngle(MSGP);
    void* OnAppendTimeText(uint32_t strMsg, MSGP);
    void* OnAppendTyped(MSGP);
    void* OnAppendQuoted(MSGP);
    void* OnAppend2Digits(MSGP);
    void* OnAppendFloat(MSGP);
    void* OnAppendPt2F(MSGP);
    void* OnAppendPt3F(MSGP);
    void* OnAppendAngleF(MSGP);

    void* Buffer() { return m_buf; }
    void* Len() { return MRTNVAL(m_len); }

public:
    // Scanning and formatting helpers shared with the typed forms and StrFormat.
    bool ScanInt64(int64_t* out, bool isSigned);
    bool ScanDouble(double* out);
    bool ScanDoubles(double* out, uint32_t n, bool commaOptional);
    bool ScanQuotedInto(CStr* out);
    bool ScanPathInto(CStr* out);
    uint32_t ScanLineInto(CStr* out);
    uint32_t ScanCodeLineInto(CStr* out);
    uint32_t ScanKeywordIn(const char16_t* list, bool exact);
    int32_t ScanWordIn(const char16_t* names);
    void AppendInt64(int64_t v);
    void AppendUInt64(uint64_t v);
    void AppendHex(uint64_t v, uint32_t width);
    void AppendG(double v);
    void AppendFixed(double v, int32_t width, int32_t precision);
    void AppendDoubles(const double* v, uint32_t n);
    void AppendAngle(double radians);
    void AppendIPv4(uint32_t a);
    void Append2Digits(uint32_t n);
    void AppendQuoted(const char16_t* s);

private:
    bool AppendTypedValue(uint32_t type, void* field, const char16_t* aux1, const void* aux2);
    bool ScanTypedValue(uint32_t type, void* field, const char16_t* aux1, const void* aux2);

    char16_t* m_buf = nullptr;
    uint32_t m_cap = 0;
    uint32_t m_len = 0;
    uint32_t m_grow = kDefaultGrow;
    uint32_t m_pos = 0;
    uint32_t m_lineMark = 0;
    uint8_t m_lineMode = 0;
};

// The string object behind an IStr handed to a message that reads another
// string's fields directly. Only strings made here have those fields: any
// other object answering the string ids is a caller's fault.
inline CStr* AsCStr(IMObject* s)
{
    assert(!s || dynamic_cast<CStr*>(s));
    return static_cast<CStr*>(s);
}
