#pragma once
// The fields of a control template line, read from a line cursor. Each
// reader skips blanks and tabs, reads its item and the one delimiter after
// it, and moves the cursor only on success. Strings and words have no
// length limit of their own.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/core/Export.h"

// An integer: an optional sign, decimal digits, or hexadecimal ones after an X.
PANEKIT_API bool TplInt(const char16_t** cursor, int32_t* out);
// A double-quoted string: "" is one quote, \n and \r are LF and CR, a
// backslash takes any other character as it is; a line end before the
// closing quote fails.
PANEKIT_API bool TplString(const char16_t** cursor, std::u16string* out);
// A word: it ends at a comma, a blank or tab, a parenthesis or the line's end.
PANEKIT_API bool TplWord(const char16_t** cursor, std::u16string* out);
// A yes/no word.
PANEKIT_API bool TplYesNo(const char16_t** cursor, bool* out);
// A location: an anchor word, four numbers and a size.
PANEKIT_API bool TplLoc(const char16_t** cursor, CTRLLOC* out);
// "id, location": the two fields most control keywords start with.
inline bool TplIdLoc(const char16_t** cursor, uint32_t* id, CTRLLOC* loc)
{
    int32_t value = 0;
    if (!TplInt(cursor, &value) || !TplLoc(cursor, loc))
        return false;
    *id = uint32_t(value);
    return true;
}
// Whether an option word contains the option name, without regard to case.
PANEKIT_API bool TplHasOption(const std::u16string& word, const char16_t* option);
