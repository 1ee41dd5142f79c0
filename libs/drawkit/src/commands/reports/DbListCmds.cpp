/*
 * Two immediate commands dump the object tree of the document under the cursor into a report file,
 * and this file also registers the report commands. DumpTree walks from a start object to the end
 * marker of its sub-list. It writes one line per object and keeps an indent string that grows at
 * each object owning a sub-list and shrinks at each sub-list end. Every start function here
 * returns the done status, so no command stays current.
 */
#include "commands/reports/DbListCmds.h"

#include <charconv>
#include <string>

#include "basekit/protocol/AtrMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "commands/reports/CCmdCount.h"
#include "commands/reports/CCmdList.h"
#include "commands/reports/ReportFile.h"

namespace {

// kIndentStepLength must equal the number of characters in kIndentStep, since the indent is
// trimmed by that count.
constexpr char16_t kIndentStep[] = u"| ";
constexpr size_t kIndentStepLength = 2;

// The done status travels as a pointer value; it is not an object.
IMObject* Done()
{
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
}

// An object's handle as "0x" and lower-case hexadecimal digits.
std::u16string Handle(const void* object)
{
    // The buffer holds the widest hex value, for example 16 digits for an 8-byte pointer; to_chars
    // writes no terminator, so the string is cut at r.ptr.
    char digits[2 * sizeof(uintptr_t)] = {};
    const auto r = std::to_chars(digits, digits + sizeof digits, reinterpret_cast<uintptr_t>(object), 16);
    return u"0x" + std::u16string(digits, r.ptr);
}

// The line of one object, without its indent.
void DescribeObject(IDbObject* o, IStr* line)
{
    const std::u16string handle = Handle(o);
    // Lists and the two marker kinds get fixed labels and return; every other object falls through
    // to the entity line.
    switch (o->DbOType()) {
    case DBOTYPE_OBJECT: {
        const auto* name = static_cast<const char16_t*>(o->Msg(MSG_DbListName, nullptr));
        StrFormat(line, u"+ss", u"DBLIST = %1,  Name=%2", handle.c_str(), name ? name : u"");
        return;
    }
    case DBOTYPE_SLMARKER: StrFormat(line, u"+s", u"SLEnd = %1", handle.c_str()); return;
    case DBOTYPE_SCANMARKER: StrFormat(line, u"+s", u"Scan Marker = %1 ", handle.c_str()); return;
    default: break;
    }
    StrFormat(line, u"+si", u"Entity=%1 ID=%2 ", handle.c_str(), static_cast<int32_t>(o->DbId()));
    if (o->DbIsErased())
        line->StrAppend(u"ERASED: ");
    // Attribute objects are named by their attribute kind, and all others by their entity type.
    const uint32_t what = o->DbGetAtrType() ? uint32_t(MSG_AtrKindName) : uint32_t(MSG_EntTypeName);
    if (const auto* name = static_cast<const char16_t*>(o->Msg(what, nullptr)))
        line->StrAppend(name);
}

// Each line is LF, the indent and the entry; a list's entry starts with a
// line of its own; a sub-list's end marker stands one level out, beside
// the object that owns the sub-list.
IMObject* DumpTree(bool entitiesOnly)
{
    IMObject* doc = pgp[hCsrDoc];
    if (!doc)
        return Done();
    // For ENTLIST the walk starts at the entity list object, not at the document itself.
    auto* start = static_cast<IDbObject*>(entitiesOnly ? doc->Msg(MSG_DocGetEntList, nullptr) : doc);
    ObjRef<IStr> out(MakeStr());
    ObjRef<IStr> line(MakeStr());
    if (!start || !out || !line)
        return Done();
    // The walk ends at the start's own sub-list end, so the start object and that marker are never
    // listed.
    IDbObject* end = start->DbSLEnd();
    std::u16string indent;
    for (IDbObject* o = start->DbNext(); o && o != end; o = o->DbNext()) {
        line->StrClear();
        // A list's entry carries a leading LF and indent, so one indent-only line comes before it.
        if (o->DbOType() == DBOTYPE_OBJECT) {
            line->StrAppendChar(u'\n');
            line->StrAppend(indent.c_str());
        }
        DescribeObject(o, line.Get());
        // The end marker loses one level before the line is emitted; the size check keeps an
        // unbalanced tree from erasing past empty.
        if (o->DbOType() == DBOTYPE_SLMARKER && indent.size() >= kIndentStepLength)
            indent.erase(0, kIndentStepLength);
        if (const char16_t* idText = o->DbIdText()) {
            line->StrAppend(u"  ");
            line->StrAppend(idText);
        }
        out->StrAppendChar(u'\n');
        out->StrAppend(indent.c_str());
        out->StrAppendStr(line.Get());
        // Objects after a sub-list owner are one level deeper: an owner at "" has children at "| "
        // and its end marker back at "".
        if (o->DbSLEnd())
            indent += kIndentStep;
    }
    out->StrAppendChar(u'\n');
    // A failed write is reported by an alert inside WriteAndShow; the command still ends.
    report::WriteAndShow(kListReportFile, out.Get());
    return Done();
}

}  // namespace

IMObject* StartCmdDbList() { return DumpTree(false); }
IMObject* StartCmdEntList() { return DumpTree(true); }

void RegisterListCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"LIST", &StartCmdList, false},
        {2, u"COUNT", &StartCmdCount, false},
        {3, u"DBLIST", &StartCmdDbList, false},
        {4, u"ENTLIST", &StartCmdEntList, false},
        {5, u"COUNTA", &StartCmdCountA, false},
    };
    // The build stops unless CmdRowsInOrder accepts the row numbering.
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows, kCmdImmediate);
}
