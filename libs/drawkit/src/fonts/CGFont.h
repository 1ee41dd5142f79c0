#pragma once
// The base of every drawing font: a node of the font manager's list with the
// file name it was asked for, whether its data was found, the alignment
// geometry of the text box, and what the vector fonts share (finding their
// data, placing a text with the processor's transform stack).

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/fonts/IGFont.h"

class IStr;
class ITMStack;

// The bytes of a font file: from a pack (never freed) or read for the font.
struct GFontData {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint8_t owned = 0;        // 1: read from a file, freed with the font
};

class CGFont : public IGFont {
public:
    // Appends the font to the manager's list before anything is loaded, so a
    // font whose data is missing is listed too.
    CGFont(ILList* list, const char16_t* name);
    ~CGFont() override;

    void* Msg(MSGDISPATCH) override;

    bool IsLoaded() const { return m_loaded != 0; }

    // The offset of the alignment point of code from the box's bottom-left
    // corner, for a box width w and text height h. Codes above 20 count as 0.
    static GPOINT2D AlignOffset(uint32_t code, double w, double h);
    // The asked alignment point less the text's own, before rotation.
    static GPOINT2D AlignShift(const MSGS_FontAlignPt& m);

protected:
    // Finds the font's data: every pack by the bare name (case-blind), then
    // the resource folder by the exact and the case-blind file name. A name
    // that is not a bare file name is never joined to the folder.
    bool FindData(GFontData* out);
    void FreeData(GFontData* data);

    // Places a text of width w for the vector fonts: pushes a transform level
    // that carries the insertion point, the rotation and the alignment
    // offset. False when the processor has no transform stack.
    static bool BeginPlacement(IGeoProc* gp, const GTEXTGEOM* geom, double w, bool threeD);
    static void EndPlacement(IGeoProc* gp);

    // The length of a text in UTF-16 units, through the services.
    static uint32_t TextLength(const char16_t* text);

    IStr* m_name = nullptr;
    uint8_t m_loaded = 0;

private:
    void* OnAlignPt2(MSGP);
    void* OnAlignPt3(MSGP);
    template <class Point>
    void* OnBox(MSGP, const uint32_t* codes, uint32_t n, uint32_t alignMsg);
    void* OnBox2(MSGP, const uint32_t* codes, uint32_t n);
    void* OnBox3(MSGP, const uint32_t* codes, uint32_t n);
    void* OnAlignName(MSGP);
    void* OnName();
};
