#pragma once
// Trust of event attributes. An event that came from outside (read from a
// stored record, or rewritten by an XML import) must not start a program, a
// shell opening, a document, an address or a script until the user allows it
// for the drawing it lives in. The mark lives only in memory and is never
// stored; the allowance is state of the open drawing document, so it ends
// when the document closes.

#include <cstdint>

#include "basekit/protocol/DocMsgs.h"

enum : uint32_t {
    // To an event attribute. {u32 trusted}: 1 marks it made or edited here,
    // 0 marks it as from outside. Answers 0.
    MSG_AtrSetTrusted = 10720,
    // To an event attribute: 1 when it is trusted, else 0.
    MSG_AtrIsTrusted = 10721,
};
