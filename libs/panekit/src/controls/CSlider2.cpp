#include "controls/CSlider2.h"

#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"

namespace {

// The track is outlined in the line colour of the button element's body
// record, so it follows the style set.
constexpr uint32_t kOutlineElement = UIE_BUTTON;
constexpr uint32_t kOutlineState = kUIStateBody;
constexpr uint32_t kOutlineIndex = 1;

} // namespace

void CSlider2::Redraw()
{
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CSlider2::PaintBackground(IMObject* draw)
{
    draw->Msg(MSG_DrawRestoreRectMargin, &m_rect);
}

uint32_t CSlider2::OutlineColor()
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    return style ? style->UIStyleGetColor(kOutlineElement, kOutlineState, kOutlineIndex) : 0;
}
