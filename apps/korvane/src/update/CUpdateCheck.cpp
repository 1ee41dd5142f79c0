#include "update/CUpdateCheck.h"

#include <fstream>
#include <string>

#include "app/AppPaths.h"
#include "basekit/data/IData.h"
#include "basekit/protocol/NetMsgs.h"
#include "basekit/strings/IStr.h"
#include "hostkit/Utf.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/shell/IShellSvc.h"

namespace {

// The one request this check makes: the information file.
constexpr uint32_t kTagInfoFile = 1;
constexpr size_t kMaxAddressBytes = 2048;

constexpr char16_t kUpdateTitle[] = u"Update Available";
constexpr char16_t kUpdateText[] = u"Korvane build %1 is available from your system's software packages.";
constexpr char16_t kNewsTitle[] = u"Korvane v8 News";
constexpr char16_t kNewsText[] = u"There is news about Korvane.";
constexpr char16_t kOpenPage[] = u"Open page";
constexpr char16_t kClose[] = u"Close";
constexpr std::u16string_view kBuildMark = u"%1";

SESSIONDATA* Session()
{
    IMObject* s = pgp[hSessionMgr];
    return s ? static_cast<SESSIONDATA*>(s->Msg(MSG_SessGetData, nullptr)) : nullptr;
}

}  // namespace

CUpdateCheck::~CUpdateCheck()
{
    if (m_pending)
        m_pending->Release();
}

// The address is a deployment value: the first line of a small file that
// the installation puts beside its start-up script.
std::u16string CUpdateCheck::ReadAddress()
{
    const std::u16string path = ExpandedPath(kAddressFile);
    if (path.empty())
        return {};
    std::ifstream in(hk::Utf16ToUtf8(path), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line.size() > kMaxAddressBytes)
        return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return hk::Utf8ToUtf16(line);
}

void CUpdateCheck::BeginUpdateCheck()
{
    if (m_started)
        return;
    m_started = true;
    IMObject* net = pgp[hWirehub];
    if (!net)
        return;
    m_host = UrlHost(m_address);
    if (m_host.empty())
        return;
    IData* request = MakeData();
    if (!request)
        return;
    request->DataSetTag(kTagInfoFile);
    m_pending = request;
    MSGS_NetHTTPGet get{m_address.c_str(), m_owner, request, 0};
    net->Msg(MSG_NetHTTPGet, &get);
}

void CUpdateCheck::OnUpdateReply(IData* reply)
{
    if (!reply || reply != m_pending)
        return;   // not the request in flight, or its reply came already
    ObjRef<IData> done(m_pending);
    m_pending = nullptr;
    // A failure, an answer to another request or a payload that is no text
    // changes nothing; the next start asks again.
    if (reply->DataGetCode() != 0 || reply->DataGetTag() != kTagInfoFile || reply->DataGetKind() != DT_STRING)
        return;
    IStr* text = reply->DataGetStr();
    if (!text || text->StrLength() == 0 || text->StrLength() > kMaxInfoUnits)
        return;
    m_info = ParseUpdateInfo(std::u16string_view(text->StrText(), text->StrLength()));
    ApplyInfo();
}

void CUpdateCheck::ApplyInfo()
{
    if (IsNewerBuild(m_info.curVersion)) {
        // Updates come with the system's packages: the notice says so and
        // may offer the maker's page; the check ends here for this start.
        std::u16string text = kUpdateText;
        text.replace(text.find(kBuildMark), kBuildMark.size(), ShownBuild(m_info.curVersion));
        ShowNotice(kUpdateTitle, text, m_info.updateUrl);
        return;
    }
    NewsCheck();
}

void CUpdateCheck::NewsCheck()
{
    SESSIONDATA* s = Session();
    if (!s || !s->newsDate)
        return;
    if (s->newsDate->StrCompareNoCase(m_info.newsDate.c_str()) == 0)
        return;
    // The date counts as seen whether or not its page may be offered.
    s->newsDate->StrSet(m_info.newsDate.c_str());
    if (IsOfferedPage(m_info.newsUrl, m_host))
        ShowNotice(kNewsTitle, kNewsText, m_info.newsUrl);
}

void CUpdateCheck::ShowNotice(const char16_t* title, const std::u16string& text, const std::u16string& page)
{
    IDialog* ask = MakeDlgAsk(m_owner, this, title, text.c_str());
    if (!ask)
        return;
    m_page = IsOfferedPage(page, m_host) ? page : std::u16string();
    ask->DlgAskSetup(DLGASKITEM_EDIT, nullptr);
    ask->DlgAskSetup(DLGASKITEM_BUTTON120, m_page.empty() ? nullptr : kOpenPage);
    ask->DlgAskSetup(DLGASKITEM_BUTTON130, kClose);
    ask->Msg(MSG_CtlChanged, MsgParm(1));
}

void CUpdateCheck::OnAskResult(const MSGS_DlgAskResult* result)
{
    if (!result || result->data != this || result->code != DLGASK_BUTTON120 || m_page.empty())
        return;
    const std::u16string page = std::move(m_page);
    m_page.clear();
    if (IMObject* wm = pgp[hWinMgr])
        wm->Msg(MSG_WinMgrShellOpen, const_cast<char16_t*>(page.c_str()));
}
