#pragma once
// The colour-definition table (IBlock slot 20, message class 0x3900): the
// drawing's own palette pages. Table page p serves palette page p + 16; the
// palette manager asks it with the reference less 0x1000. A document has
// the table only once a definition was set or a file that holds one was
// read; only reading changes the number of pages.

#include <cstdint>
#include <vector>

#include "tables/CKvwTable.h"

class CKvwColorDefTbl : public CKvwTable {
public:
    // One page of undefined colours, in IBlock slot 20.
    CKvwColorDefTbl(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    uint32_t Pages() const { return m_pages; }

private:
    void* OnGetDef(MSGP);
    void* OnSetDef(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();

    uint32_t m_stored = 0;
    uint32_t m_pages = 1;
    std::vector<uint32_t> m_defs;
};

// The table of a document, entered into its slot and appended to owner.
IMObject* MakeKvwColorDefTbl(IMObject* doc, IMObject* owner);
// The table as the file reader makes it.
IMObject* MakeKvwColorDefTblForRead(IMObject* doc);
