#pragma once
// The services object (slot 2, hServices): the toolbox every deliverable
// reaches by message. Paths, path macros, whole files and text files; the
// wide and 8-bit string primitives and the NUL-separated word lists that
// strings, string lists, name trees and enumerations lean on.
//
// Paths handed to the path messages may begin with a path macro ("%AppData",
// "%UserAppData", ...) or one of the prefix characters ! # $ @ | ~. The
// separator is "/"; a backslash in a stored or typed path is read as "/".
// A caller's path buffer holds kSvcMaxPath units, terminator included.
//
// A word list is a run of zero-terminated wide words closed by an empty word.
// Comparisons answer -1, 0 or 1 (sign-extended); a null text sorts before any
// other and two identical pointers are equal.

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"

class IArray;
class IStr;
struct GPOINT2D;
struct GPOINT3D;

constexpr uint32_t MSGC_SERVICES = 0x600;
constexpr uint32_t kSvcFirstMsg = 0x601;
constexpr uint32_t kSvcLastMsg = 0x6A4;
constexpr uint32_t kSvcMaxPath = 260;
// A word, a quoted string or the last word read holds at most this many
// units, terminator included; a caller's word buffer has this size.
constexpr uint32_t kSvcMaxWord = 520;
// The most units one number-to-text message writes at its cursor, terminator
// included (a "%*.*g" with a wide field is cut there).
constexpr uint32_t kSvcMaxNumText = 256;

// Makes the services object; the system object stores it in slot 2.
BASEKIT_API IMObject* MakeServices();

// ---- Paths and path macros ------------------------------------------------
// MSG_SvcReadFile (0x623) and its record live in basekit/core/GPTable.h.
enum : uint32_t {
    MSG_SvcExpandPath = 0x601,    // MSGS_SvcExpandPath*: out
    MSG_SvcFileExt = 0x602,       // path: its last "." of the name, or its terminator
    MSG_SvcFileName = 0x603,      // path: the name after the last "/", "\" or ":"
    MSG_SvcCutFileName = 0x604,   // path: cut after its folder's separator; the path
    MSG_SvcAppFilePath = 0x605,   // MSGS_SvcAppFilePath*: 0
    MSG_SvcNormPath = 0x606,      // path, changed in place: 0
    MSG_SvcPgmFilePath = 0x607,   // MSGS_SvcPgmFilePath*: out
    MSG_SvcSetExt = 0x608,        // MSGS_SvcSetExt*: 0
    MSG_SvcMatchList = 0x609,     // MSGS_SvcMatchList*: 1 or 0
    MSG_SvcIsInFolder = 0x60A,    // MSGS_SvcIsInFolder*: 1 or 0
    MSG_SvcShortenPath = 0x60B,   // MSGS_SvcShortenPath*: 0
    MSG_SvcACopy2 = 0x62C,        // 8-bit text: sets the base folder of "@"
    MSG_SvcWCopy2 = 0x62D,        // wide text: sets the base folder of "@"
    MSG_SvcExpandPathStr = 0x6A7, // path spec: new IStr of its expansion, any length
};

struct MSGS_SvcExpandPath {
    char16_t* out;          // kSvcMaxPath units
    const char16_t* spec;
};

struct MSGS_SvcAppFilePath {
    char16_t* out;                // kSvcMaxPath units
    const char16_t* subfolder;    // or null
    const char16_t* name;
};

struct MSGS_SvcPgmFilePath {
    char16_t* out;          // kSvcMaxPath units
    const char16_t* ext;    // with its "."
};

struct MSGS_SvcSetExt {
    char16_t* path;         // kSvcMaxPath units
    const char16_t* ext;    // with its "."
};

struct MSGS_SvcMatchList {
    const char16_t* list;   // wildcard patterns separated by ";"
    const char16_t* name;
};

struct MSGS_SvcIsInFolder {
    const char16_t* a;
    const char16_t* b;
};

struct MSGS_SvcShortenPath {
    const char16_t* path;
    const char16_t* base;   // or null: the logical program folder
    char16_t* out;          // kSvcMaxPath units
};

// ---- Files and folders ----------------------------------------------------
enum : uint32_t {
    MSG_SvcWriteFile = 0x624,       // MSGS_SvcWriteFile*: 1 or 0
    MSG_SvcCopyFile = 0x625,        // MSGS_SvcCopyFile*: 1 or 0
    MSG_SvcBytesToStr = 0x626,      // bytes ended by two zero bytes: new IStr
    MSG_SvcReadText = 0x627,        // path: new IStr or null
    MSG_SvcWriteText = 0x628,       // MSGS_SvcWriteText*: 1 or 0
    MSG_SvcWriteOwnText = 0x6A5,    // MSGS_SvcWriteText*: 1 or 0 (a private new file, never through a link)
    MSG_SvcFileKind = 0x629,        // path: 1 text, 2 image, 3 other
    MSG_SvcDeleteTree = 0x6A1,      // folder: 1 when it is gone
    MSG_SvcDeleteTreeItem = 0x6A2,  // MSGS_SvcDeleteTreeItem*: 1
};

struct MSGS_SvcWriteFile {
    const char16_t* path;
    const void* data;
    uint32_t size;
};

struct MSGS_SvcCopyFile {
    const char16_t* from;
    const char16_t* to;
};

struct MSGS_SvcWriteText {
    const char16_t* path;
    IStr* text;
    uint32_t flags = 0;   // SVCWRITE_*
};

// The program's own state (session, document set, settings): written only
// the user may read or write it, whatever the umask or the old file's bits.
constexpr uint32_t SVCWRITE_PRIVATE = 0x1;

// MSG_SvcWriteOwnText writes a file a command makes in a shared folder (the
// user's documents): a new file only the user may read or write, made beside
// the name and renamed over it, so that a link someone put there is replaced
// and not written through, and a failure leaves the old file. Its flags are
// not read.

// What the folder walk reports for each entry (the head of its record).
constexpr uint32_t kSvcTreeFolderBefore = 0x04;
constexpr uint32_t kSvcTreeFile = 0x08;
constexpr uint32_t kSvcTreeFolderAfter = 0x20;

struct MSGS_SvcDeleteTreeItem {
    const char16_t* path;
    uint32_t flags;
};

// The file kinds of MSG_SvcFileKind.
enum : uint32_t {
    kSvcKindText = 1,
    kSvcKindImage = 2,
    kSvcKindOther = 3,
};

// ---- Strings and comparisons ----------------------------------------------
enum : uint32_t {
    MSG_SvcWLen = 0x60D,          // wide text: count
    MSG_SvcALen = 0x60E,          // 8-bit text: count
    MSG_SvcWCopy = 0x60F,         // MSGS_SvcWCopy*
    MSG_SvcACopy = 0x610,         // MSGS_SvcACopy*
    MSG_SvcWCopyN = 0x611,        // MSGS_SvcWCopyN*: 0
    MSG_SvcCopyUntil = 0x612,     // MSGS_SvcCopyUntil*: characters copied
    MSG_SvcWCat = 0x613,          // MSGS_SvcWCat*
    MSG_SvcWildMatch = 0x614,     // MSGS_SvcWildMatch*: 1 or 0
    MSG_SvcFindText = 0x615,      // MSGS_SvcFindText*: index + 1, or 0
    MSG_SvcHasWild = 0x616,       // wide text: 1 when it holds "*" or "?"
    MSG_SvcContains = 0x617,      // MSGS_SvcContains*: 1 or 0
    MSG_SvcSubStr = 0x618,        // MSGS_SvcSubStr*: 0
    MSG_SvcCountLines = 0x619,    // const char16_t** cursor: line length
    MSG_SvcGetLine = 0x61A,       // MSGS_SvcGetLine*: address of out's terminator
    MSG_SvcAToW = 0x61B,          // MSGS_SvcAToW*: count
    MSG_SvcWToA = 0x61C,          // MSGS_SvcWToA*: count
    MSG_SvcWCmpI = 0x61D,         // MSGS_SvcWCmpI*
    MSG_SvcWCmp = 0x61E,          // MSGS_SvcWCmp*
    MSG_SvcWCmpN = 0x61F,         // MSGS_SvcWCmpN*
    MSG_SvcACmpI2 = 0x620,        // MSGS_SvcACmp*
    MSG_SvcACmp2 = 0x621,         // MSGS_SvcACmp*
    MSG_SvcWildMatchA = 0x622,    // MSGS_SvcWildMatchA*: 1 or 0
    MSG_SvcWildMatchBytes = 0x62A,// MSGS_SvcWildMatchBytes*: end or 0
    MSG_SvcReplace = 0x62B,       // MSGS_SvcReplace*: 0
    MSG_SvcPtInRect = 0x62E,      // MSGS_SvcPtInRect*: 1 or 0
    MSG_SvcRectInRect = 0x62F,    // MSGS_SvcRectInRect*: 1 or 0
    MSG_SvcRectsOverlap = 0x630,  // MSGS_SvcRectsOverlap*: 1 or 0
    MSG_SvcAtLineStart = 0x655,   // MSGS_SvcAtLineStart*: 1 or 0
    MSG_SvcACmpI = 0x678,         // MSGS_SvcACmp*
    MSG_SvcACmp = 0x679,          // MSGS_SvcACmp*
    MSG_SvcACmpNI = 0x67A,        // MSGS_SvcACmpNI*
};

struct MSGS_SvcWCopy {
    char16_t* dst;
    const char16_t* src;
};
using MSGS_SvcWCat = MSGS_SvcWCopy;

struct MSGS_SvcACopy {
    char* dst;
    const char* src;
};

struct MSGS_SvcWCopyN {
    char16_t* dst;          // room for n + 1 units
    const char16_t* src;
    uint32_t n;
};

struct MSGS_SvcCopyUntil {
    char16_t* dst;
    const char16_t* src;
    char16_t stop;
};

struct MSGS_SvcWildMatch {
    const char16_t* pattern;
    const char16_t* text;
};

struct MSGS_SvcFindText {
    const char16_t* needle;
    const char16_t* text;
    uint32_t start;
};

struct MSGS_SvcContains {
    const char16_t* string;   // its own wildcards count
    const char16_t* text;
    uint32_t start;
};

struct MSGS_SvcSubStr {
    char16_t* dst;
    const char16_t* src;
    uint32_t start;
    uint32_t count;
};

struct MSGS_SvcGetLine {
    char16_t* out;
    const char16_t* text;
};

struct MSGS_SvcAToW {
    char16_t* out;
    const char* in;
    uint32_t n;             // 0: the whole text
};

struct MSGS_SvcWToA {
    char* out;
    const char16_t* in;
    uint32_t n;             // 0: the whole text
};

struct MSGS_SvcWCmpI {
    const char16_t* s1;
    const char16_t* s2;
};
using MSGS_SvcWCmp = MSGS_SvcWCmpI;

struct MSGS_SvcWCmpN {
    const char16_t* s1;
    const char16_t* s2;
    uint32_t n;
};

struct MSGS_SvcACmp {
    const char* s1;
    const char* s2;
};

struct MSGS_SvcACmpNI {
    const char* s1;
    const char* s2;
    uint32_t n;
};

struct MSGS_SvcWildMatchA {
    const char16_t* pattern;
    const char* name;       // UTF-8
};

struct MSGS_SvcWildMatchBytes {
    const char* text;
    uint32_t textLength;
    const char* pattern;
    uint32_t patternLength;
};

struct MSGS_SvcReplace {
    char16_t* out;
    const char16_t* text;
    const char16_t* what;
    const char16_t* with;
    uint32_t start;
    uint32_t max;
};

// Integer rectangles {left, top, right, bottom}, edges included.
struct MSGS_SvcPtInRect {
    int32_t x;
    int32_t y;
    const RECT* rect;
};

struct MSGS_SvcRectInRect {
    const RECT* outer;
    const RECT* inner;
};

struct MSGS_SvcRectsOverlap {
    const RECT* r1;
    const RECT* r2;
};

struct MSGS_SvcAtLineStart {
    const char16_t* textStart;
    const char16_t* position;
};

// ---- NUL-separated word lists ---------------------------------------------
enum : uint32_t {
    MSG_SvcCopyList = 0x65A,        // MSGS_SvcCopyList*
    MSG_SvcNthStr = 0x65B,          // MSGS_SvcNthStr*: word or null
    MSG_SvcFindStr = 0x65C,         // MSGS_SvcFindStr*: position from 1, or 0
    MSG_SvcListAdd = 0x65D,         // MSGS_SvcListAdd*: new count
    MSG_SvcListAppendLast = 0x65E,  // MSGS_SvcListAppendLast*: count + 1
    MSG_SvcNextStr = 0x65F,         // word in a list: the next, or null
    MSG_SvcCountStr = 0x660,        // list: count
    MSG_SvcListFindText = 0x661,    // MSGS_SvcListFindText*: position from 1, or 0
    MSG_SvcListSize = 0x662,        // list: units including every terminator
    MSG_SvcEnumText = 0x663,        // MSGS_SvcEnumText*: word or null
};

struct MSGS_SvcCopyList {
    char16_t* dst;
    const char16_t* src;
};

struct MSGS_SvcNthStr {
    const char16_t* list;
    uint32_t n;             // from 0
};

struct MSGS_SvcFindStr {
    const char16_t* list;
    const char16_t* string;
};

struct MSGS_SvcListAdd {
    char16_t* list;
    const char16_t* string;
};

struct MSGS_SvcListAppendLast {
    char16_t* list;
    const char16_t* text;
};

struct MSGS_SvcListFindText {
    const char16_t* list;
    const char16_t* text;
    uint8_t oddOnly;        // try only the 2nd, 4th, ... words (the values)
};

struct MSGS_SvcEnumText {
    int32_t value;
    const int32_t* table;   // or null; ends at its first negative entry
    const char16_t* list;
};

// ---- Parsers --------------------------------------------------------------
// Each takes a cursor first (the address of a text pointer) and, on
// success, moves it past what it consumed; on failure the cursor stays.
// "end" receives the character that stopped the item (0 at the terminator).
enum : uint32_t {
    MSG_SvcParseInt = 0x646,      // MSGS_SvcParseInt*: 1 or 0
    MSG_SvcParseInt64 = 0x647,    // MSGS_SvcParseInt64*: 1 or 0
    MSG_SvcParseDbl = 0x648,      // MSGS_SvcParseDbl*: 1 or 0
    MSG_SvcParseWord = 0x649,     // MSGS_SvcParseText*: 1 or 0
    MSG_SvcParseStr = 0x64A,      // MSGS_SvcParseText*: 1 or 0
    MSG_SvcParseKeyword = 0x64B,  // MSGS_SvcParseKeyword*: 1 or 0
    MSG_SvcParseBool = 0x64C,     // MSGS_SvcParseInt*: 1 or 0
    MSG_SvcNextWord = 0x64D,      // MSGS_SvcNextWord*: 1 or 0
    MSG_SvcWordIs = 0x64E,        // wide text: 1 when the last word contains it
    MSG_SvcParseCtlLoc = 0x64F,   // MSGS_SvcParseCtlLoc*: 1 or 0
    MSG_SvcParseSide = 0x650,     // MSGS_SvcParseInt*: 1 or 0
    MSG_SvcParseQuoted = 0x651,   // MSGS_SvcParseText*: 1 or 0 (out: kSvcMaxPath)
    MSG_SvcParsePt2 = 0x652,      // MSGS_SvcParsePt2*: values read
    MSG_SvcParsePt3 = 0x653,      // MSGS_SvcParsePt3*: values read
    MSG_SvcSkipSpace = 0x654,     // const char16_t** cursor: 1 at the end of the text
    MSG_SvcParseDotted = 0x656,   // MSGS_SvcParseDotted*: 1 or 0
    MSG_SvcParseAngle2 = 0x657,   // MSGS_SvcParseDbl*: 1 or 0
    MSG_SvcParseAngle = 0x658,    // MSGS_SvcParseDbl*: 1 or 0
    MSG_SvcParsePath = 0x6A6,     // MSGS_SvcParsePath*: new IStr or null (any length)
};

struct MSGS_SvcParseInt {
    const char16_t** cursor;
    int32_t* out;
    char16_t* end;
};

struct MSGS_SvcParseInt64 {
    const char16_t** cursor;
    int64_t* out;
    char16_t* end;
};

struct MSGS_SvcParseDbl {
    const char16_t** cursor;
    double* out;
    char16_t* end;
};

struct MSGS_SvcParsePt2 {
    const char16_t** cursor;
    GPOINT2D* out;
    char16_t* end;
};

struct MSGS_SvcParsePt3 {
    const char16_t** cursor;
    GPOINT3D* out;
    char16_t* end;
};

// Words and quoted strings: out holds kSvcMaxWord units; path tokens
// (MSG_SvcParseQuoted) kSvcMaxPath. An item too long for it fails.
struct MSGS_SvcParseText {
    const char16_t** cursor;
    char16_t* out;
    char16_t* end;
};

// A path token like MSG_SvcParseQuoted's, expanded, without a length limit:
// the answer is a new string the caller releases.
struct MSGS_SvcParsePath {
    const char16_t** cursor;
    char16_t* end;
};

struct MSGS_SvcParseKeyword {
    const char16_t** cursor;
    int32_t* index;         // from 1
    char16_t* end;
    const char16_t* list;   // word list
};

struct MSGS_SvcNextWord {
    const char16_t** cursor;
    char16_t* end;
};

struct MSGS_SvcParseDotted {
    const char16_t** cursor;
    uint32_t* out;
    char16_t* end;
};

// Where a control sits in its parent; the controls give the kinds their
// meaning.
struct CTRLLOC {
    int32_t type;
    float x1, y1, x2, y2;
    int32_t size;
};

struct MSGS_SvcParseCtlLoc {
    const char16_t** cursor;
    CTRLLOC* loc;
    char16_t* end;
};

// ---- Numbers to text ------------------------------------------------------
// Each writes a zero-terminated text at the cursor (a char16_t** with room
// for kSvcMaxNumText units) and leaves the cursor on that terminator.
enum : uint32_t {
    MSG_SvcIntToW = 0x632,        // MSGS_SvcIntToW*
    MSG_SvcInt64ToW = 0x633,      // MSGS_SvcInt64ToW*
    MSG_SvcUIntToW = 0x634,       // MSGS_SvcUIntToW*
    MSG_SvcUInt64ToW = 0x635,     // MSGS_SvcUInt64ToW*
    MSG_SvcHexDigits = 0x636,     // MSGS_SvcUIntToW*
    MSG_SvcHexToW = 0x637,        // MSGS_SvcHexToW*
    MSG_SvcHex64ToW = 0x638,      // MSGS_SvcHex64ToW*
    MSG_SvcDblToW = 0x639,        // MSGS_SvcDblToW*
    MSG_SvcDblToWP = 0x63A,       // MSGS_SvcDblToWP*
    MSG_SvcPt2ToW = 0x63B,        // MSGS_SvcPt2ToW*
    MSG_SvcPt3ToW = 0x63C,        // MSGS_SvcPt3ToW*
    MSG_SvcDottedToW = 0x63D,     // MSGS_SvcUIntToW*
    MSG_SvcAngleToW2 = 0x63F,     // MSGS_SvcDblToW* (radians)
    MSG_SvcPutDate = 0x640,       // MSGS_SvcPutTime*
    MSG_SvcPutTime = 0x641,       // MSGS_SvcPutTime*
    MSG_SvcPutDateTime = 0x642,   // MSGS_SvcPutTime*
    MSG_SvcAngleToW = 0x643,      // MSGS_SvcDblToW* (radians)
    MSG_SvcPut2Digits = 0x644,    // MSGS_SvcUIntToW*
    MSG_SvcDigitsCode = 0x6A3,    // MSGS_SvcDigitsCode*: the code word
    MSG_SvcPutDigitsRev = 0x6A4,  // MSGS_SvcPutDigitsRev*: 0
};

struct MSGS_SvcIntToW {
    char16_t** cursor;
    int32_t value;
};

struct MSGS_SvcInt64ToW {
    char16_t** cursor;
    int64_t value;
};

struct MSGS_SvcUIntToW {
    char16_t** cursor;
    uint32_t value;
};

struct MSGS_SvcUInt64ToW {
    char16_t** cursor;
    uint64_t value;
};

struct MSGS_SvcHexToW {
    char16_t** cursor;
    uint32_t value;
    uint32_t width;
};

struct MSGS_SvcHex64ToW {
    char16_t** cursor;
    uint64_t value;
    uint32_t width;
};

struct MSGS_SvcDblToW {
    char16_t** cursor;
    double value;
};

struct MSGS_SvcDblToWP {
    char16_t** cursor;
    double value;
    int32_t width;
    int32_t precision;
};

struct MSGS_SvcPt2ToW {
    char16_t** cursor;
    const GPOINT2D* point;
};

struct MSGS_SvcPt3ToW {
    char16_t** cursor;
    const GPOINT3D* point;
};

struct MSGS_SvcPutTime {
    char16_t** cursor;
    int64_t time;
};

struct MSGS_SvcDigitsCode {
    char c;
    uint32_t value;
};

struct MSGS_SvcPutDigitsRev {
    char16_t* out;            // room for the prefix, count digits and a terminator
    const char16_t* prefix;
    uint32_t value;
    uint32_t count;
};

// ---- Dates and times ------------------------------------------------------
// A time is a signed count of 100-ns steps since 1 January 1601 00:00 UTC.
enum : uint32_t {
    MSG_SvcDateText = 0x664,      // MSGS_SvcTimeText*: text of out
    MSG_SvcTimeText = 0x665,      // MSGS_SvcTimeText*: text of out
    MSG_SvcDateTimeText = 0x666,  // MSGS_SvcTimeText*: text of out
    MSG_SvcTimeSplit = 0x667,     // MSGS_SvcTimeSplit*: 0
    MSG_SvcTimeJoin = 0x668,      // MSGS_SvcTimeJoin*: 0
    MSG_SvcTimeUnit = 0x669,      // MSGS_SvcTimeUnit*: 0
    MSG_SvcMonthName = 0x66A,     // MSGS_SvcNameText*: text of out
    MSG_SvcDayName = 0x66B,       // MSGS_SvcNameText*: text of out
    MSG_SvcYearText = 0x66C,      // MSGS_SvcNameText*: text of out
    MSG_SvcAddYears = 0x66D,      // MSGS_SvcAddTime*: 0
    MSG_SvcAddMonths = 0x66E,     // MSGS_SvcAddTime*: 0
    MSG_SvcAddDaysN = 0x66F,      // MSGS_SvcAddTime*: 0
    MSG_SvcAddHours = 0x670,      // MSGS_SvcAddTime*: 0
    MSG_SvcAddMinutes = 0x671,    // MSGS_SvcAddTime*: 0
    MSG_SvcAddSeconds = 0x672,    // MSGS_SvcAddTime*: 0
    MSG_SvcTruncDay = 0x673,      // int64_t* time: 0
    MSG_SvcAddTzBias = 0x675,     // int64_t* time (local to UTC): 0
    MSG_SvcSubTzBias = 0x676,     // int64_t* time (UTC to local): 0
};

constexpr int64_t kSvcTicksPerSecond = 10000000;
constexpr int64_t kSvcTicksPerDay = 86400 * kSvcTicksPerSecond;

// The calendar fields of a time.
struct TIMEFIELDS {
    uint16_t year;
    uint8_t month;          // 1-12
    uint8_t day;            // 1-31
    uint8_t weekday;        // 0-6, 0 = Sunday
    uint8_t firstWeekday;   // weekday of the first day of the month
    uint8_t daysInMonth;
    uint8_t today;          // day of the month of the current date when it lies in this month, else 0
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t leap;
    uint16_t millisecond;
    uint16_t dayOfYear;     // 1-366
    uint32_t dayNumber;     // days since 1 January 1601
};

struct MSGS_SvcTimeText {
    IStr* out;              // overwritten
    const int64_t* time;
};

struct MSGS_SvcTimeSplit {
    const int64_t* time;
    TIMEFIELDS* out;
    uint8_t local;          // apply the zone offset first
};

struct MSGS_SvcTimeJoin {
    const TIMEFIELDS* in;
    int64_t* out;
};

struct MSGS_SvcTimeUnit {
    int64_t* out;
    uint32_t unit;          // 0 second, 1 minute, 2 hour, 3 day, 4 week, 5 the 1970 mark
};

// Month 1-12, weekday 0-6 or year; form 0 short, 1 abbreviated, 2 full.
struct MSGS_SvcNameText {
    IStr* out;
    int32_t value;
    uint32_t form;
};

struct MSGS_SvcAddTime {
    int64_t* time;
    int32_t n;
};

// ---- UTF-8 and dumps ------------------------------------------------------
enum : uint32_t {
    MSG_SvcStrToUtf8 = 0x696,       // IStr*: new IArray of bytes ended by a zero byte
    MSG_SvcUtf8ArrayToStr = 0x697,  // IArray*: new IStr
    MSG_SvcUtf8ToStr = 0x698,       // MSGS_SvcUtf8ToStr*: new IStr
    MSG_SvcWToUtf8 = 0x699,         // MSGS_SvcWToUtf8*: bytes written
    MSG_SvcUtf8ToW = 0x69A,         // MSGS_SvcUtf8ToW*: units written
    MSG_SvcHexDump = 0x6A0,         // MSGS_SvcHexDump*: 0
};

struct MSGS_SvcUtf8ToStr {
    const char* bytes;
    uint32_t length;
};

struct MSGS_SvcWToUtf8 {
    const char16_t* in;
    char* out;
    uint32_t size;          // bytes of out, terminator included
};

struct MSGS_SvcUtf8ToW {
    const char* in;
    char16_t* out;
    uint32_t size;          // units of out
};

struct MSGS_SvcHexDump {
    IStr* out;              // appended to
    const void* data;
    uint32_t count;
    int64_t offset;         // negative: show the data's address
    int32_t group;          // negative: no records; 0: the first length from the data
};

// ---- The positional formatter ---------------------------------------------
// One type letter per argument (with an optional width and precision), and
// "%N" in the format places argument N; each argument is read as its real
// type. out must be large enough for the text and its terminator.
BASEKIT_API void SvcStFormat(char16_t* out, const char16_t* types, const char16_t* format, ...);

// ---- Reaching the services object -------------------------------------------
// The services object, or null before the system has made it.
inline IMObject* KvServices()
{
    return pgp[hServices];
}

// Whether (x, y) lies in r, edges included, as the services object decides;
// without one, by the same rule.
inline bool SvcPtInRect(int32_t x, int32_t y, const RECT& r)
{
    IMObject* svc = KvServices();
    if (!svc)
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    MSGS_SvcPtInRect m{x, y, &r};
    return MsgBool(svc->Msg(MSG_SvcPtInRect, &m));
}

// Reads a value at *cursor with one of the services' readers whose record is
// {cursor, out, end} (MSG_SvcParseInt, MSG_SvcParseBool, MSG_SvcParseDbl,
// MSG_SvcParseAngle, ...); the cursor moves past what was read. True when it
// read; *out is written only then.
template <class Record, class Value>
inline bool SvcParse(uint32_t reader, const char16_t** cursor, Value* out, char16_t* end = nullptr)
{
    IMObject* svc = KvServices();
    if (!svc || !cursor || !*cursor || !out)
        return false;
    Value value{};
    Record m{cursor, &value, end};
    if (!MsgBool(svc->Msg(reader, &m)))
        return false;
    *out = value;
    return true;
}
