/*
 * Registers each request command with the command manager from one table; each row gives a number,
 * the command's name, the function that starts the request and a flag.
 */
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

// Rows are numbered 1 to 23 in table order; a new request needs a row that keeps the table
// acceptable to CmdRowsInOrder.
constexpr CmdRow kRequests[] = {
    {1, u"$REQPT2", &StartCmdReqPt2, false},
    {2, u"$REQPT3", &StartCmdReqPt3, false},
    {3, u"$REQWIN2", &StartCmdReqWin2, false},
    {4, u"$REQWIN3", &StartCmdReqWin3, false},
    {5, u"$REQPICK1", &StartCmdReqPick1, false},
    {6, u"$REQPICK1RO", &StartCmdReqPick1RO, false},
    {7, u"$REQPICKM", &StartCmdReqPickM, false},
    {8, u"$REQPICKMRO", &StartCmdReqPickMRO, false},
    {9, u"$REQPICKSS", &StartCmdReqPickSS, false},
    {10, u"$REQPICKSSRO", &StartCmdReqPickSSRO, false},
    {11, u"$REQINT", &StartCmdReqInt, false},
    {12, u"$REQDBL", &StartCmdReqDbl, false},
    {13, u"$REQDIST", &StartCmdReqDist, false},
    {14, u"$REQBRNG", &StartCmdReqBrng, false},
    {15, u"$REQAWID", &StartCmdReqAWid, false},
    {16, u"$REQCOLOR", &StartCmdReqColor, false},
    {17, u"$REQLAYER", &StartCmdReqLayer, false},
    {18, u"$REQLSTYLE", &StartCmdReqLStyle, false},
    {19, u"$REQFSTYLE", &StartCmdReqFStyle, false},
    {20, u"$REQSHEET", &StartCmdReqSheet, false},
    {21, u"$REQLINKPT", &StartCmdReqLinkPt, false},
    {22, u"$REQTEXT", &StartCmdReqText, false},
    {23, u"$REQTEXTLINE", &StartCmdReqTextLine, false},
};
// A table that CmdRowsInOrder rejects stops the build instead of being registered.
static_assert(CmdRowsInOrder(kRequests));

}  // namespace

void RegisterRequestCmds(IMObject* cmdMgr)
{
    RegisterCmdRows(cmdMgr, kRequests);
}
