#pragma once
// Cuts the text of a menu file into MENUITEM records in place: every line
// end and every field separator it uses becomes a terminator, and the
// strings of the records point into the text. The text must therefore live
// exactly as long as the records.

#include <cstdint>

#include "panekit/menu/IMenuMgr.h"

class IArray;

class MenuParser {
public:
    // Parses the lines behind the first line of a menu file into records
    // appended to the array, the terminating record (menu 0) last. True when
    // every entry line was complete.
    static bool Parse(char16_t* text, IArray* records);
    // The key and the modifier flags an accelerator text names.
    static void ParseAccel(const char16_t* text, uint16_t* key, uint16_t* flags);

private:
    // Reads the numbers of a line starting at p; answers where the label (or,
    // for a separator, the line end) begins and the field state to go on in.
    static char16_t* StartLine(char16_t* p, MENUITEM* rec, int* state);
    // Reads one integer; the cursor ends behind the character that stopped
    // it, or on it when that is a line end or the end of the text.
    static bool Number(char16_t** cursor, int32_t* out, char16_t* stop);
    static void EndLine(MENUITEM* rec, char16_t* icon);
    static void LookUpIcon(char16_t* icon, MENUITEM* rec);
};
