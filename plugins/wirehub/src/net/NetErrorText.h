#pragma once
// The words for the service's result codes: a new string, the table's
// text, or "socket error = n\n" for a code it does not know.

#include <basekit.h>

IStr* NetErrorText(int32_t code);
