#pragma once
// A fill style defined on the spot from a fill-definition record: an 8 x 8
// brush, up to four hatch-line families, a bitmap placed in one of six ways,
// or a symbol repeated on a grid. Bitmaps and symbols are asked of the style
// source by name.

#include <cstddef>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/IDirectStyle.h"

class IArray;
class IImage;
class IStr;

class CGDirectFStyle : public IFStyleIB {
public:
    CGDirectFStyle();
    ~CGDirectFStyle() override;

    bool IsUsable() const { return m_hatchDashes && m_nameText; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetDirect(MSGP);
    void* OnGetKind();
    void* OnFill(MSGP);

    bool ReadDefinition(const uint8_t* rec);
    void RefreshImage(const char* name);
    void RefreshSymbol(const char* name);
    void FillBrush(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b);
    void FillHatch(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b);
    void HatchFamily(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b, const uint8_t* family, double minStep);
    void HatchRow(IGeoProc* g, const TMATD& back, double x0, double x1, double y);
    void FillBitmap(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b);
    void FillSymbol(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b);

    IMObject* m_source = nullptr;            // not counted
    uint8_t m_fillDef[kDirectFillHeader] = {};
    int8_t m_kind = -1;                      // -1: no accepted definition
    uint16_t m_ref = 0;
    uint8_t m_brushRows[kDirectBrushBytes] = {};
    uint8_t m_hatchFamilies[kDirectHatchBytes] = {};
    size_t m_hatchCount = 0;
    uint8_t m_bitmapDef[kDirectBitmapBytes] = {};
    uint8_t m_symbolDef[kDirectSymbolBytes] = {};
    float m_dashLength = 1.0f;
    IArray* m_hatchDashes;                   // float dash (> 0) and gap (<= 0) lengths
    IImage* m_image = nullptr;
    char16_t m_imageName[261] = {};
    IStr* m_nameText;
    IMObject* m_symbol = nullptr;            // answered by the source, not counted
    char m_symbolName[261] = {};
};
