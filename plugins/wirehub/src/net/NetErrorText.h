#pragma once
// The words for the service's result codes: a new string, the table's
// text, or "socket error = n\n" for a code it does not know.

#include <basekit.h>

IStr* NetErrorText(int32_t code);
// The words for a mail worker's own failure codes (1 to 7), which the
// service's table does not name; any other code as NetErrorText.
IStr* MailErrorText(int32_t code);
