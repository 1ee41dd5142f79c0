#pragma once
// Trust of event attributes. An event that came from outside (read from a
// stored record, or rewritten by an XML import) must not start a program, a
// shell opening, a document, an address or a script until the user allows it
// for the drawing it lives in. The mark lives only in memory and is never
// stored; the allowance is state of the open drawing document, so it ends
// when the document closes.

#include <cstdint>

#include "basekit/protocol/AtrMsgs.h"
#include "basekit/protocol/DocMsgs.h"

// An event attribute is marked with MSG_AtrSetTrusted and asked with
// MSG_AtrIsTrusted; the document is asked with MSG_DocEventsAllowed and told
// with MSG_DocAllowEvents.
