#include "plugin/CmdRegistry.h"

#include <iterator>

#include "line/LineCmds.h"
#include "transform/CCmdDynRot.h"
#include "transform/CCmdDynScl.h"
#include "transform/CCmdMirror.h"
#include "transform/CCmdRotAln.h"
#include "transform/CCmdRotate.h"
#include "transform/CCmdScale.h"
#include "transform/CCmdStretch.h"

namespace {

// Rows of the full table whose commands this library carries, in the order
// of the full table; each further command goes in at its own row number.
constexpr KvwCmdRow kRows[] = {
    {1, u"STRETCH", &StartCmdStretch, false},
    {2, u"QSTRETCH", &StartCmdQStretch, false},
    {3, u"MIRROR", &StartCmdMirror, false},
    {4, u"MIRCPY", &StartCmdMirCpy, false},
    {11, u"SCALE", &StartCmdScale, false},
    {12, u"DYNSCL", &StartCmdDynScl, false},
    {13, u"ROTATE", &StartCmdRotate, false},
    {14, u"ROTALN", &StartCmdRotAln, false},
    {15, u"DYNROT", &StartCmdDynRot, false},
    {21, u"LINE", &StartCmdLine2, false},
    {22, u"LINE2", &StartCmdLine2, false},
    {73, u"LINE3", &StartCmdLine3, true},
};

static_assert([] {
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].row >= kRows[i].row)
            return false;
    return true;
}(), "the rows are registered in the order of their numbers");

}  // namespace

const KvwCmdRow* KvwCmdRows(size_t* count)
{
    if (count)
        *count = std::size(kRows);
    return kRows;
}

void RegisterKvwCommands(IMObject* cmdMgr, ISystem* system)
{
    bool asked = false;
    bool sibling = false;
    auto askOnce = [&] {
        if (asked)
            return;
        asked = true;
        sibling = system && system->SysTestAppFlags(kKvwVariantFlags);
    };
    // One record, filled again for each row.
    MSGS_CmdMgrRegister reg{};
    for (const KvwCmdRow& r : kRows) {
        if (r.row > kKvwVariantTestAfterRow)
            askOnce();
        if (r.variantOnly && sibling)
            continue;
        reg.name = r.name;
        reg.start = r.start;
        if (cmdMgr)
            cmdMgr->Msg(MSG_CmdMgrRegister, &reg);
    }
    askOnce();
}
