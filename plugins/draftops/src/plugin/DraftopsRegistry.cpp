/*
 * Keeps the plug-in's command table and hands it out in two ways: DraftopsRows gives the rows with
 * their count to readers, and RegisterDraftopsCommands gives the same rows to the command manager.
 * The rows carry their numbers in the full table, and a check at compile time holds their order,
 * so the order of the registered names is fixed by the table alone.
 */
#include "plugin/DraftopsRegistry.h"

#include <iterator>

#include "arrays/CCmdCopyArray.h"
#include "breaks/CCmdBreak.h"
#include "breaks/CCmdSplit.h"
#include "connect/CCmdConnect.h"
#include "dims/CCmdADim2.h"
#include "dims/CCmdCDim2.h"
#include "dims/CCmdLDim2.h"
#include "dims/CCmdODim2.h"
#include "parts/CCmdPart.h"
#include "trim/CCmdTrim.h"
#include "trim/CCmdTrimBounds.h"
#include "trim/CCmdTrimInt.h"
#include "trim/CCmdTrimLen.h"
#include "trim/CCmdTrimTo.h"

namespace {

// Rows of the full table whose commands this library carries, in the order
// of the full table; each further command goes in at its own row number.
constexpr CmdRow kRows[] = {
    {1, u"REPEAT", &StartCmdRepeat, false},
    {2, u"CARY", &StartCmdCAry, false},
    {3, u"CARYM", &StartCmdCAryM, false},
    {4, u"PARY", &StartCmdPAry, false},
    {5, u"CPARY", &StartCmdCPAry, false},
    {6, u"CPARYM", &StartCmdCPAryM, false},
    {7, u"PART", &StartCmdPart, false},
    {8, u"SPLIT", &StartCmdSplit, false},
    {9, u"BREAK", &StartCmdBreak, false},
    {10, u"TRIM", &StartCmdTrim, false},
    {11, u"TRIMTO", &StartCmdTrimTo, false},
    {12, u"TRIMINT", &StartCmdTrimInt, false},
    {13, u"TRIML", &StartCmdTrimLength, false},
    {14, u"TRIMB", &StartCmdTrimBounds, false},
    {15, u"CONNECT", &StartCmdConnect, false},
    {16, u"DIMRI", &StartCmdDimRI, false},
    {17, u"DIMDI", &StartCmdDimDI, false},
    {18, u"DIMR", &StartCmdDimR, false},
    {19, u"DIMD", &StartCmdDimD, false},
    {20, u"DIMAB", &StartCmdDimAB, false},
    {21, u"DIMAQ", &StartCmdDimAQ, false},
    {22, u"DIML", &StartCmdDimL, false},
    {23, u"DIMV", &StartCmdDimV, false},
    {24, u"DIMH", &StartCmdDimH, false},
    {25, u"DIMP", &StartCmdDimP, false},
    {26, u"DIMB", &StartCmdDimB, false},
    {27, u"DIMO", &StartCmdDimO, false},
};

// Checked at compile time, so a row put in out of turn stops the build instead of moving other
// commands to new registration positions.
static_assert(CmdRowsInOrder(kRows, kDraftopsFullTable), "the rows are registered in the order of their numbers");

}  // namespace

const CmdRow* DraftopsRows(size_t* count)
{
    // count may be null when only the rows are wanted; kRows has static storage, so the returned
    // pointer stays valid for the life of the process.
    if (count)
        *count = std::size(kRows);
    return kRows;
}

void RegisterDraftopsCommands(IMObject* cmdMgr)
{
    // Every row goes to the manager in table order; each row's final field is false here.
    RegisterCmdRows(cmdMgr, kRows);
}
