/*
 * Shows a confirmation box with an image and a text label, and hands the answer back as the
 * asker's own message, posted through the main message queue. The label text is read only in
 * OnInit, so the caller's string must last until then. When the dialog ends, the id of the ending
 * button decides the answer, and the owner releases itself.
 */
#include "dialogs/CDlgVerify.h"

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/ILabelCtl.h"

namespace {

constexpr uint32_t kImageCtl = 500;
constexpr uint32_t kLabelCtl = 510;
constexpr uint32_t kYesButton = 520;
constexpr uint32_t kVerifyImage = 31;   // "verify.png" of the framework script

} // namespace

IDialog* MakeDlgVerify(const char16_t* title, const char16_t* text, IMObject* asker, uint32_t message)
{
    ObjRef<CDlgVerify> owner(new CDlgVerify(asker, message, text));
    IDlgCtl* dialog = BuildStdBox(owner.Get(), kLayoutVerify);
    if (!dialog)
        return nullptr;
    dialog->DlgSetTitle(title ? title : u"");
    return owner.Detach();
}

CDlgVerify::CDlgVerify(IMObject* asker, uint32_t message, const char16_t* text)
    : m_asker(asker), m_message(message), m_text(text)
{
}

void* CDlgVerify::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd(MPPTR);
    case MSG_DlgGetCtl: return m_dialog;
    }
    return IM_RTN_IGNORED;
}

void* CDlgVerify::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // The image is set only when both the image control and the resource manager exist.
    if (IMObject* image = DlgControl(m_dialog, kImageCtl); image && rsc)
        image->Msg(MSG_BtnSetImage, rsc->RscPtr(kVerifyImage));
    if (IMObject* label = DlgControl(m_dialog, kLabelCtl))
        label->Msg(MSG_LabelSetText, const_cast<char16_t*>(m_text ? m_text : u""));
    return IM_RTN_NOTHING;
}

// The answer arrives later, on the main thread, through the main queue.
void* CDlgVerify::OnEnd(MSGP)
{
    // Only the Yes button (520) gives 1; any other id gives 0.
    const uint32_t yes = MsgU32(MPPTR) == kYesButton ? 1 : 0;
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    // The answer travels as the pointer parameter and holds 0 or 1. Without a queue or an asker
    // nothing is posted, but the owner still releases itself.
    if (mq && m_asker)
        mq->MQPost(m_asker, m_message, 0, reinterpret_cast<const void*>(uintptr_t(yes)));
    // Release comes last because the post above reads m_asker and m_message.
    Release();
    return IM_RTN_NOTHING;
}
