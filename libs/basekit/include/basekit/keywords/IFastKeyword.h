#pragma once
// The keyword recogniser: tells, one character at a time, whether the word
// being read is one of a set of keywords and which kind it is. Source-text
// colouring resets it at the start of each word, steps it with each character
// and finally with 0 to learn the word's kind (0 when it is no keyword).
//
// Calling order: add keywords first; then for each word MSG_FKwReset, one
// MSG_FKwStep per character and MSG_FKwStep with 0. An addition leaves the
// lookup state undefined, so a reset must follow it before the next word.

#include <cstdint>

#include "basekit/core/IMObject.h"

// Keyword recogniser messages (class 0x5600).
enum : uint32_t {
    MSGC_FKW = 0x5600,
    MSG_FKwReset = 0x5600,    // -: 0
    MSG_FKwAdd = 0x5601,      // MSGS_FKwAdd*: 1 added, 0 already present
    MSG_FKwStep = 0x5602,     // character (0 ends the word): the kind at a keyword's end, else 0
    MSG_FKwAddCpp = 0x5603,   // -: adds the built-in source-code keywords; 0
};

struct MSGS_FKwAdd {          // 0x5601
    const char16_t* keyword;
    uint32_t kind;            // only its low 16 bits are stored
};

// The kinds of the built-in source-code table.
enum : uint16_t {
    FKW_INCLUDE = 1,          // the include directive
    FKW_PREPROCESSOR = 2,     // the other preprocessor directives
    FKW_CPP = 100,            // C and C++ keywords
    FKW_MSGMACRO = 1000,      // the framework's message-declaration macros
    FKW_MSGRESULT = 2000,     // its message result codes
    FKW_MSGFORWARD = 3000,    // its message-forwarding macros
    FKW_OBJC = 4000,          // Objective-C keywords and types
};

class KV_EXPORT IFastKeyword : public IMObject {
public:
    void FKwReset() { Msg(MSG_FKwReset, nullptr); }
    bool FKwAdd(const char16_t* keyword, uint32_t kind)
    {
        MSGS_FKwAdd m{keyword, kind};
        return MsgBool(Msg(MSG_FKwAdd, &m));
    }
    uint32_t FKwStep(char16_t ch) { return MsgU32(Msg(MSG_FKwStep, MsgParm(ch))); }
    void FKwAddCpp() { Msg(MSG_FKwAddCpp, nullptr); }
};

// A new, empty recogniser whose node array grows by capacity nodes (4,096
// when 0); null when memory runs out. The caller releases it.
BASEKIT_API IFastKeyword* MakeFastKeyword(uint32_t capacity);
