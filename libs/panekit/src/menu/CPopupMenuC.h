#pragma once
// The circular menu: a round window centred on the pointer with up to 16
// icons on a ring and a centre button. The pointer's direction from the
// centre picks one of 16 equal sectors; releasing a button runs that
// sector's entry, the centre goes back or ends the menu.

#include "menu/CPopupMenu.h"

class IImage;

class CPopupMenuC : public CPopupMenu {
public:
    CPopupMenuC(IMObject* owner, uint32_t set, uint32_t menu, uint32_t depth);
    ~CPopupMenuC() override;

    void* Msg(MSGDISPATCH) override;

    bool Open(int32_t x, int32_t y);

    static constexpr int32_t kSize = 141;
    static constexpr int32_t kHalf = 70;
    static constexpr int32_t kSectors = 16;
    static constexpr int32_t kCentreRadius = 16;   // closer to the centre than this: sector 0
    static constexpr int32_t kRingInset = 19;      // the icons' ring lies this far inside the edge
    static constexpr int32_t kPieInset = 7;
    static constexpr int32_t kIconHalf = 8;
    static constexpr int32_t kTipDx = 12;
    static constexpr int32_t kTipDy = 23;

    // The sector of a point dx right of and dy above the centre: 0 for the
    // centre circle, 1 to 16 around the ring counterclockwise from the east.
    static int32_t SectorAt(int32_t dx, int32_t dy);
    // The highlight pie of ring sector s: its start angle and its sweep, in
    // tenths of a degree.
    static int32_t PieSweep();
    static int32_t PieStart(int32_t sector);

    int32_t Sector() const { return m_sector; }

private:
    void* OnCloseNow();
    void* OnMouse(MSGP);
    void* OnDraw();
    void* OnClose();
    void* OnChildCancel();
    void* OnTooltipAt(MSGP);
    void HideTooltip();
    void OpenSubmenu(int32_t menu, const MOUSEPKT* p);
    void DrawRing(IDraw* d, int32_t cx, int32_t cy, int32_t ring);

    IImage* m_background = nullptr;   // held: the custom background, if any
    int32_t m_sector = -1;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    int32_t m_outer = kHalf;
};
