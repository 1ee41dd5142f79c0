#pragma once
// The typed-value scanner (slot 50, hCmdScanExpr): reads a comma-separated
// list of arithmetic expressions (+ - * / without parentheses, decimal and
// hexadecimal numbers, script variables spliced in as "$(name)") into
// doubles or integers. Requests reach it through the command manager with
// MSG_CmdMgrScan.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "drawkit/core/Export.h"
#include "basekit/protocol/CmdScriptMsgs.h"

class KV_EXPORT ICmdScanExpr : public IMObject {
public:
    // The number of values read, 0 when the text does not scan.
    int32_t CmdMgrScan(MSGS_CmdMgrScan* scan) { return MsgI32(Msg(MSG_CmdMgrScan, scan)); }
};

// Makes the scanner and stores it in slot 50; null when the slot holds one
// already, which stays.
DRAWKIT_API ICmdScanExpr* MakeCmdScanExpr();
