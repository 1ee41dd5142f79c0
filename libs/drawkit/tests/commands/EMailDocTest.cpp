// EMAILDOC with a stand-in network service: what the mail holds, who may
// make it go (the dialog's Send, Enter in its field, a line typed at the
// keyboard, never a script's line), the ways it ends, and the outcome
// alert that comes even after the command has gone.

#include <gtest/gtest.h>

#include <KvTestText.h>

#include "basekit/protocol/NetMsgs.h"

#include "ScriptCmdFixture.h"

namespace {

// A mail: keeps the parts it is given.
class MailDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetEMailAddPart) {
            const auto* m = static_cast<const MSGS_NetEMailAddPart*>(parm);
            auto* a = static_cast<IArray*>(m->content);
            const auto* b = static_cast<const char*>(a->ArrayData());
            partBytes.assign(b, b + a->ArrayCount());
            partName = m->fileName ? m->fileName : u"";
        }
        return nullptr;
    }
    std::string partBytes;
    std::u16string partName;
};

// The network service: makes mails, keeps what it is asked to send and
// who is to hear the reply, and hands out the e-mail account.
class NetDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_NetEMailAcctNew: account.AddRef(); return &account;
        case MSG_NetEMailNew: {
            const auto* m = static_cast<const MSGS_NetEMailNew*>(parm);
            subject = m->subject;
            if (mail)
                mail->Release();
            mail = new MailDouble();
            mail->AddRef();   // kept for the test beyond the command's use
            return mail;
        }
        case MSG_NetEMailSend: {
            const auto* m = static_cast<const MSGS_NetEMailSend*>(parm);
            recipients.emplace_back(m->recipient->StrText());
            replyTo = m->replyTo;
            if (result)
                result->Release();
            result = m->result;
            result->AddRef();
            sentAccount = m->account;
            return MsgParmBool(true);
        }
        }
        return MsgRecorder::Msg(id, parm);
    }
    // The reply the service posts when the sending has ended.
    void Reply(int32_t code, const char16_t* detail)
    {
        result->DataSetCode(code);
        if (detail) {
            ObjRef<IStr> d(MakeStr(detail));
            result->DataSetDetail(d.Get());
        }
        replyTo->Msg(MSG_NetReply, result);
    }
    ~NetDouble() override
    {
        if (mail)
            mail->Release();
        if (result)
            result->Release();
    }
    MsgRecorder account;
    MailDouble* mail = nullptr;
    std::u16string subject;
    std::vector<std::u16string> recipients;
    IMObject* replyTo = nullptr;
    IData* result = nullptr;
    IMObject* sentAccount = nullptr;
};

class EMailDoc : public ScriptCmdFixture {
protected:
    void SetUp() override
    {
        ScriptCmdFixture::SetUp();
        net = std::make_unique<NetDouble>();
        net->account.AddRef();   // the test's own, beyond the manager's
        net->account.answers[MSG_NetAcctPath] = const_cast<char16_t*>(u"/home/u/mail.acct");
        pgp[hWirehub] = net.get();
        pgp[hEMAcctMgr] = MakeEMAcctMgr();
        m_file = m_documents / "plan.kvdwg";
        { std::ofstream(m_file, std::ios::binary) << "KVDWG-bytes"; }
        m_name = KvWide(m_file.string());
        doc->name = m_name.c_str();
        doc->hook = [this](uint32_t id, void*, void** r) {
            if (id != MSG_DocSave)
                return false;
            ++saves;
            *r = MsgParmBool(saveWorks);
            return true;
        };
    }
    void TearDown() override
    {
        mgr->CmdMgrAbortAll();
        doc->hook = nullptr;
        if (pgp[hEMAcctMgr])
            pgp[hEMAcctMgr]->Release();
        pgp[hEMAcctMgr] = nullptr;
        pgp[hWirehub] = nullptr;
        net.reset();
        ScriptCmdFixture::TearDown();
    }
    void Answer(uint32_t code, const char16_t* answer)
    {
        MSGS_DlgAskResult r{code, answer, nullptr};
        pgp[hCurCmd]->Msg(MSG_DlgAskResult, &r);
    }
    void Esc() { mgr->CmdMgrKey(27); }

    std::unique_ptr<NetDouble> net;
    std::filesystem::path m_file;
    std::u16string m_name;
    bool saveWorks = true;
    int saves = 0;
};

TEST_F(EMailDoc, MailsTheSavedFileToAKeyboardTypedRecipient)
{
    Type(u"EMAILDOC");
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(AtRest());
    EXPECT_FALSE(mgr->CmdMgrIsPromptOn()) << "the dialog stands in for the prompt box";
    Type(u"ann@example.org");
    ASSERT_EQ(net->recipients, std::vector<std::u16string>{u"ann@example.org"});
    EXPECT_EQ(net->subject, u"[kvdwg] plan.kvdwg");
    EXPECT_EQ(net->mail->partName, u"plan.kvdwg");
    EXPECT_EQ(net->mail->partBytes, "KVDWG-bytes");
    EXPECT_EQ(net->sentAccount, &net->account);
    EXPECT_FALSE(AtRest()) << "it waits for the reply";

    // A second recipient while the mail travels is not taken.
    Type(u"bob@example.org");
    EXPECT_EQ(net->recipients.size(), 1u);

    net->Reply(0, nullptr);
    EXPECT_EQ(AlertTitle(), u"EMail sent successfully:");
    EXPECT_EQ(AlertText(), u"Ok");
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(mgr->CmdMgrIsPromptOn());

    // The recipient is offered next time.
    Type(u"EMAILDOC");
    pgp[hCurCmd]->Msg(MSG_CmdRestore, nullptr);
    EXPECT_EQ(prompt.prompts.back(), u"Send to email address [ann@example.org]:");
    Type(u"");   // an empty Enter at the keyboard takes it
    EXPECT_EQ(net->recipients.back(), u"ann@example.org");
    net->Reply(0, nullptr);
}

TEST_F(EMailDoc, TheDialogsSendAndEnterSendCancelAndCloseDoNot)
{
    const struct {
        uint32_t code;
        const char16_t* answer;
        bool sends;
    } cases[] = {
        {DLGASK_BUTTON130, u"ann@example.org", true},
        {DLGASK_ENTER, u"bob@example.org", true},
        {DLGASK_BUTTON120, u"cy@example.org", false},
        {DLGASK_CLOSED, nullptr, false},
        {DLGASK_BUTTON130, nullptr, false},   // nobody to send to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = net->recipients.size();
        Type(u"EMAILDOC");
        Answer(c.code, c.answer);
        EXPECT_EQ(net->recipients.size(), before + (c.sends ? 1 : 0));
        if (c.sends) {
            EXPECT_EQ(net->recipients.back(), c.answer);
            net->Reply(0, nullptr);
        }
        EXPECT_TRUE(AtRest());
    }
}

TEST_F(EMailDoc, AScriptedRecipientOnlyFillsTheField)
{
    Play(u"EMAILDOC;eve@example.org;;");
    EXPECT_TRUE(net->recipients.empty());
    EXPECT_FALSE(AtRest()) << "still waiting for the user";
    Esc();
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(net->recipients.empty());
}

TEST_F(EMailDoc, EscAndAbortAllEndIt)
{
    Type(u"EMAILDOC");
    Esc();
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(mgr->CmdMgrIsPromptOn());

    Type(u"EMAILDOC");
    mgr->CmdMgrAbortAll();
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(net->recipients.empty());
}

TEST_F(EMailDoc, AReplyAfterTheCommandEndedStillAlerts)
{
    Type(u"EMAILDOC");
    Type(u"ann@example.org");
    Esc();
    EXPECT_TRUE(AtRest());
    net->Reply(550, u"mailbox unavailable");
    EXPECT_EQ(AlertTitle(), u"Error sending EMail:");
    EXPECT_EQ(AlertText(), u"mailbox unavailable");
}

TEST_F(EMailDoc, AFailedSaveOrAnUnreadableFileStartsNothing)
{
    saveWorks = false;
    Type(u"EMAILDOC");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertTitle(), u"Error sending EMail:");
    EXPECT_EQ(net->Count(MSG_NetEMailNew), 0);

    saveWorks = true;
    std::filesystem::remove(m_file);
    Type(u"EMAILDOC");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), u"Unable to load document file image!");
}

TEST_F(EMailDoc, ADrawingWithoutAFileIsNotMailedAndNoBoxCoversItsSaveDialog)
{
    // The save of a drawing never saved opens the Save As dialog and
    // answers that nothing is on disk yet.
    saveWorks = false;
    std::filesystem::remove(m_file);
    Type(u"EMAILDOC");
    EXPECT_TRUE(AtRest());
    EXPECT_NE(AlertTitle(), u"Error sending EMail:") << "a box came up over the Save As dialog";
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowMsg), 1) << "the command line does not say why nothing was sent";
    EXPECT_EQ(net->Count(MSG_NetEMailNew), 0);
}

TEST_F(EMailDoc, WithoutTheServiceOrADrawingItDoesNotStart)
{
    pgp[hWirehub] = nullptr;
    Type(u"EMAILDOC");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), u"Command unsupported ");
    pgp[hWirehub] = net.get();
    pgp[hCsrDoc] = nullptr;
    Type(u"EMAILDOC");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), u"Command not valid for current document: ");
    EXPECT_EQ(saves, 0);
}

}  // namespace

namespace {

// The mail body is a multi-line text of the framework's script: it must
// end on its own closing line, leaving the text after it whole.
TEST_F(EMailDoc, TheMailBodyEndsBeforeTheNextText)
{
    std::ifstream in(std::string(std::getenv("KV_SOURCE_DIR")) + "/rsc/panekit.rsc");
    std::string line, script = "XPID 0\n";
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "MLTEXT 1107")
            inside = true;
        // The text after the body is read under an id nothing else uses,
        // so only this reading can define it.
        if (inside && line.rfind("*2000", 0) == 0) {
            script += "*9990" + line.substr(5) + "\n";
            break;
        }
        if (inside)
            script += line + "\n";
    }
    script += "END\n";
    IRscMgr* rsc = GPObj<IRscMgr>(hRscMgr);
    // Read as at start-up, before any plug-in manager is there.
    pgp[hXPMgr] = nullptr;
    const bool loaded = rsc->RscLoadMem(script.c_str());
    pgp[hXPMgr] = &xpMgr;
    ASSERT_TRUE(loaded);
    const std::u16string body = RscText(1107);
    EXPECT_NE(body.find(u"drawing attached"), std::u16string::npos);
    EXPECT_EQ(body.find(u"Unable"), std::u16string::npos);
    const char16_t* after = RscText(9990);
    EXPECT_EQ(std::u16string(after ? after : u""), u"Unable to complete command:");
}

}  // namespace
