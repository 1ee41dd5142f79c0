#pragma once
// What every entry of a drawing's tables does for the table that holds it:
// it tells the table whenever the names of its entries may have changed, so
// that the table's index of names stays right. Entries of every kind share
// this, the fill styles below the tables among them, so it speaks to the
// table by message.

#include <basekit.h>

// Tells the table that holds `entry`, if any, that its entries' names may
// have changed (the entry was renamed, read, or edited in place).
void KvwTableNamesChanged(IMObject* entry);

// Relinks an entry through its base class's handler (MSG_DbInsNext,
// MSG_DbInsAfter, MSG_DbInsBefore, MSG_DbRemove), telling the table it leaves
// and the table it joins.
template <class Base>
void* KvwRelinkEntry(Base* entry, uint32_t id, void* parm)
{
    KvwTableNamesChanged(entry);
    void* result = entry->Base::Msg(id, parm);
    KvwTableNamesChanged(entry);
    return result;
}
