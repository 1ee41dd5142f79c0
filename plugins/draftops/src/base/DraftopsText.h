#pragma once
// The ground floor of the CAD editing plug-in, below every command folder:
// the record of the loaded library (filled by the plug-in object while the
// library loads and kept for the life of the process) and the plug-in's own
// texts by number. Beside them, the four one-message calls every command of
// the plug-in makes: a field read or written by key, an object made by kind,
// an object drawn.

#include <cstdint>

#include <drawkit.h>

// The one record of the loaded library.
CmdPluginLib& DraftopsLibrary();

// The plug-in's own text n (its text base plus n).
const char16_t* DraftopsText(uint32_t n);

// A field of the object by key and type code into out; false when the
// object has no such field (out is then untouched) or there is no metadata
// manager.
bool DraftopsGetField(IMObject* object, const char16_t* key, void* out, uint32_t type);
// Writes a field of the object by key and type code; false when not written.
bool DraftopsSetField(IMObject* object, const char16_t* key, const void* value, uint32_t type);
// A new object of the kind made by the document, with one reference and not
// yet part of the drawing; null when the document makes none.
IMObject* DraftopsMakeEnt(IMObject* doc, uint32_t kind);
// Draws the object through the document or view (every view showing it);
// with now set the views update at once.
void DraftopsDrawEnt(IMObject* docOrView, IMObject* object, bool now = false);
