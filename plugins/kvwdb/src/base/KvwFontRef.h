#pragma once
// How an object that shows text finds the drawing font of its font id: an
// id of 0 becomes the document's current font, the font found is cached
// until the id itself changes, and a class that must always show its text
// may fall back to the current font when its id names no font entry.

#include <cstdint>

#include <drawkit.h>

// The drawing font of the document's font entry `id`, or null when the id
// names none (or the document has no font table).
IMObject* KvwDrawingFontOf(IMObject* doc, uint32_t id);

// The document's current font id, 0 without a document.
uint32_t KvwCurrentFontId(IMObject* doc);

// A data change of an object with a font id and a cached drawing font:
// `changed` is the address of the field that changed (or null). The cache is
// dropped when that field is the font id; an id of 0 becomes the current
// font; a missing cache is looked up; with fallBack set, an id that finds no
// font becomes the current font and is looked up once more.
void KvwResolveFont(IMObject* doc, uint32_t* fontId, IMObject** font, const void* changed, bool fallBack);

// The font table was made after the object's font id was read, so the id
// names none of its entries: the object (whose font id is *fontId) takes the
// current font, told as a change of its font id.
void KvwTakeCurrentFont(IMObject* obj, uint32_t* fontId);
