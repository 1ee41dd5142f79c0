#include "sheets/SheetSteps.h"

#include "basekit/strings/NoCase.h"
#include <drawkit/cmd/CmdStarts.h>
#include "sheets/CDlgReorderSheets.h"

namespace {

constexpr char16_t kCommonName[] = u"COMMON";
constexpr char16_t kNameTaken[] = u"Sheet name already in use";

// The sheet before (step -1) or after (step +1) the current one; null at
// either end of the list, where nothing wraps around.
IMObject* Neighbour(IMObject* doc, IMObject* current, int step)
{
    const std::vector<IMObject*> sheets = SheetsOf(doc);
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i] != current)
            continue;
        if (step < 0)
            return i > 0 ? sheets[i - 1] : nullptr;
        return i + 1 < sheets.size() ? sheets[i + 1] : nullptr;
    }
    return nullptr;
}

// NEXTSHEET and PRIORSHEET: without a current sheet they start from the
// first one. The drawing counts as modified even when nothing changed.
IMObject* StepSheet(int step)
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    IMObject* current = CurrentSheet(doc);
    if (!current)
        return StartCmdFirstSheet();
    if (IMObject* next = Neighbour(doc, current, step))
        ShowSheet(doc, next);
    MsgTo(doc, MSG_DocSetModified);
    return CmdStartStatus(CMDSTART_DONE);
}

}  // namespace

std::vector<IMObject*> SheetsOf(IMObject* doc)
{
    std::vector<IMObject*> sheets;
    auto* entities = static_cast<IMObject*>(MsgTo(doc, MSG_DocGetEntList));
    ObjRef<IMObject> walk(static_cast<IMObject*>(MsgTo(entities, MSG_DbGetEnum)));
    if (!walk)
        return sheets;
    walk->Msg(MSG_DbEnumOnlySheets, nullptr);
    while (auto* sheet = static_cast<IMObject*>(walk->Msg(MSG_DbEnumNext, nullptr)))
        sheets.push_back(sheet);
    return sheets;
}

IMObject* CurrentSheet(IMObject* doc)
{
    return static_cast<IMObject*>(MsgTo(doc, MSG_DocGetCurSheetObj));
}

bool IsCommonSheet(IMObject* sheet)
{
    return sheet && MsgBool(sheet->Msg(MSG_EntSheetFlag7, nullptr));
}

const char16_t* SheetName(IMObject* sheet)
{
    const auto* name = sheet ? static_cast<const char16_t*>(sheet->Msg(MSG_EntSheetName, nullptr)) : nullptr;
    return name ? name : u"";
}

bool SheetNameTaken(IMObject* doc, const char16_t* name, IMObject* leftOut)
{
    const char16_t* wanted = name ? name : u"";
    for (IMObject* sheet : SheetsOf(doc)) {
        if (sheet == leftOut || !kvtext::EqualNoCase(SheetName(sheet), wanted))
            continue;
        MakeDlgAlert(kNameTaken, wanted, nullptr);
        return true;
    }
    return false;
}

void ShowSheet(IMObject* doc, IMObject* sheet)
{
    MsgTo(doc, MSG_DocSetCurSheet, sheet);
    MsgTo(doc, MSG_DocRedraw);
}

// The first sheet, unless it is the COMMON sheet: then the one after it, so
// that a drawing whose work lies on its own sheets opens on the first of
// them.
IMObject* StartCmdFirstSheet()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    const std::vector<IMObject*> sheets = SheetsOf(doc);
    if (!sheets.empty()) {
        MsgTo(doc, MSG_DocSetCurSheet, sheets.front());
        if (kvtext::EqualNoCase(SheetName(sheets.front()), kCommonName))
            return StepSheet(+1);
        MsgTo(doc, MSG_DocRedraw);
    }
    MsgTo(doc, MSG_DocSetModified);
    return CmdStartStatus(CMDSTART_DONE);
}

IMObject* StartCmdNextSheet()
{
    return StepSheet(+1);
}

IMObject* StartCmdPriorSheet()
{
    return StepSheet(-1);
}

IMObject* StartCmdReorderSheetsDlg()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    MakeDlgReorderSheets(doc, nullptr);
    return CmdStartStatus(CMDSTART_DONE);
}
