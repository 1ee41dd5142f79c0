#pragma once
// The steps the text commands share beyond the drawing-command pattern: the
// container check of a start function that refuses without an alert, a
// start function's status, the cursor point, and the editor a new object
// opens once the command has ended.

#include <cstdint>

#include <drawkit.h>

// A start function's status in place of a command.
IMObject* TextCmdStatus(uint32_t status);

// Asks the current command whether the document under the mouse takes the
// kind; true when it does not. Nothing is shown: the start function then
// answers CMDSTART_INVALIDDOC, which the command manager reports. When it
// does, slot 104 names that document.
bool TextCmdRefusesAtStart(uint32_t kind);

// The cursor point, or null when no view has set one.
const GPOINT3D* TextCmdCursor();

// Reads one field of the object through the metadata manager; false when
// there is no manager or no such field of that type.
bool TextCmdGetField(IMObject* object, const char16_t* key, void* out, uint32_t type);
// Sets an enumerated field by its text.
bool TextCmdSetEnumText(IMObject* object, const char16_t* key, const char16_t* text);

// Tells the script manager whether a command that takes the keys itself is
// running.
void TextCmdScriptDone(bool running);
