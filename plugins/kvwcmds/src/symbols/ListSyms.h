#pragma once
// LISTSYMS: the names of the drawing's symbol definitions, one a line in
// the order of the definitions, written to "%Documents/temp.txt" and shown.

#include <drawkit.h>

IMObject* StartCmdListSyms();
