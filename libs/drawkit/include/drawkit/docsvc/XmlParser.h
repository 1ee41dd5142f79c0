#pragma once
// A small event-driven XML reader: it walks a UTF-16 text and sends each
// construct it recognises to a receiver, in document order, then reports how
// it ended. It builds no tree and keeps nothing after it returns. It reads
// the dialect the XML export writes: elements with attributes, processing
// instructions, a DOCTYPE declaration, comments, and element content given as
// quoted strings.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "drawkit/core/Export.h"

class IStr;

// How a parse ended.
enum XMLERROR : uint32_t {
    XMLERR_NONE = 0,
    XMLERR_LT_AT_END = 1,           // the text ends right after "<"
    XMLERR_BAD_COMMENT = 2,         // "<!-" without a second "-", or no "-->"
    XMLERR_OPEN_QUOTE = 3,          // a quoted string without its closing quote
    XMLERR_SLASH = 4,               // "/" not followed by ">"
    XMLERR_QUESTION = 5,            // "?" not followed by ">"
    XMLERR_BAD_CHAR = 6,            // a character that starts no token
    XMLERR_NAME_EXPECTED = 8,       // element, end tag or instruction without a name
    XMLERR_END_MISMATCH = 9,        // the end tag's name differs from the start tag's
    XMLERR_END_NOT_CLOSED = 10,     // the end tag is not closed by ">"
    XMLERR_START_NOT_CLOSED = 11,   // the start tag is closed by neither ">" nor "/>"
    XMLERR_EQ_EXPECTED = 12,        // "=" expected after an attribute name
    XMLERR_VALUE_EXPECTED = 13,     // a quoted value expected after "="
    XMLERR_NO_TEXT = 15,            // no text at all; no events are sent
    XMLERR_PI_NOT_CLOSED = 17,      // a processing instruction not closed by "?>"
    XMLERR_DOCTYPE_NAME = 18,       // "<!DOCTYPE" not followed by a name
    XMLERR_DOCTYPE_BODY = 19,       // a declaration holding more than names and strings
    XMLERR_NOT_DOCTYPE = 20,        // "<!" followed by a name other than DOCTYPE
    XMLERR_TOP_LEVEL = 21,          // a stray or unreadable token at the top level
};

// Events sent to the receiver (class 0x2600). Names and values are
// NUL-terminated and live only during the call.
enum : uint32_t {
    MSGC_XML = 0x2600,
    MSG_XmlElemStart = 0x2600,      // element name
    MSG_XmlElemEnd = 0x2601,        // element name, also right after "/>"
    MSG_XmlAttr = 0x2602,           // MSGS_XmlAttr
    MSG_XmlPIStart = 0x2603,        // target name of "<?name"
    MSG_XmlPIEnd = 0x2604,          // the same name, at "?>"
    MSG_XmlDoctypeStart = 0x2605,   // the root name of the declaration
    MSG_XmlDoctypeEnd = 0x2606,     // the root name, at ">"
    MSG_XmlDoctypeWord = 0x2607,    // a name inside the declaration
    MSG_XmlDoctypeString = 0x2608,  // a decoded quoted string inside it
    MSG_XmlComment = 0x2609,        // the text of a comment
    MSG_XmlText = 0x260A,           // element content: the last quoted value
    MSG_XmlDone = 0x260B,           // MSGS_XmlDone
};

struct MSGS_XmlAttr {       // MSG_XmlAttr
    const char16_t* name;
    const char16_t* value;
};

struct MSGS_XmlDone {       // MSG_XmlDone
    uint32_t error;         // XMLERROR
    const char16_t* at;     // where parsing stopped
};

// Parses the text, sends the events to the receiver (none when it is null),
// writes the result to `error` when given, and returns it.
DRAWKIT_API XMLERROR ParseXML(IMObject* receiver, IStr* text, XMLERROR* error);
