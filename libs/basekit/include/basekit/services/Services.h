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

class IStr;
struct RECT;

constexpr uint32_t MSGC_SERVICES = 0x600;
constexpr uint32_t kSvcFirstMsg = 0x601;
constexpr uint32_t kSvcLastMsg = 0x6A4;
constexpr uint32_t kSvcMaxPath = 260;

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
};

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
