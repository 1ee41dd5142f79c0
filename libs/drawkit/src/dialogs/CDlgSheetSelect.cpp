/*
 * A grid chooser of a document's sheets. Each sheet the document enumerates becomes a row with its
 * name, and the given sheet's row is marked. A chosen name is looked up again through the
 * document's find message, and the answer carries that sheet together with the caller's data.
 */
#include "dialogs/CDlgSheetSelect.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

// Sheets are found by name through the document; there is no id to look up.
const GridSelectKind CDlgSheetSelect::kKind{149,
                                            u"Sheet name:",
                                            MSG_DocEnumSheets,
                                            MSG_DocEnumSheetsItem,
                                            MSG_DocFindSheet,
                                            MSG_DocSheetSelected};

IDialog* MakeDlgSheetSelect(IDocFile* doc, IMObject* owner, IEntity* sheet, void* data)
{
    return MakeSelectDlg<CDlgSheetSelect>(CDlgSheetSelect::kKind.layout, doc, owner, static_cast<IMObject*>(sheet), data);
}

// The current id is 0 because the marked sheet is matched by pointer in OnEntry.
CDlgSheetSelect::CDlgSheetSelect(IDocFile* doc, IMObject* owner, IMObject* sheet, void* data)
    : CDlgGridSelect(kKind, doc, owner, 0, data), m_marked(sheet)
{
}

void CDlgSheetSelect::OnEntry(void* entry)
{
    auto* sheet = static_cast<IMObject*>(entry);
    if (!sheet)
        return;
    const auto* name = static_cast<const char16_t*>(sheet->Msg(MSG_EntSheetName, nullptr));
    // A sheet without a name gets an empty row text.
    AddRow(name ? name : u"", sheet == m_marked, 0);
}

// Two sheets of one name answer the one the document finds first.
void CDlgSheetSelect::Choose(const char16_t* name)
{
    m_chosen = static_cast<IMObject*>(MsgTo(DocObj(), Kind().findMsg, const_cast<char16_t*>(name)));
    Answer(name, 0);
}

void CDlgSheetSelect::SendAnswer(const char16_t* name, uint32_t)
{
    // With a null name, the no-choice answer, the record carries no sheet.
    MSGS_SheetSelResult r{name, name ? m_chosen : nullptr, Data()};
    Asker()->Msg(ResultMsg(), &r);
}
