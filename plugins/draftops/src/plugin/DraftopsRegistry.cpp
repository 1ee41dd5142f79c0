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
constexpr DraftopsRow kRows[] = {
    {1, u"REPEAT", &StartCmdRepeat},
    {2, u"CARY", &StartCmdCAry},
    {3, u"CARYM", &StartCmdCAryM},
    {4, u"PARY", &StartCmdPAry},
    {5, u"CPARY", &StartCmdCPAry},
    {6, u"CPARYM", &StartCmdCPAryM},
    {7, u"PART", &StartCmdPart},
    {8, u"SPLIT", &StartCmdSplit},
    {9, u"BREAK", &StartCmdBreak},
    {10, u"TRIM", &StartCmdTrim},
    {11, u"TRIMTO", &StartCmdTrimTo},
    {12, u"TRIMINT", &StartCmdTrimInt},
    {13, u"TRIML", &StartCmdTrimLength},
    {14, u"TRIMB", &StartCmdTrimBounds},
    {15, u"CONNECT", &StartCmdConnect},
    {16, u"DIMRI", &StartCmdDimRI},
    {17, u"DIMDI", &StartCmdDimDI},
    {18, u"DIMR", &StartCmdDimR},
    {19, u"DIMD", &StartCmdDimD},
    {20, u"DIMAB", &StartCmdDimAB},
    {21, u"DIMAQ", &StartCmdDimAQ},
    {22, u"DIML", &StartCmdDimL},
    {23, u"DIMV", &StartCmdDimV},
    {24, u"DIMH", &StartCmdDimH},
    {25, u"DIMP", &StartCmdDimP},
    {26, u"DIMB", &StartCmdDimB},
    {27, u"DIMO", &StartCmdDimO},
};

static_assert([] {
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].row < 1 || kRows[i].row > kDraftopsFullTable)
            return false;
        if (i > 0 && kRows[i - 1].row >= kRows[i].row)
            return false;
    }
    return true;
}(), "the rows are registered in the order of their numbers");

}  // namespace

const DraftopsRow* DraftopsRows(size_t* count)
{
    if (count)
        *count = std::size(kRows);
    return kRows;
}

void RegisterDraftopsCommands(IMObject* cmdMgr)
{
    if (!cmdMgr)
        return;
    // One record, filled again for each row.
    MSGS_CmdMgrRegister reg{};
    for (const DraftopsRow& r : kRows) {
        reg.name = r.name;
        reg.start = r.start;
        cmdMgr->Msg(MSG_CmdMgrRegister, &reg);
    }
}
