#pragma once
// The tool window control: loads a copy of a named toolbar definition on
// its first resize, draws it fitted into its rectangle in the interface
// style's toolbar element, and hands mouse events with converted cursor
// points to the command manager as a canvas does. Until a definition is
// found it stays empty: it paints nothing and ignores the mouse.

#include "drawkit/controls/IGToolbar.h"

class IStr;

class CGToolbar : public CControl {
public:
    CGToolbar(IMObject* parent, uint32_t id, int32_t side, const char16_t* name);
    ~CGToolbar() override;

    void* Msg(MSGDISPATCH) override;

    // The strip size until a toolbar is loaded.
    static constexpr int32_t kInitialSize = 100;
    // A toolbar takes at most this share of its parent's width.
    static constexpr int32_t kWidthShare = 6;

private:
    void* OnBarResize(MSGP);
    void* OnBarDraw();
    void* OnBarMouse(MSGP);
    void* OnBarTooltip(MSGP);
    void* OnDrawCursor(MSGP);
    void* OnEraseCursor(MSGP);
    void* OnDrawBits(uint32_t drawMsg);
    // Copies the definition into its document's no-save list; leaves the
    // control empty when there is nothing to show.
    void Load();
    // Fills the cursor slots for a device point.
    void ConvertCursor(int32_t x, int32_t y);
    static void PlaceCursorPoints();

    IStr* m_barName = nullptr;
    IMObject* m_barWindow = nullptr;   // not held
    IMObject* m_doc = nullptr;         // not held
    IGeoProc* m_engine = nullptr;
    TOOLBARDEF m_def{};
    IMObject* m_defDoc = nullptr;      // not held
    IMObject* m_bar = nullptr;         // held: its list owns it too
    uint32_t m_backFill = 0;
    uint32_t m_backColor = 0;
    uint8_t m_barState[8] = {};
    uint8_t m_needLoad = 1;
    uint8_t m_cursorSaved = 0;

    // The cursor points when no canvas has placed its own in the slots.
    static GPOINT3D s_csrPt0;
    static GPOINT3D s_csrPt1;
    static GPOINT3D s_csrPt;
    static GPOINT3D s_csrPt2;
};
