#pragma once
// Arrowheads: the document draws the heads that dimensions, arrows and
// shape links end their lines in, with the processor's 2-D primitives, in
// the processor's line colour and at line weight 0.

#include <drawkit.h>

// MSG_DocDrawArrowHead: draws the head; the processor's fill colour and line
// weight are as they were after. Answers 0.
void* KvwDrawArrowHead(const MSGS_DocDrawArrowHead* m);
