#include "commands/scripting/ScriptVarCmds.h"

#include "basekit/nametree/INameTree.h"
#include "basekit/scripts/IScriptMgr.h"
#include "commands/reports/ReportFile.h"

namespace {

IMObject* Done()
{
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
}

}  // namespace

// One line "name = value" per variable in the store's order, then an empty
// line: no variables give a file of one LF.
IMObject* StartCmdListVars()
{
    ObjRef<IStr> out(MakeStr());
    if (!out)
        return Done();
    auto* scripts = GPObj<IScriptMgr>(hScriptMgr);
    if (INameTree* vars = scripts ? scripts->ScriptVarTree() : nullptr) {
        const uint32_t n = vars->NameCount();
        for (uint32_t i = 0; i < n; ++i) {
            const char16_t* name = vars->NameAt(i);
            auto* value = static_cast<IStr*>(vars->NameValueAt(i));
            out->StrAppend(name ? name : u"");
            out->StrAppend(u" = ");
            if (value)
                out->StrAppendStr(value);
            out->StrAppendChar(u'\n');
        }
    }
    out->StrAppendChar(u'\n');
    report::WriteAndShow(kListVarsFile, out.Get());
    return Done();
}

IMObject* StartCmdClearVars()
{
    if (auto* scripts = GPObj<IScriptMgr>(hScriptMgr))
        scripts->ScriptClearVars();
    return Done();
}
