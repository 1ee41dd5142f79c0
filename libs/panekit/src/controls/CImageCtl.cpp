/*
 * Makes and draws an image control: a picture at its own size from the control's top-left. An
 * optional frame and rounded corners are set after construction by SetOptions. The template maker
 * reads the common button fields, an image name, and the FRAME and ROUNDED options. The control
 * reports itself as a label type, handles only drawing, and passes other messages on to
 * CPictureBase.
 */
#include "controls/CImageCtl.h"

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"

namespace {

constexpr uint32_t kBoxColor = 0xFFE0E0E0u;
constexpr int32_t kBoxKind = 6;
constexpr int32_t kPlainFrameStyle = 5;
constexpr int32_t kRoundSize = 6;
constexpr int32_t kRoundVariant = 1;

} // namespace

IButtonCtl* MakeImageCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* imageName, bool frame,
                         bool rounded)
{
    if (!parent || !loc)
        return nullptr;
    auto* ctl = new CImageCtl(parent, id, *loc, imageName);
    ctl->SetOptions(frame, rounded);
    return ctl;
}

IMObject* MakeImageCtl(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    std::u16string name;
    if (!ReadButtonFields(cursor, parentTop, &f, [&](const char16_t** c) { return TplString(c, &name); }))
        return nullptr;
    return MakeImageCtl(f.parent, f.id, &f.loc, name.c_str(), TplHasOption(f.option, u"FRAME"),
                        TplHasOption(f.option, u"ROUNDED"));
}

CImageCtl::CImageCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName)
    : CPictureBase(parent, id, loc, imageName)
{
}

void* CImageCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnImageDraw();
    }
    return MSGFWDBASE(CPictureBase, MSGID);
}

void* CImageCtl::OnImageDraw()
{
    if (!m_shown || !m_laidOut || !m_picture)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    const IMGBITS* bits = m_picture->ImgGetBits();
    if (!draw || !bits)
        return IM_RTN_NOTHING;
    draw->DrawRestoreRectMargin(m_rect);
    draw->DrawImage(m_picture, m_rect.left, m_rect.top);
    // The frame box is the picture's own, inclusive at both ends and independent of the control's
    // size: a 32x20 picture at (10, 5) gives right 41 and bottom 24.
    const RECT pic{m_rect.left, m_rect.top, m_rect.left + int32_t(bits->width) - 1,
                   m_rect.top + int32_t(bits->height) - 1};
    // With both options set, a stock rounded box takes the place of the plain frame; the corner
    // rounding below is drawn in either case.
    if (m_frame && m_rounded)
        draw->DrawStockRound(pic, kBoxColor, 0, kBoxKind, 0);
    else if (m_frame)
        draw->DrawFrame(kPlainFrameStyle, pic);
    // The stock round image laid over the picture rounds its corners.
    if (m_rounded)
        draw->DrawStockRoundRestore(pic, kRoundSize, kRoundVariant);
    return IM_RTN_NOTHING;
}
