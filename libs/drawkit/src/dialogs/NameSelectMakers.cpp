// The choosers of line styles, fill styles and fonts by name: one grid
// chooser each, over its own table's messages.

#include <drawkit.h>

#include "dialogs/CDlgGridSelect.h"
#include "dialogs/SelectDlgMake.h"

namespace {

// Each kind pairs a layout number and the label shown above the grid with the four messages the
// chooser sends to its own table. They live for the whole program, which matters because the
// dialog keeps its kind by reference.
constexpr GridSelectKind kLStyleKind{146,           u"Line style:",       MSG_LStyleEnum,
                                     MSG_LStyleEnumItem, MSG_LStyleFindByName, MSG_LStyleSelected};
constexpr GridSelectKind kFStyleKind{142,           u"Fill style:",       MSG_FStyleEnum,
                                     MSG_FStyleEnumItem, MSG_FStyleFindByName, MSG_FStyleSelected};
constexpr GridSelectKind kFontKind{143, u"Font name:", MSG_FontEnum, MSG_FontEnumItem, MSG_FontFindByName,
                                   MSG_FontSelected};

} // namespace

// Null when the layout builds no dialog; curId and data go to the chooser unchanged.
IDialog* MakeDlgLStyleSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data)
{
    return MakeSelectDlg<CDlgGridSelect>(kLStyleKind.layout, kLStyleKind, doc, asker, curId, data);
}

IDialog* MakeDlgFStyleSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data)
{
    return MakeSelectDlg<CDlgGridSelect>(kFStyleKind.layout, kFStyleKind, doc, asker, curId, data);
}

IDialog* MakeDlgFontSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data)
{
    return MakeSelectDlg<CDlgGridSelect>(kFontKind.layout, kFontKind, doc, asker, curId, data);
}
