#pragma once
// RTPAN: the left button drags a picture of the view and the release pans
// the view by the distance dragged; the wheel zooms about the cursor. The
// picture is the view drawn once into an off-screen image three times the
// canvas's width and height, the visible area in the middle third; a drag
// step only copies a shifted rectangle of it to the window. Where that image
// would be too large, or cannot be made, the view is panned plainly: it is
// redrawn at each drag step, and the user is told so once.

#include "viewcmds/CCmdMouseView.h"

class CCmdRTPan : public CCmdMouseView {
public:
    CCmdRTPan();
    ~CCmdRTPan() override;

    // The most pixels a pan image may have.
    static constexpr uint64_t kMaxPanPixels = 64ull * 1024 * 1024;

private:
    void* OnOther(MSGDISPATCH) override;
    void OnViewMouse(const MOUSEPKT& pkt) override;
    void* OnLaidOut(MSGP);
    void OnPress(const MOUSEPKT& pkt);
    void OnDragStep(const MOUSEPKT& pkt);
    void ShowPanned();
    void ReleasePanImage();
    void BuildPanImage();
    void BeginDrag();
    // The view record moved by the offset dragged, given to the view.
    void SetViewRecord(int32_t dx, int32_t dy);
    void PanPlainly();

    IMObject* m_canvas = nullptr;    // not counted
    IGeoProc* m_viewEngine = nullptr;
    IMObject* m_view = nullptr;
    ObjRef<IBkImage> m_panImage;
    ObjRef<IDraw> m_panDraw;
    ObjRef<IGeoProc> m_panEngine;
    GVIEW m_viewRec{};
    GVIEW m_panRec{};
    RECT m_shown{};
    RECT m_base{};
    RECT m_place{};        // the canvas in its window's picture
    int32_t m_w = 0, m_h = 0;
    int32_t m_offX = 0, m_offY = 0;
    int32_t m_pressX = 0, m_pressY = 0;
    double m_upp = 0.0;
    uint8_t m_dragging = 0;
    uint8_t m_plain = 0;     // no pan image: each drag step redraws the view
    uint8_t m_told = 0;      // the user has been told of the plain pan
};
