#pragma once
// The palette manager: 256 pages of 256 colours. Pages 0 to 2 start from the
// built-in tables, pages 3 to 255 share one table; pages 16 and up resolve
// through the current drawing's colour-definition table.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/palette/IPaletteMgr.h"

class CPaletteMgr : public IPaletteMgr {
public:
    CPaletteMgr();
    void* Msg(MSGDISPATCH) override;

private:
    uint32_t Resolve(uint32_t value);
    uint32_t ResolveOutside(uint32_t ref);
    uint32_t* PageOf(uint32_t pageValue) { return m_pages[(pageValue >> 8) & 0xFF]; }

    void* OnResolve(MSGP);
    void* OnSetEntry(MSGP);
    void* OnGetPage(MSGP);
    void* OnSetPage(MSGP);
    void* OnSetAllBlack(MSGP);
    void* OnSetWhiteBlack(MSGP);
    void* OnContrast(MSGP);
    void* OnBlend(MSGP);
    void* OnSetColorTable(MSGP);

    uint32_t* m_pages[kPalPageCount];
    uint32_t m_builtIn[3][kPalPageEntries];   // pages 0, 1 and 2
    uint32_t m_shared[kPalPageEntries];       // pages 3 to 255
    IMObject* m_colorTable = nullptr;         // not counted as a reference
    uint32_t m_curPage = 0x100;               // page 1
    uint32_t m_version = 3;
    uint8_t m_dim = 0;
};
