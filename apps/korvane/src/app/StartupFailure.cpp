#include "app/StartupFailure.h"

#include <cstdio>

#include <basekit.h>

#include "hostkit/Threads.h"
#include "hostkit/Utf.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/window/WinApp.h"

namespace {

constexpr char16_t kTitle[] = u"Korvane cannot start";
constexpr char16_t kGeneralReason[] = u"The start-up script failed.";
constexpr char16_t kClose[] = u"Close";

// Hears the box close, however it is closed, and ends the run.
class CStartupFailure : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_DlgAskResult: return OnClosed();
        }
        return IM_RTN_IGNORED;
    }

private:
    void* OnClosed()
    {
        hk::PostQuit();
        return IM_RTN_NOTHING;
    }
};

} // namespace

int ReportStartupFailure(const std::u16string& reason)
{
    const std::u16string text = reason.empty() ? std::u16string(kGeneralReason) : reason;
    std::fprintf(stderr, "korvane: %s\n", hk::Utf16ToUtf8(text).c_str());
    if (!pgp[hWinMgr])
        return kStartupFailedStatus;
    ObjRef<CStartupFailure> listener(new CStartupFailure());
    IDialog* box = MakeDlgAsk(listener.Get(), nullptr, kTitle, text.c_str());
    if (!box)
        return kStartupFailedStatus;
    // A notice with one way out: no answer field, no second button.
    box->DlgAskSetup(DLGASKITEM_EDIT, nullptr);
    box->DlgAskSetup(DLGASKITEM_BUTTON120, nullptr);
    box->DlgAskSetup(DLGASKITEM_BUTTON130, kClose);
    // Hiding a control leaves its pixels until the box paints again.
    box->Msg(MSG_DlgRedraw, nullptr);
    RunWinApp();
    return kStartupFailedStatus;
}
