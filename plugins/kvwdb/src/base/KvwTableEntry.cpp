/*
 * Tells the entry's parent, found by MSG_DbParent, that entry names changed.
 */
#include "base/KvwTableEntry.h"

void KvwTableNamesChanged(IMObject* entry)
{
    if (auto* parent = entry ? static_cast<IMObject*>(entry->Msg(MSG_DbParent, nullptr)) : nullptr)
        parent->Msg(MSG_EntTableNamesChanged, nullptr);
}
