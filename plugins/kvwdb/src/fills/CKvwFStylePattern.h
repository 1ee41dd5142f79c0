#pragma once
// The hollow, solid and brush kinds (0, 1, 2) share one record: the name,
// index, flags, eight pattern rows and the own id. The hollow and solid
// kinds keep, copy, read and write the pattern but never paint with it; the
// brush paints it in the fill colour over the drawing's background,
// anchored to device pixels. Each kind is a class of its own
// (CKvwFStyle0, 1, 2) that says which of the shared steps it takes.

#include <cstdint>

#include "fills/CKvwFStyle.h"

class CKvwFStylePattern : public CKvwFStyle {
public:
    CKvwFStylePattern(IMObject* doc, IMObject* owner, uint32_t kind);
    ~CKvwFStylePattern() override;

    FSTYLEREC_PATTERN& Rec() { return m_rec; }

protected:
    void* Record() override { return &m_rec; }
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;

    // MSG_FStylePaint: the whole rectangle in the renderer's fill colour.
    void* OnPaintSolid(MSGP);
    // MSG_FStylePaint: the background colour, then the pattern over it.
    void* OnPaintBrush(MSGP);
    // MSG_GCtlSampleDraw: pen width 0, then (unless hollow) the renderer's
    // fill colour becomes the document's current fill colour and the
    // kind paints the sample rectangle.
    void* OnSampleDraw(MSGP);

private:
    FSTYLEREC_PATTERN m_rec{};
};
