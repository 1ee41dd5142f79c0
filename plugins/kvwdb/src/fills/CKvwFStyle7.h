#pragma once
// The gradient kind ("Gradient Fill"): a two-colour gradient drawn by the
// renderer over the device rectangle of the region's box. The two colours
// are the style's own, or made from the object's fill colour, so that one
// style can shade objects of any colour.

#include <cstdint>

#include "fills/CKvwFStyle.h"
#include "fills/CKvwFStyleRec.h"

// How the two colours of a gradient are made.
enum : uint32_t {
    FSGRAD_STYLE_COLORS = 0,  // the start and end colours as they are
    FSGRAD_BLACK_TO_FILL = 1, // the fill colour multiplied by each
    FSGRAD_FILL_TO_WHITE = 2, // the fill colour moved toward white by each
};

class CKvwFStyle7 : public CKvwFStyleRec<CKvwFStyle7, FSTYLEREC_GRADIENT, CKvwFStyle, FSTYLE_GRADIENT, FSTYLETEXT_GRADIENT> {
public:
    CKvwFStyle7(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    // The colours a gradient with this style runs between over an object
    // whose resolved fill colour is `fill`.
    void Colors(uint32_t fill, uint32_t* c1, uint32_t* c2) const;

protected:
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;
    uint16_t IndexToRegister(uint16_t stored) override;

private:
    void* OnPaint(MSGP);
    void* OnSampleDraw(MSGP);
    void* OnEdit(MSGP);
};
