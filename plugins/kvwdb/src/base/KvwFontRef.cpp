/*
 * Finds the drawing font for an object's font id through the document's id index. The cached font
 * is kept until the id field changes, and a class may fall back to the current font.
 */
#include "base/KvwFontRef.h"

IMObject* KvwDrawingFontOf(IMObject* doc, uint32_t id)
{
    if (!doc || id == 0)
        return nullptr;
    MSGS_IndexSend m{id, MSG_FontGetGFont, nullptr};
    return static_cast<IMObject*>(doc->Msg(MSG_IndexSend, &m));
}

uint32_t KvwCurrentFontId(IMObject* doc)
{
    return doc ? MsgU32(doc->Msg(MSG_FontGetCurId, nullptr)) : 0;
}

void KvwResolveFont(IMObject* doc, uint32_t* fontId, IMObject** font, const void* changed, bool fallBack)
{
    if (!fontId || !font)
        return;
    // Dropping the cache here makes the lookup below run for the new id.
    if (changed == fontId)
        *font = nullptr;
    if (*fontId == 0)
        *fontId = KvwCurrentFontId(doc);
    if (*font)
        return;
    *font = KvwDrawingFontOf(doc, *fontId);
    if (!*font && fallBack) {
        *fontId = KvwCurrentFontId(doc);
        *font = KvwDrawingFontOf(doc, *fontId);
    }
}

// The id is reset to 0 and reported as the changed field, so a resolve drops the cache and maps 0
// to the current font.
void KvwTakeCurrentFont(IMObject* obj, uint32_t* fontId)
{
    *fontId = 0;
    obj->Msg(MSG_EntDataChanged, fontId);
}
