#pragma once
// The slider: the geometry of track and thumb worked out at every drawing,
// the value from the pointer and the tracking notices. CSlider2 shares all
// of it and differs only in how it paints and redraws.

#include <cstdint>

#include "panekit/controls/ISliderCtl.h"

class CSlider : public ISliderCtl {
public:
    CSlider(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    // Track length x value / maximum, truncated; 0 with a maximum of 0.
    virtual int ThumbOffset();
    // Moves every side of r inward by n.
    virtual void ShrinkRect(RECT* r, int n);
    // Whether (x, y) lies strictly inside r.
    virtual bool PointInside(const RECT* r, int x, int y);
    // The value from the pointer, less the grab offsets, clamped to [0, max].
    virtual void SetPosFromPoint(int x, int y);

    void* OnSliderResize(MSGP);
    void* OnSliderMouse(MSGP);
    void* OnSliderDraw();
    void* OnSetMax(MSGP);
    void* OnSetPos(MSGP);
    void* OnGetMax();
    void* OnGetPos();

    // The rectangles of the latest drawing (tests read them to aim the pointer).
    const RECT& TrackRect() const { return m_track; }
    const RECT& ThumbRect() const { return m_thumb; }

protected:
    // Redraws the way the kind of slider does.
    virtual void Redraw();
    // Paints what lies under the track: the background colour here.
    virtual void PaintBackground(IMObject* draw);
    virtual uint32_t OutlineColor();
    // What follows the thumb: the children and a refresh here.
    virtual void FinishDraw();

private:
    void Layout();
    void Notify(uint32_t msg);

    float m_max = 1000.0f;
    float m_pos = 500.0f;
    uint8_t m_vertical = 0;
    uint32_t m_trackColor = 97;
    uint32_t m_thumbColor = 96;
    int32_t m_halfW = 0;
    int32_t m_halfH = 0;
    RECT m_track{};
    RECT m_thumb{};
    // Left open until the first press in the thumb: a drag or release
    // before it reads the pointer as it is.
    int32_t m_grabX = 0;
    int32_t m_grabY = 0;
};
