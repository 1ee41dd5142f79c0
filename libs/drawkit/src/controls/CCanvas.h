#pragma once
// The canvas control: one drawing document seen through one of its views.
// It turns mouse events into world points in the cursor slots and passes
// them on, forwards tooltips to the entity under the cursor, and lets the
// drawing engine save and restore its window image around command cursors.

#include "drawkit/controls/ICanvas.h"

class CCanvas : public ICanvas {
public:
    CCanvas(IMObject* parent, uint32_t id);
    ~CCanvas() override;

    void* Msg(MSGDISPATCH) override;

    // The palette reference of control colour 4 (the control base uses 48).
    static constexpr uint32_t kColor4 = 49;
    // The mouse cursor shown over a canvas.
    static constexpr uint32_t kCanvasCursor = 31;

private:
    void* OnCanvasMouse(MSGP);
    void* OnCanvasFindXY(MSGP);
    void* OnCanvasResize(MSGP);
    void* OnCanvasDraw();
    void* OnCanvasTooltip(MSGP);
    void* OnSetDoc(MSGP);
    void* OnDropOver(MSGP);
    void* OnCloseWindow();
    void* OnDrawBits(uint32_t drawMsg);
    void* OnGetGDraw();
    // Passes a message on to the view or the document, 0 without one.
    void* ToView(uint32_t id, void* parm);
    void* ToDoc(uint32_t id, void* parm);
    // Fills the cursor slots for a device point.
    void ConvertCursor(int32_t x, int32_t y);
    void MakeCurrent();

    IMObject* m_doc = nullptr;    // the document shown, not held
    IMObject* m_view = nullptr;   // the view that draws it, not held
    uint8_t m_closingCanvas = 0;

    // The four cursor points, shared by every canvas; slots 206-209 point at them.
    static GPOINT3D s_csrPt0;
    static GPOINT3D s_csrPt1;
    static GPOINT3D s_csrPt;
    static GPOINT3D s_csrPt2;
};
