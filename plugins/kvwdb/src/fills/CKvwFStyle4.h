#pragma once
// The bitmap kind ("Bitmap Fill"): an image file laid out in the device
// rectangle of the region's box (stretched, tiled, covering, fitted or
// copied once), the clip region keeping it inside the shape. The image is
// loaded at the first paint (see FillImageFile.h for which files may be
// read) and kept until the style changes.

#include "fills/CKvwFStyle.h"
#include "fills/CKvwFStyleRec.h"

class CKvwFStyle4 : public CKvwFStyleRec<CKvwFStyle4, FSTYLEREC_BITMAP, CKvwFStyle, FSTYLE_BITMAP, FSTYLETEXT_BITMAP> {
public:
    CKvwFStyle4(IMObject* doc, IMObject* owner);
    ~CKvwFStyle4() override;

    void* Msg(MSGDISPATCH) override;

    // The template's image file, flags, kept fields and fill type; then,
    // once the style is named, a copy of its loaded image.
    void TakeFrom(const FSTYLEREC_BITMAP& tmpl);
    void TakeImageOf(const FSTYLEREC_BITMAP& tmpl);

protected:
    uint32_t DataSize(uint32_t version) const override;
    bool ReadData(CBlockReader& in, uint32_t version) override;
    void WriteData(CBlockWriter& out, uint32_t version) const override;
    void CopyDataTo(CKvwFStyle* copy) const override;

private:
    void* OnDataChanged(MSGP);
    void* OnPaint(MSGP);
    void* OnSampleDraw(MSGP);
    void* OnEdit(MSGP);
    void Tile(IGeoProc* g, IMObject* draw, const RECT& r, int64_t iw, int64_t ih);
    void ReleaseImage();
};
