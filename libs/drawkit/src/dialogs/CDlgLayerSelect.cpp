/*
 * Gives the grid chooser the layer table's layout, header and messages, and reads each enumerated
 * entry as a layer record rather than a table object.
 */
#include "dialogs/CDlgLayerSelect.h"

#include <drawkit.h>

#include "dialogs/SelectDlgMake.h"

// Static, because the base keeps only a reference to its kind, which must outlive every dialog.
const GridSelectKind CDlgLayerSelect::kKind{141,
                                            u"Layer name:",
                                            MSG_LayerEnum,
                                            MSG_LayerEnumItem,
                                            MSG_LayerFindByName,
                                            MSG_LayerSelected};

IDialog* MakeDlgLayerSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data)
{
    return MakeSelectDlg<CDlgLayerSelect>(CDlgLayerSelect::kKind.layout, doc, asker, curId, data);
}

CDlgLayerSelect::CDlgLayerSelect(IDocFile* doc, IMObject* asker, uint32_t curId, void* data)
    : CDlgGridSelect(kKind, doc, asker, curId, data)
{
}

// Sub-layers are indented by their nesting level, as the layer grid shows them.
void CDlgLayerSelect::OnEntry(void* entry)
{
    const auto* rec = static_cast<const LAYERREC*>(entry);
    if (!rec)
        return;
    // The mark compares the record's id with the caller's, and the record's level sets the row's
    // indent.
    AddRow(rec->name ? rec->name->StrText() : u"", rec->id == CurId(), rec->level);
}
