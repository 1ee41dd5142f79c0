#pragma once
// Faces and font objects answer only their own ids, so a list cannot place
// them with MSG_DbAppend (which sends the child MSG_DbInsBefore); they take
// their place at the end of their root list themselves.

#include <basekit.h>

inline void FontNodeAppendTo(CDbObject* node, size_t listSlot)
{
    IMObject* list = pgp[listSlot];
    if (!list)
        return;
    list->Msg(MSG_DbNeedSL, nullptr);
    if (IMObject* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr)))
        node->CDbObject::Msg(MSG_DbInsBefore, end);
}
