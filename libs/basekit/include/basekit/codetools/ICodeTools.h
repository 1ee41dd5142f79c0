#pragma once
// The code-tools service (slot 57, hCodeTools): a developer service that
// reads the framework's own header and source texts. It finds a class's
// declaration in a file group, walks the class's inline members with the
// comments above them, reads documentation comment blocks, finds titled
// sections and turns a function signature into the declaration of a
// message-parameter record.
//
// Texts are wide with LF line ends. Comment conventions:
// - a comment whose text (after "//" and blanks) begins with "=" is a title
//   rule; a title block is a title rule, one comment line, a title rule;
// - one that begins with "-" is a block rule; inside a class body "----"
//   opens a group title (the next comment line is the title, the line after
//   it closes the block) and "====" is ignored.
// Blanks are blank and TAB; letters compare with ASCII case folded. A cursor
// is a pointer into a text; messages that read at a cursor take the address
// of the caller's cursor variable and move it.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/filegroups/IFileGroup.h"

class IArray;
class IStr;

// Code-tools messages (class 0x5400).
enum : uint32_t {
    MSGC_CODE = 0x5400,
    MSG_CodeIs = 0x5401,              // -: 1
    MSG_CodeFindClass = 0x5402,       // MSGS_CodeFindClass*: text position, or -1
    MSG_CodeWalkClass = 0x5403,       // MSGS_CodeMember*: 1 when a member was reported
    MSG_CodeMember = 0x5404,          // MSGS_CodeMember*: sent to the record's receiver
    MSG_CodeReadDoc = 0x5405,         // MSGS_CodeReadDoc*: 1 or 0
    MSG_CodeFindSection = 0x5406,     // MSGS_CodeFindSection*: 1 or 0
    MSG_CodeModuleOf = 0x5407,        // IStr*: 1 basekit, 2 panekit, 3 other
    MSG_CodeReadLine = 0x5415,        // MSGS_CodeReadLine*: a CODELINE kind
    MSG_CodeMatchAt = 0x5416,         // MSGS_CodeMatch*: 1 or 0
    MSG_CodeMatchWord = 0x5417,       // MSGS_CodeMatch*: 1 or 0
    MSG_CodeFindOnLine = 0x5418,      // MSGS_CodeMatch*: 1 or 0
    MSG_CodeReadToken = 0x5419,       // MSGS_CodeReadToken*: the delimiter
    MSG_CodeParseSignature = 0x541A,  // MSGS_CodeParseSignature*: 1 or 0
    MSG_CodeSigToStruct = 0x541B,     // IStr*, rewritten in place: 1
};

// What MSG_CodeReadLine found.
enum : uint32_t {
    CODELINE_END = 0,         // the end of the text
    CODELINE_CODE = 1,        // a code line, in out
    CODELINE_TITLERULE = 2,   // "//" then "="
    CODELINE_BLOCKRULE = 3,   // "//" then "-"
    CODELINE_COMMENT = 4,     // comment text, in out
};

struct MSGS_CodeFindClass {           // 0x5402
    IFileGroup* group;
    const char16_t* name;
    FGRPENTRY** found;                // receives the entry on success
};

struct MSGS_CodeMember {              // 0x5403, 0x5404
    IMObject* receiver;               // gets MSG_CodeMember once per member
    IStr* text;                       // the header text
    IStr* comment;                    // out: the comment lines above the member, joined by LF
    IStr* brief;                      // out: the first of them
    IStr* group;                      // out: the group title above the member, once
    IStr* declaration;                // out: from after "inline" to the closing ")"
    int32_t line;                     // in: the class's 0-based line; during
                                      // MSG_CodeMember: the position after the member's first line
};

struct MSGS_CodeReadDoc {             // 0x5405
    IStr* text;
    IStr* title;
    IStr* body;
    IStr* handle;
};

struct MSGS_CodeFindSection {         // 0x5406
    const char16_t** cursor;
    const char16_t* name;
};

struct MSGS_CodeReadLine {            // 0x5415
    const char16_t** cursor;
    IStr* out;
    int32_t* count;                   // or null
    uint8_t skipBlanks;
};

struct MSGS_CodeMatch {               // 0x5416, 0x5417, 0x5418
    const char16_t** cursor;
    const char16_t* text;
};

struct MSGS_CodeReadToken {           // 0x5419
    const char16_t** cursor;
    IStr* out;
};

struct MSGS_CodeParseSignature {      // 0x541A
    IStr* text;
    IArray* types;                    // arrays of object pointers; the new
    IArray* names;                    // strings in them belong to the caller
};

class KV_EXPORT ICodeTools : public IMObject {
public:
    bool CodeIs() { return MsgBool(Msg(MSG_CodeIs, nullptr)); }
    int32_t CodeFindClass(IFileGroup* group, const char16_t* name, FGRPENTRY** found)
    {
        MSGS_CodeFindClass m{group, name, found};
        return MsgI32(Msg(MSG_CodeFindClass, &m));
    }
    bool CodeWalkClass(MSGS_CodeMember* m) { return MsgBool(Msg(MSG_CodeWalkClass, m)); }
    bool CodeReadDoc(IStr* text, IStr* title, IStr* body, IStr* handle)
    {
        MSGS_CodeReadDoc m{text, title, body, handle};
        return MsgBool(Msg(MSG_CodeReadDoc, &m));
    }
    bool CodeFindSection(const char16_t** cursor, const char16_t* name)
    {
        MSGS_CodeFindSection m{cursor, name};
        return MsgBool(Msg(MSG_CodeFindSection, &m));
    }
    uint32_t CodeModuleOf(IStr* text) { return MsgU32(Msg(MSG_CodeModuleOf, text)); }
    uint32_t CodeReadLine(const char16_t** cursor, IStr* out, int32_t* count, bool skipBlanks)
    {
        MSGS_CodeReadLine m{cursor, out, count, static_cast<uint8_t>(skipBlanks ? 1 : 0)};
        return MsgU32(Msg(MSG_CodeReadLine, &m));
    }
    bool CodeMatchAt(const char16_t** cursor, const char16_t* text)
    {
        MSGS_CodeMatch m{cursor, text};
        return MsgBool(Msg(MSG_CodeMatchAt, &m));
    }
    bool CodeMatchWord(const char16_t** cursor, const char16_t* word)
    {
        MSGS_CodeMatch m{cursor, word};
        return MsgBool(Msg(MSG_CodeMatchWord, &m));
    }
    bool CodeFindOnLine(const char16_t** cursor, const char16_t* text)
    {
        MSGS_CodeMatch m{cursor, text};
        return MsgBool(Msg(MSG_CodeFindOnLine, &m));
    }
    char16_t CodeReadToken(const char16_t** cursor, IStr* out)
    {
        MSGS_CodeReadToken m{cursor, out};
        return static_cast<char16_t>(MsgU32(Msg(MSG_CodeReadToken, &m)));
    }
    bool CodeParseSignature(IStr* text, IArray* types, IArray* names)
    {
        MSGS_CodeParseSignature m{text, types, names};
        return MsgBool(Msg(MSG_CodeParseSignature, &m));
    }
    void CodeSigToStruct(IStr* text) { Msg(MSG_CodeSigToStruct, text); }
};

// Makes the code-tools service and stores it in slot 57 (hCodeTools); the
// slot holds the reference the caller receives, and the service clears the
// slot when it goes. Null when memory runs out.
BASEKIT_API ICodeTools* MakeCodeTools();
