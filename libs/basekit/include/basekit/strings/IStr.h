/*
 * Wraps every string operation as a numbered message of class 0x2100 sent through IMObject::Msg.
 * Each inline method either passes one value directly (a pointer, or a number packed with MsgParm,
 * MsgParmBool or MsgResult) or fills a MSGS_ record on the stack and passes its address. It then
 * turns the untyped answer into a result with MsgU32, MsgI32 or MsgBool, or casts it to a pointer.
 * The records are read by layout, so their field order and types are part of the message. The free
 * factories at the end make strings from wide, narrow, counted, serialised, typed or file sources.
 */
#pragma once
// The text object of the whole system: a growable UTF-16 string with a scan
// cursor, seen through its messages. Strings also read text at the cursor
// (numbers, words, paths, sections) and append formatted values.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/IMObject.h"

// Only pointers to the point types cross this interface, so forward declarations are enough and no
// geometry header has to be included here.
struct GPOINT2D;
struct GPOINT3D;

// String messages (class 0x2100).
enum : uint32_t {
    // MSGC_STR has the same value as MSG_StrIsStr, the first message of the class. The numbers run
    // up to 0x21A9 with unnamed gaps at 0x213D, 0x2156, 0x2159, 0x2165 to 0x216D, 0x2186 to 0x218F
    // and 0x219B to 0x219F, so a new message must be checked against every value in this list.
    MSGC_STR = 0x2100,
    // storing, editing, comparing, converting
    MSG_StrIsStr = 0x2100,
    MSG_StrClone = 0x2101,
    MSG_StrClear = 0x2102,
    MSG_StrLength = 0x2103,
    MSG_StrText = 0x2104,
    MSG_StrReset = 0x2105,
    MSG_StrCopyTo = 0x2106,
    MSG_StrCopyToA = 0x2107,
    MSG_StrCopyTo2 = 0x2108,
    MSG_StrSetStr = 0x2109,
    MSG_StrSetA = 0x210A,
    MSG_StrSet = 0x210B,
    MSG_StrSetUpTo = 0x210C,
    MSG_StrSetNA = 0x210D,
    MSG_StrSetN = 0x210E,
    MSG_StrCompareNoCase2 = 0x210F,
    MSG_StrCompareNoCase = 0x2110,
    MSG_StrCompare = 0x2111,
    MSG_StrCompareN = 0x2112,
    MSG_StrAppendStr = 0x2113,
    MSG_StrAppendA = 0x2114,
    MSG_StrAppend = 0x2115,
    MSG_StrInsertStr = 0x2116,
    MSG_StrInsert = 0x2117,
    MSG_StrInsertChar = 0x2118,
    MSG_StrDelete = 0x2119,
    MSG_StrReserve = 0x211A,
    MSG_StrSwapBytes = 0x211B,
    MSG_StrCountLines = 0x211C,
    MSG_StrIsWide = 0x211D,
    MSG_StrSetLineEnds = 0x211E,
    MSG_StrKey = 0x211F,
    MSG_StrGrow = 0x2120,
    MSG_StrTruncate = 0x2121,
    MSG_StrAppendChar = 0x2122,
    MSG_StrFind = 0x2123,
    MSG_StrByteSize2 = 0x2124,
    MSG_StrSetGrowStep = 0x2125,
    MSG_StrAppendCRLF = 0x2126,
    MSG_StrGetDocFolder = 0x2127,   // answered by the document manager, not by strings
    MSG_StrAppendN = 0x2128,
    MSG_StrAppendNA = 0x2129,
    MSG_StrCompact = 0x212A,
    MSG_StrByteSize = 0x212B,
    MSG_StrReplace = 0x212C,
    MSG_StrCharAt = 0x212D,
    MSG_StrAppendToFile = 0x212E,
    MSG_StrChopChar = 0x212F,
    MSG_StrSetExt = 0x2130,
    // appending formatted values
    MSG_StrAppendInt = 0x2131,
    MSG_StrAppendInt64 = 0x2132,
    MSG_StrAppendUInt = 0x2133,
    MSG_StrAppendUInt64 = 0x2134,
    MSG_StrAppendHexByte = 0x2135,
    MSG_StrAppendHex = 0x2136,
    MSG_StrAppendHex64 = 0x2137,
    MSG_StrAppendDouble = 0x2138,
    MSG_StrAppendFixed = 0x2139,
    MSG_StrAppendPt2 = 0x213A,
    MSG_StrAppendPt3 = 0x213B,
    MSG_StrAppendIPv4 = 0x213C,
    MSG_StrAppendAngle = 0x213E,
    MSG_StrAppendAngle2 = 0x213F,
    MSG_StrAppendTime = 0x2140,
    MSG_StrAppendDate = 0x2141,
    MSG_StrAppendDateTime = 0x2142,
    MSG_StrAppendDouble2 = 0x2143,
    MSG_StrAppendTyped = 0x2144,
    MSG_StrAppendQuoted = 0x2145,
    // the scan cursor and reading
    MSG_StrRewind = 0x2146,
    MSG_StrPosPtr = 0x2147,
    MSG_StrGetPos = 0x2148,
    MSG_StrSetPos = 0x2149,
    MSG_StrScanChar = 0x214A,
    MSG_StrScanMatchNoCase = 0x214B,
    MSG_StrSkipBlanks = 0x214C,
    MSG_StrNextLine = 0x214D,
    MSG_StrSkipTo = 0x214E,
    MSG_StrScanUpTo = 0x214F,
    MSG_StrGetChar = 0x2150,
    MSG_StrPeekChar = 0x2151,
    MSG_StrScanTyped = 0x2152,
    MSG_StrAtEnd = 0x2153,
    MSG_StrSetLineMode = 0x2154,
    MSG_StrAppend2Digits = 0x2155,
    MSG_StrDecodeHtml = 0x2157,
    MSG_StrUrlEncode = 0x2158,
    MSG_StrScanInt = 0x215A,
    MSG_StrScanInt64 = 0x215B,
    MSG_StrScanUInt = 0x215C,
    MSG_StrScanUInt64 = 0x215D,
    MSG_StrScanIPv4 = 0x215E,
    MSG_StrScanDouble = 0x215F,
    MSG_StrScanAngle = 0x2160,
    MSG_StrScanAngle2 = 0x2161,
    MSG_StrScanDouble2 = 0x2162,
    MSG_StrScanPt2 = 0x2163,
    MSG_StrScanPt3 = 0x2164,
    MSG_StrScanIdent = 0x216E,
    MSG_StrScanPath = 0x216F,
    MSG_StrScanQuoted = 0x2170,
    MSG_StrScanKeyword = 0x2171,
    MSG_StrScanBool = 0x2172,
    MSG_StrScanService = 0x2173,
    MSG_StrScanField = 0x2174,
    MSG_StrScanLine = 0x2175,
    MSG_StrFindValue = 0x2176,
    MSG_StrAppendKeyLine = 0x2177,
    // file names, web text, splitting
    MSG_StrToFolder = 0x2178,
    MSG_StrRemoveChar = 0x2179,
    MSG_StrSplitAt = 0x217A,
    MSG_StrBase64ToArray = 0x217B,
    MSG_StrUnescapeWeb = 0x217C,
    MSG_StrEscapeWeb = 0x217D,
    MSG_StrExpandPath = 0x217E,
    // text blocks
    MSG_StrGetSection = 0x217F,
    MSG_StrScanKeyEq = 0x2180,
    MSG_StrScanCodeLine = 0x2181,
    MSG_StrExpandVars = 0x2182,
    MSG_StrGetVar = 0x2183,          // sent by a string to its variable provider
    MSG_StrUnescape = 0x2184,
    MSG_StrIniGet = 0x2185,
    MSG_StrFileName = 0x2190,
    MSG_StrFileExt = 0x2191,
    MSG_StrToLower = 0x2192,
    MSG_StrStripExt = 0x2193,
    MSG_StrCompactBlanks = 0x2194,
    MSG_StrCutAtChar = 0x2195,
    MSG_StrToUpper = 0x2196,
    MSG_StrToFileName = 0x2197,
    MSG_StrLineStart = 0x2198,
    MSG_StrLineOf = 0x2199,
    MSG_StrScanToken = 0x219A,
    MSG_StrAppendFloat = 0x21A0,
    MSG_StrAppendFloat2 = 0x21A1,
    MSG_StrAppendPt2F = 0x21A2,
    MSG_StrAppendPt3F = 0x21A3,
    MSG_StrAppendAngleF = 0x21A4,
    MSG_StrAppendAngleF2 = 0x21A5,
    MSG_StrTrimLeft = 0x21A6,
    MSG_StrTrimRight = 0x21A7,
    MSG_StrTrim = 0x21A8,
    MSG_StrAppendLF = 0x21A9,
};

// Line-end kinds of MSG_StrSetLineEnds.
enum : uint32_t {
    // The kinds start at 1, so 0 is not a named kind; StrSetLineEnds passes the chosen value
    // through MsgParm unchanged.
    STR_LE_CRLF = 1,
    STR_LE_LF = 2,
    STR_LE_CR = 3,
    STR_LE_CRLF2 = 4,
};

// Message records, fields in declaration order.
struct MSGS_StrSetUpTo {        // 0x210C
    // Filled on the stack by StrSetUpTo. Only the pointer is stored, so src must stay valid until
    // Msg returns.
    const char16_t* src;
    char16_t stop;
};

// Shared with MSG_StrAppendN through the alias below, so changing this layout changes what both
// StrSetN and StrAppendN send.
struct MSGS_StrSetN {           // 0x210E, 0x2128
    const char16_t* src;
    uint32_t n;
};
using MSGS_StrAppendN = MSGS_StrSetN;
// 0x210D and 0x2129 take MSGS_ArrayAppend {const char* src; n}.

struct MSGS_StrCompareN {       // 0x2112; n 0 is replaced by the other's length
    const char16_t* other;
    uint32_t n;
};

// pos is signed in all three insert records but unsigned in MSGS_StrDelete, so code moving a
// position between them must keep it within the int32_t range.
struct MSGS_StrInsertStr {      // 0x2116
    IStr* src;
    int32_t pos;
    uint32_t n;
};

struct MSGS_StrInsert {         // 0x2117
    const char16_t* src;
    int32_t pos;
    uint32_t n;
};

// ch is 32 bits wide while StrInsertChar takes a char16_t. The wrapper widens it with zeros, so
// the field always holds a value below 0x10000 when filled there.
struct MSGS_StrInsertChar {     // 0x2118
    uint32_t ch;
    int32_t pos;
};

struct MSGS_StrDelete {         // 0x2119
    uint32_t pos;
    uint32_t n;
};

// start is the index the search begins at. StrFind answers through MsgI32, so unlike most counts
// here the result keeps a sign.
struct MSGS_StrFind {           // 0x2123
    const char16_t* what;
    uint32_t start;
};

// start and max are passed through unchanged from StrReplace, and its answer also comes back
// signed through MsgI32.
struct MSGS_StrReplace {        // 0x212C
    const char16_t* what;
    const char16_t* with;
    uint32_t start;
    uint32_t max;
};

// sep and the caller's out string travel together in one record; the message's answer is cast
// straight back to an IStr pointer by StrSplitAt.
struct MSGS_StrSplitAt {        // 0x217A
    const char16_t* sep;
    IStr* out;
};

// A 64-bit value travels as two 32-bit halves, low first. The signed wrapper shifts the value as
// unsigned, so StrAppendInt64(-2) stores low 0xFFFFFFFE and high 0xFFFFFFFF.
struct MSGS_StrAppend64 {       // 0x2132, 0x2134
    uint32_t low;
    uint32_t high;
};

struct MSGS_StrAppendHex {      // 0x2136
    uint32_t value;
    uint32_t width;
};

// The same halves as MSGS_StrAppend64 followed by a width. IStr has no method that builds this
// record, so a caller fills it and sends MSG_StrAppendHex64 with Msg itself.
struct MSGS_StrAppendHex64 {    // 0x2137
    uint32_t low;
    uint32_t high;
    uint32_t width;
};

// Holds the double by value, while MSG_StrAppendDouble receives only its address; width and
// precision are signed 32-bit fields.
struct MSGS_StrAppendFixed {    // 0x2139
    double value;
    int32_t width;
    int32_t precision;
};

// A typed value (0x2144 writes it, 0x2152 reads it): field is the value's
// address; aux1 a list of wide names, each ended by 0, the list ended by an
// empty name; aux2 a table of 32-bit values, or for a flag word the bit mask
// itself, as the type requires.
struct MSGS_StrTyped {
    // Shared by StrAppendTyped and StrScanTyped, so the same four arguments describe a value both
    // for writing it out and for reading it back.
    uint32_t type;
    void* field;
    const char16_t* aux1;
    const void* aux2;
};

// out is the address of the caller's IStr pointer, so the message can store a string into that
// variable; StrScanUpTo reports the answer as a bool.
struct MSGS_StrScanUpTo {       // 0x214F
    const char16_t* what;
    IStr** out;
};

// rewind is a one-byte field that StrFindValue fills with exactly 1 or 0, whatever the size of
// bool.
struct MSGS_StrFindValue {      // 0x2176
    const char16_t* key;
    IStr** value;
    uint8_t rewind;
};

// label is raw wide text while value is a string object; StrAppendKeyLine discards the message's
// answer.
struct MSGS_StrAppendKeyLine {  // 0x2177
    const char16_t* label;
    IStr* value;
};

// StrGetSection returns the message's answer cast to IStr*, next to the out string it passed in.
struct MSGS_StrGetSection {     // 0x217F
    const char16_t* name;
    IStr* out;
};

// Both fields are string objects supplied by the caller, and StrScanKeyEq reports the answer as a
// bool.
struct MSGS_StrScanKeyEq {      // 0x2180
    IStr* key;
    IStr* value;
};

// The record a string sends to the object given to StrExpandVars; both fields are string objects
// rather than raw text.
struct MSGS_StrGetVar {         // 0x2183
    IStr* name;
    IStr* value;
};

// Three wide-text pointers, the same layout as the settings record MSGS_StgGetText. StrIniGet
// discards the message's answer.
struct MSGS_StrIniGet {         // 0x2185
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
};

// Declares no data of its own: every method is an inline wrapper over Msg, so the object behind
// the pointer decides what each message does. A new method needs a message number above and, when
// it takes more than one argument, a record as well.
class KV_EXPORT IStr : public IMObject {
public:
    bool StrIsStr() { return MsgBool(Msg(MSG_StrIsStr, nullptr)); }
    IStr* StrClone() { return static_cast<IStr*>(Msg(MSG_StrClone, nullptr)); }

    // Content.
    uint32_t StrLength() { return MsgU32(Msg(MSG_StrLength, nullptr)); }
    const char16_t* StrText() { return static_cast<const char16_t*>(Msg(MSG_StrText, nullptr)); }
    // The answer is narrowed to 16 bits, so only the low unit of whatever the message returns
    // reaches the caller.
    char16_t StrCharAt(uint32_t index) { return static_cast<char16_t>(MsgU32(Msg(MSG_StrCharAt, MsgParm(index)))); }
    uint32_t StrByteSize() { return MsgU32(Msg(MSG_StrByteSize, nullptr)); }
    bool StrIsWide() { return MsgBool(Msg(MSG_StrIsWide, nullptr)); }
    uint32_t StrCountLines() { return MsgU32(Msg(MSG_StrCountLines, nullptr)); }
    uint32_t StrLineStart(uint32_t line) { return MsgU32(Msg(MSG_StrLineStart, MsgParm(line))); }
    uint32_t StrLineOf(uint32_t index) { return MsgU32(Msg(MSG_StrLineOf, MsgParm(index))); }
    // Only the buffer pointer is sent, with no capacity, so the caller must make buf large enough
    // beforehand, for example from StrLength.
    uint32_t StrCopyTo(char16_t* buf) { return MsgU32(Msg(MSG_StrCopyTo, buf)); }
    uint32_t StrCopyToA(char* buf) { return MsgU32(Msg(MSG_StrCopyToA, buf)); }

    // Storage.
    void StrClear() { Msg(MSG_StrClear, nullptr); }
    void StrReserve(uint32_t n) { Msg(MSG_StrReserve, MsgParm(n)); }
    void StrGrow(uint32_t n) { Msg(MSG_StrGrow, MsgParm(n)); }
    void StrTruncate(uint32_t n) { Msg(MSG_StrTruncate, MsgParm(n)); }
    void StrCompact() { Msg(MSG_StrCompact, nullptr); }
    void StrSetGrowStep(uint32_t n) { Msg(MSG_StrSetGrowStep, MsgParm(n)); }

    // Setting.
    uint32_t StrReset(const char16_t* s) { return MsgU32(Msg(MSG_StrReset, const_cast<char16_t*>(s))); }
    uint32_t StrSet(const char16_t* s) { return MsgU32(Msg(MSG_StrSet, const_cast<char16_t*>(s))); }
    uint32_t StrSetA(const char* s) { return MsgU32(Msg(MSG_StrSetA, const_cast<char*>(s))); }
    uint32_t StrSetStr(IStr* s) { return MsgU32(Msg(MSG_StrSetStr, s)); }
    uint32_t StrSetUpTo(const char16_t* src, char16_t stop)
    {
        MSGS_StrSetUpTo m{src, stop};
        return MsgU32(Msg(MSG_StrSetUpTo, &m));
    }
    uint32_t StrSetN(const char16_t* src, uint32_t n)
    {
        MSGS_StrSetN m{src, n};
        return MsgU32(Msg(MSG_StrSetN, &m));
    }
    // Narrow counted text reuses the array append record: src fills its data field and n its
    // length, as in StrAppendNA below.
    uint32_t StrSetNA(const char* src, uint32_t n)
    {
        MSGS_ArrayAppend m{src, n};
        return MsgU32(Msg(MSG_StrSetNA, &m));
    }

    // Appending and inserting.
    void StrAppend(const char16_t* s) { Msg(MSG_StrAppend, const_cast<char16_t*>(s)); }
    void StrAppendA(const char* s) { Msg(MSG_StrAppendA, const_cast<char*>(s)); }
    void StrAppendStr(IStr* s) { Msg(MSG_StrAppendStr, s); }
    // Unlike StrAppend, this wrapper keeps the message's answer and returns it as a 32-bit number.
    uint32_t StrAppendChar(char16_t ch) { return MsgU32(Msg(MSG_StrAppendChar, MsgParm(ch))); }
    void StrAppendN(const char16_t* src, uint32_t n)
    {
        MSGS_StrAppendN m{src, n};
        Msg(MSG_StrAppendN, &m);
    }
    void StrAppendNA(const char* src, uint32_t n)
    {
        MSGS_ArrayAppend m{src, n};
        Msg(MSG_StrAppendNA, &m);
    }
    void StrAppendCRLF() { Msg(MSG_StrAppendCRLF, nullptr); }
    void StrAppendLF() { Msg(MSG_StrAppendLF, nullptr); }
    // src is another string object here, while StrInsert takes raw wide text with the same pos and
    // n.
    void StrInsertStr(IStr* src, int32_t pos, uint32_t n)
    {
        MSGS_StrInsertStr m{src, pos, n};
        Msg(MSG_StrInsertStr, &m);
    }
    void StrInsert(const char16_t* src, int32_t pos, uint32_t n)
    {
        MSGS_StrInsert m{src, pos, n};
        Msg(MSG_StrInsert, &m);
    }
    void StrInsertChar(char16_t ch, int32_t pos)
    {
        MSGS_StrInsertChar m{ch, pos};
        Msg(MSG_StrInsertChar, &m);
    }

    // Removing.
    uint32_t StrDelete(uint32_t pos, uint32_t n)
    {
        MSGS_StrDelete m{pos, n};
        return MsgU32(Msg(MSG_StrDelete, &m));
    }
    // StrChopChar and StrCutAtChar report the answer as a bool, while StrRemoveChar discards it.
    bool StrChopChar(char16_t ch) { return MsgBool(Msg(MSG_StrChopChar, MsgParm(ch))); }
    void StrRemoveChar(char16_t ch) { Msg(MSG_StrRemoveChar, MsgParm(ch)); }
    bool StrCutAtChar(char16_t ch) { return MsgBool(Msg(MSG_StrCutAtChar, MsgParm(ch))); }
    void StrTrimLeft() { Msg(MSG_StrTrimLeft, nullptr); }
    void StrTrimRight() { Msg(MSG_StrTrimRight, nullptr); }
    void StrTrim() { Msg(MSG_StrTrim, nullptr); }
    void StrCompactBlanks() { Msg(MSG_StrCompactBlanks, nullptr); }

    // Comparing and finding: 0 when equal.
    int32_t StrCompare(const char16_t* s) { return MsgI32(Msg(MSG_StrCompare, const_cast<char16_t*>(s))); }
    int32_t StrCompareNoCase(const char16_t* s) { return MsgI32(Msg(MSG_StrCompareNoCase, const_cast<char16_t*>(s))); }
    int32_t StrCompareNoCase2(IStr* s) { return MsgI32(Msg(MSG_StrCompareNoCase2, s)); }
    int32_t StrCompareN(const char16_t* other, uint32_t n)
    {
        MSGS_StrCompareN m{other, n};
        return MsgI32(Msg(MSG_StrCompareN, &m));
    }
    int32_t StrFind(const char16_t* what, uint32_t start)
    {
        MSGS_StrFind m{what, start};
        return MsgI32(Msg(MSG_StrFind, &m));
    }
    int32_t StrReplace(const char16_t* what, const char16_t* with, uint32_t start, uint32_t max)
    {
        MSGS_StrReplace m{what, with, start, max};
        return MsgI32(Msg(MSG_StrReplace, &m));
    }
    // Returns the message's answer as a string pointer, which may or may not be the out argument;
    // callers should use the returned value.
    IStr* StrSplitAt(const char16_t* sep, IStr* out)
    {
        MSGS_StrSplitAt m{sep, out};
        return static_cast<IStr*>(Msg(MSG_StrSplitAt, &m));
    }

    // Conversions in place.
    void StrSwapBytes() { Msg(MSG_StrSwapBytes, nullptr); }
    void StrSetLineEnds(uint32_t type) { Msg(MSG_StrSetLineEnds, MsgParm(type)); }
    // The unit travels through MsgParm and the answer comes back through MsgBool.
    bool StrKey(char16_t ch) { return MsgBool(Msg(MSG_StrKey, MsgParm(ch))); }
    // Each of the file name and case methods returns the message's answer cast to wide text, with
    // no length alongside it.
    const char16_t* StrToLower() { return static_cast<const char16_t*>(Msg(MSG_StrToLower, nullptr)); }
    const char16_t* StrToUpper() { return static_cast<const char16_t*>(Msg(MSG_StrToUpper, nullptr)); }
    void StrDecodeHtml() { Msg(MSG_StrDecodeHtml, nullptr); }
    void StrUrlEncode() { Msg(MSG_StrUrlEncode, nullptr); }
    void StrUnescapeWeb() { Msg(MSG_StrUnescapeWeb, nullptr); }
    void StrEscapeWeb() { Msg(MSG_StrEscapeWeb, nullptr); }
    void StrUnescape() { Msg(MSG_StrUnescape, nullptr); }
    IArray* StrBase64ToArray() { return static_cast<IArray*>(Msg(MSG_StrBase64ToArray, nullptr)); }

    // File names.
    const char16_t* StrFileName() { return static_cast<const char16_t*>(Msg(MSG_StrFileName, nullptr)); }
    const char16_t* StrFileExt() { return static_cast<const char16_t*>(Msg(MSG_StrFileExt, nullptr)); }
    const char16_t* StrSetExt(const char16_t* ext) { return static_cast<const char16_t*>(Msg(MSG_StrSetExt, const_cast<char16_t*>(ext))); }
    const char16_t* StrStripExt() { return static_cast<const char16_t*>(Msg(MSG_StrStripExt, nullptr)); }
    const char16_t* StrToFolder() { return static_cast<const char16_t*>(Msg(MSG_StrToFolder, nullptr)); }
    void StrToFileName() { Msg(MSG_StrToFileName, nullptr); }
    void StrExpandPath() { Msg(MSG_StrExpandPath, nullptr); }
    bool StrAppendToFile(const char16_t* path) { return MsgBool(Msg(MSG_StrAppendToFile, const_cast<char16_t*>(path))); }

    // Formatted values.
    void StrAppendInt(int32_t v) { Msg(MSG_StrAppendInt, MsgResult(v)); }
    void StrAppendUInt(uint32_t v) { Msg(MSG_StrAppendUInt, MsgParm(v)); }
    // Splits v into halves as described for MSGS_StrAppend64; the cast to uint64_t first makes the
    // right shift fill with zeros rather than copies of the sign bit.
    void StrAppendInt64(int64_t v)
    {
        MSGS_StrAppend64 m{static_cast<uint32_t>(v), static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32)};
        Msg(MSG_StrAppendInt64, &m);
    }
    void StrAppendUInt64(uint64_t v)
    {
        MSGS_StrAppend64 m{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
        Msg(MSG_StrAppendUInt64, &m);
    }
    void StrAppendHexByte(uint8_t v) { Msg(MSG_StrAppendHexByte, MsgParm(v)); }
    void StrAppendHex(uint32_t v, uint32_t width)
    {
        MSGS_StrAppendHex m{v, width};
        Msg(MSG_StrAppendHex, &m);
    }
    // Doubles, points and angles go by address, so the caller's value must live until Msg returns.
    // StrAppendFixed instead copies its double into a record.
    void StrAppendDouble(const double* v) { Msg(MSG_StrAppendDouble, const_cast<double*>(v)); }
    void StrAppendFixed(double v, int32_t width, int32_t precision)
    {
        MSGS_StrAppendFixed m{v, width, precision};
        Msg(MSG_StrAppendFixed, &m);
    }
    void StrAppendPt2(const GPOINT2D* p) { Msg(MSG_StrAppendPt2, const_cast<GPOINT2D*>(p)); }
    void StrAppendPt3(const GPOINT3D* p) { Msg(MSG_StrAppendPt3, const_cast<GPOINT3D*>(p)); }
    void StrAppendAngle(const double* radians) { Msg(MSG_StrAppendAngle, const_cast<double*>(radians)); }
    void StrAppendIPv4(uint32_t a) { Msg(MSG_StrAppendIPv4, MsgParm(a)); }
    void StrAppend2Digits(uint32_t n) { Msg(MSG_StrAppend2Digits, MsgParm(n)); }
    void StrAppendQuoted(const char16_t* s) { Msg(MSG_StrAppendQuoted, const_cast<char16_t*>(s)); }
    void StrAppendKeyLine(const char16_t* label, IStr* value)
    {
        MSGS_StrAppendKeyLine m{label, value};
        Msg(MSG_StrAppendKeyLine, &m);
    }
    // Returns the message's answer as wide text, while StrScanTyped, which takes the same
    // arguments, reports only a bool.
    const char16_t* StrAppendTyped(uint32_t type, void* field, const char16_t* aux1, const void* aux2)
    {
        MSGS_StrTyped m{type, field, aux1, aux2};
        return static_cast<const char16_t*>(Msg(MSG_StrAppendTyped, &m));
    }

    // The scan cursor.
    void StrRewind() { Msg(MSG_StrRewind, nullptr); }
    uint32_t StrGetPos() { return MsgU32(Msg(MSG_StrGetPos, nullptr)); }
    void StrSetPos(uint32_t index) { Msg(MSG_StrSetPos, MsgParm(index)); }
    const char16_t* StrPosPtr() { return static_cast<const char16_t*>(Msg(MSG_StrPosPtr, nullptr)); }
    // Booleans are packed with MsgParmBool, here and in StrAtEnd, rather than with MsgParm.
    void StrSetLineMode(bool on) { Msg(MSG_StrSetLineMode, MsgParmBool(on)); }
    bool StrAtEnd(bool allowBlankLine) { return MsgBool(Msg(MSG_StrAtEnd, MsgParmBool(allowBlankLine))); }
    char16_t StrGetChar() { return static_cast<char16_t>(MsgU32(Msg(MSG_StrGetChar, nullptr))); }
    char16_t StrPeekChar() { return static_cast<char16_t>(MsgU32(Msg(MSG_StrPeekChar, nullptr))); }
    void StrSkipBlanks() { Msg(MSG_StrSkipBlanks, nullptr); }
    void StrNextLine() { Msg(MSG_StrNextLine, nullptr); }
    bool StrSkipTo(const char16_t* s) { return MsgBool(Msg(MSG_StrSkipTo, const_cast<char16_t*>(s))); }

    // Reading at the cursor.
    bool StrScanChar(char16_t ch) { return MsgBool(Msg(MSG_StrScanChar, MsgParm(ch))); }
    bool StrScanMatchNoCase(const char16_t* word) { return MsgBool(Msg(MSG_StrScanMatchNoCase, const_cast<char16_t*>(word))); }
    bool StrScanUpTo(const char16_t* what, IStr** out)
    {
        MSGS_StrScanUpTo m{what, out};
        return MsgBool(Msg(MSG_StrScanUpTo, &m));
    }
    // Each numeric scanner writes through the caller's pointer and reports the answer as a bool;
    // the pointer is sent directly, without a record.
    bool StrScanInt(int32_t* v) { return MsgBool(Msg(MSG_StrScanInt, v)); }
    bool StrScanInt64(int64_t* v) { return MsgBool(Msg(MSG_StrScanInt64, v)); }
    bool StrScanUInt(uint32_t* v) { return MsgBool(Msg(MSG_StrScanUInt, v)); }
    bool StrScanUInt64(uint64_t* v) { return MsgBool(Msg(MSG_StrScanUInt64, v)); }
    bool StrScanIPv4(uint32_t* v) { return MsgBool(Msg(MSG_StrScanIPv4, v)); }
    bool StrScanDouble(double* v) { return MsgBool(Msg(MSG_StrScanDouble, v)); }
    bool StrScanAngle(double* v) { return MsgBool(Msg(MSG_StrScanAngle, v)); }
    bool StrScanPt2(GPOINT2D* p) { return MsgBool(Msg(MSG_StrScanPt2, p)); }
    bool StrScanPt3(GPOINT3D* p) { return MsgBool(Msg(MSG_StrScanPt3, p)); }
    bool StrScanIdent(IStr** out) { return MsgBool(Msg(MSG_StrScanIdent, out)); }
    bool StrScanPath(IStr** out) { return MsgBool(Msg(MSG_StrScanPath, out)); }
    bool StrScanQuoted(IStr** out) { return MsgBool(Msg(MSG_StrScanQuoted, out)); }
    bool StrScanToken(IStr** out) { return MsgBool(Msg(MSG_StrScanToken, out)); }
    // list is sent as one wide pointer, and the answer is returned as a 32-bit number rather than
    // a bool.
    uint32_t StrScanKeyword(const char16_t* list) { return MsgU32(Msg(MSG_StrScanKeyword, const_cast<char16_t*>(list))); }
    bool StrScanBool(uint8_t* v) { return MsgBool(Msg(MSG_StrScanBool, v)); }
    // As with StrCopyTo, no buffer size travels with buf, so the caller must provide enough room.
    uint32_t StrScanField(char16_t* buf) { return MsgU32(Msg(MSG_StrScanField, buf)); }
    uint32_t StrScanLine(IStr* out) { return MsgU32(Msg(MSG_StrScanLine, out)); }
    uint32_t StrScanCodeLine(IStr* out) { return MsgU32(Msg(MSG_StrScanCodeLine, out)); }
    bool StrScanTyped(uint32_t type, void* field, const char16_t* aux1, const void* aux2)
    {
        MSGS_StrTyped m{type, field, aux1, aux2};
        return MsgBool(Msg(MSG_StrScanTyped, &m));
    }
    // Converts rewind to exactly 1 or 0 before storing it in the record's byte field.
    bool StrFindValue(const char16_t* key, IStr** value, bool rewind)
    {
        MSGS_StrFindValue m{key, value, static_cast<uint8_t>(rewind ? 1 : 0)};
        return MsgBool(Msg(MSG_StrFindValue, &m));
    }
    bool StrScanKeyEq(IStr* key, IStr* value)
    {
        MSGS_StrScanKeyEq m{key, value};
        return MsgBool(Msg(MSG_StrScanKeyEq, &m));
    }

    // Text blocks.
    IStr* StrGetSection(const char16_t* name, IStr* out)
    {
        MSGS_StrGetSection m{name, out};
        return static_cast<IStr*>(Msg(MSG_StrGetSection, &m));
    }
    // provider is any message object; a string sends it MSG_StrGetVar with a MSGS_StrGetVar
    // record.
    void StrExpandVars(IMObject* provider) { Msg(MSG_StrExpandVars, provider); }
    void StrIniGet(const char16_t* section, const char16_t* key, const char16_t* value)
    {
        MSGS_StrIniGet m{section, key, value};
        Msg(MSG_StrIniGet, &m);
    }
};

// Factories: each answers a new string with one reference, or null when the
// object cannot be allocated. A null text argument gives an empty string.
BASEKIT_API IStr* MakeStr();
BASEKIT_API IStr* MakeStr(const char* s);
BASEKIT_API IStr* MakeStr(const char16_t* s);
BASEKIT_API IStr* MakeStr(const char* s, uint32_t n);       // at most n bytes, up to a 0
BASEKIT_API IStr* MakeStr(const char16_t* s, uint32_t n);   // at most n units, up to a 0
// Two overloads take the same start and count, one over raw wide text and one over an existing
// string.
BASEKIT_API IStr* MakeSubStr(const char16_t* s, uint32_t start, uint32_t n);
BASEKIT_API IStr* MakeSubStr(IStr* s, uint32_t start, uint32_t n);
BASEKIT_API IStr* MakeStr(IStr* s);
BASEKIT_API IStr* MakeStr(uint32_t n);                      // empty, room for n units
BASEKIT_API IStr* MakeStr(IArray* stream);                  // read back from its serialised form
// Takes the same pieces as MSGS_StrTyped, but with a signed type and a table typed as int32_t
// values instead of an untyped pointer.
BASEKIT_API IStr* MakeStr(int32_t type, void* value, const char16_t* names, const int32_t* table);
BASEKIT_API IStr* MakeStr16(const uint16_t* src, uint32_t n);  // n 0: up to the terminator
// Encodes n bytes into a new string, which StrBase64ToArray can turn back into bytes in an array.
BASEKIT_API IStr* MakeStrBase64(const uint8_t* bytes, uint32_t n);
BASEKIT_API IStr* MakeStrFile(const char16_t* path);        // null when the file cannot be read

// The positional formatter: one type letter per argument, "%N" places
// argument N. Each letter reads its argument as its real type.
BASEKIT_API void StrFormat(IStr* out, const char16_t* types, const char16_t* format, ...);
