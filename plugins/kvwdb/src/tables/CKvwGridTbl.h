#pragma once
// The drawing's grid table (IBlock slot 2): its grids are its children and
// one of them is current, drawn by the views and asked to snap points.

#include "tables/CKvwTable.h"

constexpr uint16_t kKvwGridTblSub = 2;

class CKvwGrid;

class CKvwGridTbl : public CKvwTable {
public:
    // With `defaults` the table takes an id and makes the current grid
    // "Rectangular"; a table being read makes none.
    CKvwGridTbl(IMObject* doc, IMObject* owner, bool defaults);

    void* Msg(MSGDISPATCH) override;

    // A grid of the kind as the last child, or null for a kind above 3.
    CKvwGrid* MakeGrid(uint32_t kind);
    // A grid about to go: when it is current the first other grid (or none)
    // becomes current, and every view showing it as its overlay gets that.
    void Leaving(CKvwGrid* grid);

private:
    void* OnAdd(MSGP);
    void* OnSetCur(MSGP);
    void* ToCurrent(uint32_t msg, void* parm);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnPostLoad();

    bool SetCur(uint32_t id);
    IMObject* FirstGrid(IMObject* except) const;
    void ReadBody(CBlockReader& in, uint32_t version);

    uint32_t m_revision = 4;
    uint32_t m_curOffset = 0;     // below version 40, computed by the size pass
};
