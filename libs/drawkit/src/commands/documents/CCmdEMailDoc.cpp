#include "commands/documents/CCmdEMailDoc.h"

#include <new>

#include "basekit/data/IData.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/NetMsgs.h"
#include "basekit/services/Services.h"
#include "cmd/CmdSend.h"
#include "hostkit/Files.h"
#include "hostkit/Utf.h"
#include "panekit/dialogs/IEMAcctMgr.h"

using cmdeng::SendSlot;

namespace {

constexpr char16_t kErrorTitle[] = u"Error sending EMail:";
constexpr char16_t kSentTitle[] = u"EMail sent successfully:";
constexpr char16_t kSentText[] = u"Ok";
constexpr char16_t kNoFileImage[] = u"Unable to load document file image!";
constexpr char16_t kNotSaved[] = u"The drawing could not be saved; nothing was sent.";
constexpr char16_t kSaveFirst[] = u"Nothing sent: save the drawing, then send again";
constexpr char16_t kDialogTitle[] = u"EMail drawing";
constexpr char16_t kSubjectStart[] = u"[kvdwg] ";
constexpr uint32_t kRscSendPrompt = 514;
constexpr uint32_t kRscMailBody = 1107;

IMObject* Status(uintptr_t s)
{
    return reinterpret_cast<IMObject*>(s);
}

// A copy: an alert fills resource blocks, which may move the texts.
std::u16string Text(uint32_t id)
{
    const char16_t* t = RscText(id);
    return t ? t : u"";
}

}  // namespace

// Receives the recipient dialog's answer and the network service's reply.
// Both may come after the command has ended (an abort closes the dialog
// while the mail may still travel), so this object lives until each has
// come, keeps what the service works on, and shows the outcome itself.
class CEMailLink : public IMObject {
public:
    explicit CEMailLink(CCmdEMailDoc* cmd) : m_cmd(cmd) {}

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DlgAskResult: return OnAskResult(parm);
        case MSG_NetReply: return OnReply(parm);
        }
        return nullptr;
    }

    // The command is going: nothing more is passed to it.
    void Detach() { m_cmd = nullptr; }

    // The dialog, while it is open (it answers once, then is gone).
    void DialogOpened(IDialog* dialog)
    {
        AddRef();   // held until the dialog has answered
        m_dialog = dialog;
    }
    IDialog* Dialog() const { return m_dialog; }

    // The mail handed to the service: held with what it works on until
    // the reply.
    void MailSent(IMObject* mail, IStr* recipient, IData* result)
    {
        AddRef();
        m_mail.Reset(mail);
        m_recipient.Reset(recipient);
        m_result.Reset(result);
    }

private:
    void* OnAskResult(void* parm)
    {
        m_dialog = nullptr;
        if (m_cmd)
            m_cmd->Msg(MSG_DlgAskResult, parm);
        Release();
        return nullptr;
    }

    void* OnReply(void* parm)
    {
        auto* result = static_cast<IData*>(parm);
        const int32_t code = result ? result->DataGetCode() : -1;
        if (code != 0) {
            IStr* detail = result ? result->DataGetDetail() : nullptr;
            const std::u16string text = detail ? detail->StrText() : u"";
            MakeDlgAlert(kErrorTitle, text.c_str(), nullptr);
        } else {
            MakeDlgAlert(kSentTitle, kSentText, nullptr);
        }
        if (m_cmd)
            m_cmd->Release();
        Release();
        return nullptr;
    }

    CCmdEMailDoc* m_cmd;
    IDialog* m_dialog = nullptr;
    ObjRef<IMObject> m_mail;
    ObjRef<IStr> m_recipient;
    ObjRef<IData> m_result;
};

std::u16string CCmdEMailDoc::s_lastRecipient;

// The file on disk is what goes: it is mailed only when the drawing was
// saved just now, so the receiver gets the drawing as it stands.
IMObject* StartCmdEMailDoc()
{
    if (!pgp[hWirehub])
        return Status(CMDSTART_UNSUPPORTED);
    IMObject* doc = pgp[hCsrDoc];
    if (!doc)
        return Status(CMDSTART_INVALIDDOC);
    const auto* name = static_cast<const char16_t*>(doc->Msg(MSG_DocGetName, nullptr));
    const std::u16string path = name ? name : u"";
    // A drawing never saved is given its name in the Save As dialog its save
    // opens: an error box now would cover that dialog before the user could
    // save. The command line says what to do instead.
    const bool hadFile = !path.empty() && hk::PathExists(hk::Utf16ToUtf8(path));
    if (!MsgBool(doc->Msg(MSG_DocSave, nullptr))) {
        if (hadFile)
            MakeDlgAlert(kErrorTitle, kNotSaved, nullptr);
        else
            CmdMgrShowMsg(kSaveFirst);
        return Status(CMDSTART_DONE);
    }
    void* bytes = nullptr;
    uint32_t count = 0;
    MSGS_SvcReadFile read{path.c_str(), &bytes, &count};
    if (path.empty() || !MsgBool(SendSlot(hServices, MSG_SvcReadFile, &read)) || !bytes) {
        MakeDlgAlert(kErrorTitle, kNoFileImage, nullptr);
        return Status(CMDSTART_DONE);
    }
    auto* cmd = new (std::nothrow) CCmdEMailDoc(doc, static_cast<uint8_t*>(bytes), count);
    if (!cmd) {
        KvSystem()->SysFree(bytes);
        return Status(CMDSTART_DONE);
    }
    cmd->Begin();
    return cmd;
}

CCmdEMailDoc::CCmdEMailDoc(IMObject* document, uint8_t* bytes, uint32_t count)
    : CCmd(CMDTYPE_NORMAL), m_doc(document), m_link(new CEMailLink(this)),
      m_account(static_cast<IMObject*>(SendSlot(hEMAcctMgr, MSG_EMAcctGetAccount))), m_body(Text(kRscMailBody)),
      m_bytes(bytes), m_count(count)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    fOwnIdsOnly = 1;
    const auto* name = static_cast<const char16_t*>(m_doc->Msg(MSG_DocGetName, nullptr));
    const auto* file = static_cast<const char16_t*>(SendSlot(hServices, MSG_SvcFileName, const_cast<char16_t*>(name ? name : u"")));
    m_fileName = file ? file : u"";
    m_subject = kSubjectStart + m_fileName;
}

CCmdEMailDoc::~CCmdEMailDoc()
{
    // An open dialog is closed; its answer goes to the link, which outlives
    // this command.
    if (IDialog* dialog = m_link->Dialog())
        dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    m_link->Detach();
    m_link->Release();
    if (m_bytes)
        KvSystem()->SysFree(m_bytes);
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOn);
}

void CCmdEMailDoc::Begin()
{
    const auto* acctPath = static_cast<const char16_t*>(m_account ? m_account->Msg(MSG_NetAcctPath, nullptr) : nullptr);
    const std::u16string text = u"Account: " + std::u16string(acctPath ? acctPath : u"") + u"\nEMail drawing to:";
    if (IDialog* dialog = MakeDlgAsk(m_link, nullptr, kDialogTitle, text.c_str())) {
        m_link->DialogOpened(dialog);
        dialog->DlgAskSetup(DLGASKITEM_EDIT, s_lastRecipient.c_str());
        dialog->DlgAskSetup(DLGASKITEM_BUTTON120, u"Cancel");
        dialog->DlgAskSetup(DLGASKITEM_BUTTON130, u"Send");
        dialog->Msg(MSG_DlgRedraw, nullptr);
    }
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
}

void* CCmdEMailDoc::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdEMailDoc::OnCmdRestore(VOIDP)
{
    ObjRef<IStr> prompt(MakeStr());
    if (prompt)
        StrFormat(prompt.Get(), u"s", Text(kRscSendPrompt).c_str(), s_lastRecipient.c_str());
    CmdMgrFocus();
    CmdMgrPrompt(prompt ? prompt->StrText() : u"");
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

bool CCmdEMailDoc::TypedByUser()
{
    return MsgU32(SendSlot(hCmdMgr, MSG_CmdMgrLineSource)) == 1;
}

void CCmdEMailDoc::FillField(const std::u16string& text)
{
    if (IDialog* dialog = m_link->Dialog())
        dialog->DlgAskSetup(DLGASKITEM_EDIT, text.c_str());
}

// A line typed at the keyboard sends; one a script played only fills the
// dialog's field, where the user still has to say Send.
void* CCmdEMailDoc::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    const std::u16string recipient = text ? text : u"";
    if (m_sent)
        return IM_RTN_NOTHING;
    if (!TypedByUser()) {
        FillField(recipient);
        return IM_RTN_NOTHING;
    }
    if (Send(recipient)) {
        if (IDialog* dialog = m_link->Dialog())
            dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    }
    return IM_RTN_NOTHING;
}

// An empty Enter at the keyboard takes the recipient given last.
void* CCmdEMailDoc::OnCmdBreak(VOIDP)
{
    if (m_sent || !TypedByUser())
        return IM_RTN_NOTHING;
    if (Send(s_lastRecipient))
        if (IDialog* dialog = m_link->Dialog())
            dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdEMailDoc::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, r);
    if (m_sent)
        return IM_RTN_NOTHING;
    const bool send = r && (r->code == DLGASK_BUTTON130 || r->code == DLGASK_ENTER);
    if (!send || !r->answer || !Send(r->answer))
        Release();   // cancelled, closed, or nobody to send to
    return IM_RTN_NOTHING;
}

// Esc, an abort of every command and the program's end all finish it.
void* CCmdEMailDoc::OnAbort(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

bool CCmdEMailDoc::Send(const std::u16string& recipient)
{
    IMObject* net = pgp[hWirehub];
    if (recipient.empty() || !net || !m_bytes)
        return false;
    s_lastRecipient = recipient;
    MSGS_NetEMailNew made{m_subject.c_str(), m_body.c_str()};
    ObjRef<IMObject> mail(static_cast<IMObject*>(net->Msg(MSG_NetEMailNew, &made)));
    if (!mail)
        return false;
    {
        // From here the array owns the bytes.
        ObjRef<IArray> file(MakeArray(m_bytes, m_count));
        if (!file)
            return false;
        m_bytes = nullptr;
        MSGS_NetEMailAddPart part{file.Get(), m_fileName.c_str()};
        mail->Msg(MSG_NetEMailAddPart, &part);
    }
    ObjRef<IData> result(MakeData());
    ObjRef<IStr> to(MakeStr(recipient.c_str()));
    if (!result || !to)
        return false;
    MSGS_NetEMailSend send{m_account, to.Get(), nullptr, 0, mail.Get(), m_link, result.Get()};
    m_link->MailSent(mail.Detach(), to.Detach(), result.Detach());
    net->Msg(MSG_NetEMailSend, &send);
    m_sent = true;
    return true;
}
