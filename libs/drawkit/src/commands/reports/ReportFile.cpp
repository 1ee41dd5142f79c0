#include "commands/reports/ReportFile.h"

#include "basekit/attributes/ISelSet.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "basekit/services/Services.h"
#include "cmd/CmdSend.h"
#include "panekit/dialogs/AppDialogs.h"
#include "panekit/docs/IDocMgr.h"
#include "basekit/services/SvcExpandedPath.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kDocumentsMacro[] = u"%Documents";
constexpr char16_t kWriteFailed[] = u"The report could not be written:";

// Keeps the text a report window shows for as long as the window lives:
// the window only borrows it, and tells this object when it ends.
class CReportText : public IMObject {
public:
    explicit CReportText(IStr* text) : m_text(text) { m_text->AddRef(); }
    ~CReportText() override { m_text->Release(); }
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DlgEnd)
            Release();
        return IM_RTN_NOTHING;
    }
    IStr* Text() const { return m_text; }

private:
    IStr* m_text;
};

}  // namespace

namespace report {

std::u16string DocumentsPath(const char16_t* name)
{
    std::u16string path = SvcExpandedPath(kDocumentsMacro);
    if (path.empty())
        return {};
    if (path.back() != u'/')
        path += u'/';
    return path + name;
}

// The one place reports reach the disk: a private file made beside the
// name and put in its place, so a link someone left at the name is
// replaced rather than written through.
bool Write(const std::u16string& path, IStr* text)
{
    MSGS_SvcWriteText m{path.c_str(), text};
    return MsgBool(SendSlot(hServices, MSG_SvcWriteOwnText, &m));
}

void Show(const std::u16string& path, IStr* text)
{
    MSGS_DMgrLoadDoc m{path.c_str(), nullptr, 1};
    if (SendSlot(hDocMgr, MSG_DMgrLoadDoc, &m))
        return;
    const auto* title = static_cast<const char16_t*>(SendSlot(hServices, MSG_SvcFileName, const_cast<char16_t*>(path.c_str())));
    auto* keeper = new CReportText(text);
    if (!MakeDlgTextEdit(keeper->Text(), keeper, 0, title ? title : path.c_str()))
        keeper->Release();
}

bool WriteAndShow(const char16_t* name, IStr* text)
{
    const std::u16string path = DocumentsPath(name);
    if (path.empty() || !Write(path, text)) {
        MakeDlgAlert(kWriteFailed, path.empty() ? name : path.c_str(), nullptr);
        return false;
    }
    Show(path, text);
    return true;
}

void ReportOnSet(ISelSet* set, IMObject* walker, const std::function<void()>& makeReport)
{
    if (!set)
        return;
    IMObject* doc = set->SSGetDoc();
    Send(doc, MSG_DocEraseCursor, MsgParm(1));
    set->SSForEach(walker, MSG_SSEachMember);
    makeReport();
    Send(doc, MSG_DocRedraw);
}

}  // namespace report
