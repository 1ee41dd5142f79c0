#pragma once
// The symbol kind ("Symbol Fill"): copies of one symbol definition of the
// drawing on a regular grid, each drawn by the definition's own objects
// through the drawing engine under a transform that moves, scales and
// turns it; the engine's clip keeps the copies inside the shape, and only
// the copies that can reach the view are placed at all. The style
// names its definition; the definition's id is a cache looked up again
// while it is 0.

#include <cstdint>

#include "fills/CKvwFStyle.h"
#include "fills/CKvwFStyleRec.h"

class CKvwFStyle5 : public CKvwFStyleRec<CKvwFStyle5, FSTYLEREC_SYMBOL, CKvwFStyle, FSTYLE_SYMBOL, FSTYLETEXT_SYMBOL> {
public:
    CKvwFStyle5(IMObject* doc, IMObject* owner);
    ~CKvwFStyle5() override;

    void* Msg(MSGDISPATCH) override;

    // The definition by the symbol name in the style's drawing (its id
    // becomes the cache), or null.
    IMObject* Definition();

    // Nested symbol fills stop at this depth.
    static constexpr uint32_t kMaxNesting = 8;

protected:
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;

private:
    void* OnSymbolFill(MSGP);
    void* OnSampleDraw(MSGP);
    void* OnEdit(MSGP);
    void DrawCopies(IGeoProc* g, IMObject* def, const GPOINT2D* box, bool overIdentity);
    uint32_t NameBytes(uint32_t version) const;

    bool m_filling = false;
};
