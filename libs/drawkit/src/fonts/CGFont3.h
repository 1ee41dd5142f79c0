#pragma once
// TrueType drawing fonts: no geometry is made. The text geometry record is
// turned into a pixel size, an angle and a device position, and a text
// layout object on the font's face renders the string straight onto the
// processor's drawing surface.

#include <cstdint>

#include "fonts/CGFont.h"

class IDraw;
class IImage;
class IFont2;

class CGFont3 : public CGFont {
public:
    CGFont3(ILList* list, const char16_t* name);
    ~CGFont3() override;

    void* Msg(MSGDISPATCH) override;

private:
    // What one measure or draw works with: the scale and the surface.
    struct Sizing {
        IDraw* draw = nullptr;
        double unitsPerPixel = 0.0;
    };

    void* OnTextWidth(MSGP);
    void* OnDraw(MSGP);
    void* ToDefaultText(MSGDISPATCH);
    void* OnFaceName();

    // Sizes the layout object for the processor and record; false when the
    // font has no layout object or no surface to measure on.
    bool Size(IGeoProc* gp, const GTEXTGEOM* geom, Sizing* out);
    bool MeasurePixels(const Sizing& s, const char16_t* text, int32_t* w, int32_t* h);
    IDraw* OwnSurface();

    IMObject* m_defaultText = nullptr;
    IFont2* m_textObj = nullptr;
    double m_unitsPerPixel = 0.0;
    IDraw* m_draw = nullptr;
    IImage* m_ownImage = nullptr;
    IDraw* m_ownDraw = nullptr;
};
