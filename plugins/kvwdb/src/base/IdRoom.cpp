/*
 * Checks whether a drawing can still hand out ids before objects are added. KvwRoomForIds compares
 * the next-id counter plus the ids wanted with the index's slot count, and alerts the user once.
 * KvwTreeCount gives the count a copy needs.
 */
#include "base/IdRoom.h"

#include <basekit.h>
#include <panekit.h>

namespace {

constexpr char16_t kNoIdsTitle[] = u"Drawing Full";
constexpr char16_t kNoIdsText[] = u"Every object id has been given out; no more objects can be added to:\n";

// The alert this file raised last: a copy of many objects is refused once,
// not once per object.
IMObject* g_shown = nullptr;

} // namespace

bool KvwRoomForIds(IMObject* doc, uint64_t count)
{
    if (!doc || MsgBool(doc->Msg(MSG_DocIsLoading, nullptr)))
        return true;
    // Asked with 0, this message answers the next-id counter, as when stored ids are checked on
    // reading.
    const uint64_t next = MsgU32(doc->Msg(MSG_DocRaiseNextId, MsgParm(0)));
    // With next 10 and count 5, there is room while 15 lies below the slot count.
    if (next + count < kIndexMaxSlots)
        return true;
    // A second refusal while the same alert is still current raises no new one.
    if (!g_shown || pgp[hCurAlert] != g_shown) {
        ObjRef<IStr> text(MakeStr(kNoIdsText));
        if (auto* name = static_cast<const char16_t*>(doc->Msg(MSG_DocGetName, nullptr)))
            text->StrAppend(name);
        g_shown = MakeDlgAlert(kNoIdsTitle, text->StrText(), nullptr);
    }
    return false;
}

uint64_t KvwTreeCount(IMObject* obj)
{
    auto* tree = static_cast<IDbObject*>(obj);
    if (!tree)
        return 0;
    // The count starts at 1 for the object itself, and each object met from DbFirstSL up to
    // DbSLEnd adds one.
    uint64_t n = 1;
    if (IDbObject* end = tree->DbSLEnd())
        for (IDbObject* o = tree->DbFirstSL(); o && o != end; o = o->DbNext())
            ++n;
    return n;
}
