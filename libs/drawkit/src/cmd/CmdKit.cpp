/*
 * Sends one register message per row. The variant flags are tested at most once, at the first row
 * past askAfterRow or else after the loop; when they are set, later variant-only rows are skipped.
 */
#include "drawkit/cmd/CmdKit.h"

void RegisterCmdRows(IMObject* cmdMgr, const CmdRow* rows, size_t count, const CmdRegistration& how)
{
    bool asked = how.variantFlags == 0;
    bool sibling = false;
    auto askOnce = [&] {
        if (asked)
            return;
        asked = true;
        sibling = how.system && how.system->SysTestAppFlags(how.variantFlags);
    };
    // One record, filled again for each row.
    MSGS_CmdMgrRegister reg{};
    for (size_t i = 0; i < count; ++i) {
        const CmdRow& r = rows[i];
        if (r.row > how.askAfterRow)
            askOnce();
        if (r.variantOnly && sibling)
            continue;
        reg.name = r.name;
        reg.start = r.start;
        if (cmdMgr)
            cmdMgr->Msg(how.msg, &reg);
    }
    askOnce();
}
