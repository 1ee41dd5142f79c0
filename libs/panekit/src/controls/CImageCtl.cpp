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
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string name, option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &name) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakeImageCtl(parent, id, &loc, name.c_str(), TplHasOption(option, u"FRAME"),
                        TplHasOption(option, u"ROUNDED"));
}

CImageCtl::CImageCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName)
    : IButtonCtl(parent, id)
{
    m_loc = loc;
    if (imageName && *imageName)
        m_picture = MakeImage(imageName);
}

CImageCtl::~CImageCtl()
{
    if (m_picture)
        m_picture->Release();
}

void* CImageCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnImageDraw();
    case MSG_BtnSetImage: return OnSetImage(MPPTR);
    }
    return MSGFWDBASE(CControl, MSGID);
}

void* CImageCtl::OnSetImage(MSGP)
{
    MPARMPTR(IImage*, image);
    if (m_picture)
        m_picture->Release();
    m_picture = image ? MakeImage(image) : nullptr;
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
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
    const RECT pic{m_rect.left, m_rect.top, m_rect.left + int32_t(bits->width) - 1,
                   m_rect.top + int32_t(bits->height) - 1};
    if (m_frame && m_rounded)
        draw->DrawStockRound(pic, kBoxColor, 0, kBoxKind, 0);
    else if (m_frame)
        draw->DrawFrame(kPlainFrameStyle, pic);
    // The stock round image laid over the picture rounds its corners.
    if (m_rounded)
        draw->DrawStockRoundRestore(pic, kRoundSize, kRoundVariant);
    return IM_RTN_NOTHING;
}
