#pragma once
// The tooltip control (see panekit/controls/Tooltip.h): it fills a window of
// its own of the tooltip kind and draws its text there.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"

class IWindow;

class CTooltip : public CControl {
public:
    explicit CTooltip(const char16_t* text);
    ~CTooltip() override;

    void* Msg(MSGDISPATCH) override;

    // Measures the text with the owner's renderer, makes the window at
    // (x, y) of the owner's window and shows it. False when no window could
    // be made; the tooltip is then still the caller's to release.
    bool Open(IControl* owner, int32_t x, int32_t y);

    // The widest a line runs before the text wraps.
    static constexpr int32_t kMaxWidth = 300;

private:
    void* OnTimeTick();
    void* OnDraw();
    void* OnHide();

    IStr* m_text = nullptr;
    IWindow* m_tipWindow = nullptr;   // not held: the window holds the tooltip
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_wrapped = false;
    bool m_pinned = false;
};
