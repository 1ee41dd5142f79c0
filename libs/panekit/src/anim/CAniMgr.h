#pragma once
// One show or close animation of a window: the window's background picture
// grows out of a corner or the centre, slides in from an edge or turns over,
// drawn frame by frame into the window's image through its renderer.

#include <cstdint>

#include <basekit.h>

#include "panekit/anim/IAniMgr.h"

class IDraw;

class CAniMgr : public IAniMgr {
public:
    CAniMgr() = default;
    ~CAniMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnBegin(MSGP);
    void* OnStart();
    void* OnStep();
    void* OnFinishLater(MSGP);

    // Sets cw, ch, dw and dh for a kind that scales or slides; false for a
    // kind the animator does not know.
    bool SetUpFrames();
    void SlideAlong(int32_t extent, int32_t* start, int32_t* step) const;
    void DrawFrame();
    void TellWindow(uint32_t id);
    void RemoveTimer();

    uint32_t m_kind = 0;
    IControl* m_control = nullptr;
    IImage* m_first = nullptr;
    IImage* m_second = nullptr;
    IWindow* m_window = nullptr;
    IDraw* m_draw = nullptr;
    RECT m_rect{};
    uint32_t m_timer = 0;
    uint8_t m_done = 0;
    int32_t m_steps = 0;
    int32_t m_frame = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_cw = 0;
    int32_t m_ch = 0;
    int32_t m_dw = 0;
    int32_t m_dh = 0;
    uint8_t m_opening = 0;
};
