#pragma once
// XML exchange of entity trees. The export writes an entity and everything
// below it as XML, one element per entity and one line per field its
// metadata knows, so the text is also a readable dump of the tree. The import
// reads such a text back onto the entities of a document, matched by id: it
// sets fields of entities that exist and creates or deletes nothing.
//
// Both work on a file (path macros allowed) or, when the path is null or
// empty, on the clipboard.

#include <cstdint>

#include "drawkit/core/Export.h"

class IEntity;

// Writes the entity and its sub-tree. Returns 0.
DRAWKIT_API uint32_t ExportXML(IEntity* entity, const char16_t* path);

// Reads the text and sets the fields it names on the entity's document (or,
// when the entity has none, on the document under the cursor). Redraws the
// document after a clean parse. Returns the parse result (XMLERROR): 0 when
// the whole text was read, 15 when there was no text to read.
//
// Fields set before a parse error stay set. Every entity that gets a field
// set has its event attributes marked untrusted, and the document's
// allowance to run outside events is withdrawn: an imported text may have
// rewritten what those events do.
DRAWKIT_API uint32_t ImportXML(IEntity* entity, const char16_t* path);
