#pragma once
// DYNPAN: moves the camera of the view under the mouse while another command
// keeps running. A left drag pans; with Shift it zooms, with R, P or Y held
// it rolls, pitches or yaws the view; the wheel zooms about the cursor. It
// changes the engine's view record in place and hands it back to the engine.

#include "viewcmds/CCmdMouseView.h"

class CCmdDynPan : public CCmdMouseView {
public:
    // What a drag does, chosen by the keys held at each drag event.
    enum Mode : int32_t { MODE_PAN = 0, MODE_ZOOM = 1, MODE_ROLL = 2, MODE_PITCH = 3, MODE_YAW = 4 };

    CCmdDynPan();

private:
    void OnViewMouse(const MOUSEPKT& pkt) override;
    void OnWheel(const MOUSEPKT& pkt);
    void OnPress(const MOUSEPKT& pkt);
    void OnDrag(const MOUSEPKT& pkt);
    static int32_t ModeOfKeys();
    // Takes the start values of a mode that begins at this drag event.
    void StartMode(int32_t mode, const MSGS_GPViewInfo& info);
    void ApplyMode(const MSGS_GPViewInfo& info);

    IMObject* m_canvas = nullptr;   // not counted: the canvas of the press
    IMObject* m_view = nullptr;
    IGeoProc* m_engine = nullptr;
    int32_t m_prevX = 0, m_prevY = 0;
    int32_t m_curX = 0, m_curY = 0;
    GVIEW* m_rec = nullptr;          // the engine's own record
    int32_t m_mode = MODE_PAN;
    double m_savedHeight = 0.0, m_savedWidth = 0.0;
    int32_t m_zoomStartY = 0;
    GPOINT3D m_savedUp{}, m_savedFwd{}, m_savedRight{};
    int32_t m_rotStart = 0;
    double m_rollStart = 0.0;
    int32_t m_centreX = 0, m_centreY = 0;
};
