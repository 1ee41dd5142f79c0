/*
 * Only MSG_BtnSetImage is handled here; every other message goes to the CControl handling. An
 * empty or null name at construction leaves no picture.
 */
#include "controls/CPictureBase.h"

#include "basekit/images/IImage.h"

CPictureBase::CPictureBase(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName)
    : IButtonCtl(parent, id)
{
    m_loc = loc;
    if (imageName && *imageName)
        m_picture = MakeImage(imageName);
}

CPictureBase::~CPictureBase()
{
    if (m_picture)
        m_picture->Release();
}

void* CPictureBase::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_BtnSetImage: return OnSetImage(MPPTR);
    }
    return MSGFWDBASE(CControl, MSGID);
}

void* CPictureBase::OnSetImage(MSGP)
{
    MPARMPTR(IImage*, image);
    if (m_picture)
        m_picture->Release();
    m_picture = image ? MakeImage(image) : nullptr;
    // The old picture is released before the copy is made, and the control then tells itself it
    // changed.
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}
