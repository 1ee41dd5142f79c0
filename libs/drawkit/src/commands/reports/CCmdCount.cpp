/*
 * COUNT and COUNTA tally entities by type code in m_types. COUNT runs the pick request through
 * CCmdSetReport, whose members reach TakeMember before WriteReport. COUNTA counts the current
 * canvas's entire entity list and writes its report before the start function returns. Report
 * formats one line per type plus a total and hands the text to the report file helper.
 */
#include "commands/reports/CCmdCount.h"

#include <new>

#include "basekit/protocol/DocMgrMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "basekit/tree/IDbEnumObj.h"
#include "cmd/CmdSend.h"
#include "commands/reports/ReportFile.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr uint32_t kTypeCodeMask = 0xFFFF;

IMObject* Status(uintptr_t s)
{
    return reinterpret_cast<IMObject*>(s);
}

}  // namespace

IMObject* StartCmdCount()
{
    auto* cmd = new (std::nothrow) CCmdCount();
    if (!cmd)
        return Status(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

// Done at once inside a short-lived command, so a running command ends
// first as for any other command.
IMObject* StartCmdCountA()
{
    IMObject* canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    IMObject* doc = static_cast<IMObject*>(Send(canvas, MSG_CtlGetDoc));
    if (!doc)
        return Status(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdCount();
    if (!cmd)
        return Status(CMDSTART_DONE);
    cmd->CountDrawing(doc);
    cmd->Report();
    // The command is released here, and CMDSTART_DONE is returned in its place.
    cmd->Release();
    return Status(CMDSTART_DONE);
}

CCmdCount::CCmdCount() = default;

void CCmdCount::CountOne(IDbObject* object)
{
    // Only the low 16 bits of the type code key the tally, so types that differ only above those
    // bits share one line.
    Tally& t = m_types[object->DbOType() & kTypeCodeMask];
    ++t.count;
    const auto* name = static_cast<const char16_t*>(object->Msg(MSG_EntTypeName, nullptr));
    // A null name is stored as an empty string.
    t.name = name ? name : u"";
}

void CCmdCount::CountTree(IDbObject* object)
{
    CountOne(object);
    // Only the top object is deselected; nested objects are counted, but their selection is left
    // as it was.
    object->DbSetSelected(false);
    ObjRef<IDbEnumObj> walk(object->DbGetEnum());
    if (!walk)
        return;
    walk->DbEnumNested();
    while (IDbObject* inner = walk->DbEnumNext())
        CountOne(inner);
}

void CCmdCount::CountDrawing(IMObject* doc)
{
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(doc->Msg(MSG_DocGetEntEnum, MsgParm(0))));
    if (!walk)
        return;
    walk->DbEnumNested();
    while (IDbObject* o = walk->DbEnumNext())
        CountOne(o);
}

// One line "name = count" per type in ascending type code (type 0 is no
// drawing object and never listed), then the total and an empty line.
void CCmdCount::Report()
{
    ObjRef<IStr> out(MakeStr());
    if (!out)
        return;
    // The total sums the listed counts, so 3 lines and 2 arcs give Total = 5.
    int32_t total = 0;
    for (const auto& [type, t] : m_types) {
        if (type == 0 || t.count == 0)
            continue;
        StrFormat(out.Get(), u"+si", u"%1 = %2\n", t.name.c_str(), static_cast<int32_t>(t.count));
        total += static_cast<int32_t>(t.count);
    }
    StrFormat(out.Get(), u"+i", u"Total = %1\n\n", total);
    report::WriteAndShow(kCountReportFile, out.Get());
}

void CCmdCount::TakeMember(IDbObject* member)
{
    CountTree(member);
}

void CCmdCount::WriteReport()
{
    Report();
}
