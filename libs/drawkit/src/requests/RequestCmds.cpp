#include "requests/RequestCmds.h"

#include <drawkit.h>

#include "requests/CCmdReqAWid.h"
#include "requests/CCmdReqBrng.h"
#include "requests/CCmdReqColor.h"
#include "requests/CCmdReqDbl.h"
#include "requests/CCmdReqDist.h"
#include "requests/CCmdReqInt.h"
#include "requests/CCmdReqLinkPt.h"
#include "requests/CCmdReqPick1.h"
#include "requests/CCmdReqPickSS.h"
#include "requests/CCmdReqPt2.h"
#include "requests/CCmdReqPt3.h"
#include "requests/CCmdReqTable.h"
#include "requests/CCmdReqText.h"
#include "requests/CCmdReqWin2.h"
#include "requests/CCmdReqWin3.h"

namespace {

struct RequestName {
    const char16_t* name;
    CmdStartFn start;
};

constexpr RequestName kRequests[] = {
    {u"$REQPT2", &StartCmdReqPt2},
    {u"$REQPT3", &StartCmdReqPt3},
    {u"$REQWIN2", &StartCmdReqWin2},
    {u"$REQWIN3", &StartCmdReqWin3},
    {u"$REQPICK1", &StartCmdReqPick1},
    {u"$REQPICK1RO", &StartCmdReqPick1RO},
    {u"$REQPICKM", &StartCmdReqPickM},
    {u"$REQPICKMRO", &StartCmdReqPickMRO},
    {u"$REQPICKSS", &StartCmdReqPickSS},
    {u"$REQPICKSSRO", &StartCmdReqPickSSRO},
    {u"$REQINT", &StartCmdReqInt},
    {u"$REQDBL", &StartCmdReqDbl},
    {u"$REQDIST", &StartCmdReqDist},
    {u"$REQBRNG", &StartCmdReqBrng},
    {u"$REQAWID", &StartCmdReqAWid},
    {u"$REQCOLOR", &StartCmdReqColor},
    {u"$REQLAYER", &StartCmdReqLayer},
    {u"$REQLSTYLE", &StartCmdReqLStyle},
    {u"$REQFSTYLE", &StartCmdReqFStyle},
    {u"$REQSHEET", &StartCmdReqSheet},
    {u"$REQLINKPT", &StartCmdReqLinkPt},
    {u"$REQTEXT", &StartCmdReqText},
    {u"$REQTEXTLINE", &StartCmdReqTextLine},
};

}  // namespace

void RegisterRequestCmds()
{
    auto* mgr = GPObj<ICmdMgr>(hCmdMgr);
    if (!mgr)
        return;
    for (const RequestName& r : kRequests)
        mgr->CmdMgrRegister(r.name, r.start);
}
