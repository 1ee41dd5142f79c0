/*
 * Gives the shared style page the line-style table's messages and controls, and widens the strip's
 * cells for line samples. The factory returns null for a null sheet or a failed allocation. Msg
 * sends the table's per-style enumeration answers and its new-style notice to the base handlers.
 * AskNewKind asks the document for the kind list at the mouse packet.
 */
#include "pages/CLStylesPSPage.h"

#include <drawkit.h>

#include <new>

namespace {

// The base keeps only a reference to this description, so it is a namespace-scope object that
// lives as long as the program.
const StylePageDesc kLStylesPage{.title = u"Line Styles",
                                 .layout = 906,
                                 .addButtonId = 1500,
                                 .thumbsId = 1510,
                                 .enumMsg = MSG_LStyleEnum,
                                 .getCur = MSG_LStyleGetCur,
                                 .setCur = MSG_LStyleSetCur,
                                 .getSolidId = MSG_LStyleGetSolidId,
                                 .deleteMsg = MSG_LStyleDelete,
                                 .deleteDone = 1};

// A line sample is wide and low.
constexpr int32_t kCellWidth = 220;
constexpr int32_t kCellHeight = 24;

} // namespace

IPSPage* MakeLStylesPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    // With nothrow new, a failed allocation gives null instead of throwing.
    return new (std::nothrow) CLStylesPSPage(doc, sheet);
}

CLStylesPSPage::CLStylesPSPage(IDocFile* doc, IPSheetCtl* sheet) : CStylesPSPage(doc, sheet, kLStylesPage) { }

void* CLStylesPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // Each style heard during the table's enumeration is added to the strip; the created style is
    // made current and opened in its editor.
    case MSG_LStyleEnumItem: return OnEnumItem(MPPTR);
    case MSG_LStyleCreated: return OnNewMade(MPPTR);
    }
    return CStylesPSPage::Msg(MSGID, MPPTR);
}

void CLStylesPSPage::AskNewKind(IDocFile* doc, MOUSEPKT* pkt)
{
    MSGS_LStyleFillList ask{this, pkt};
    MsgTo(doc, MSG_LStyleFillList, &ask);
}

void CLStylesPSPage::PrepareThumbs(IMObject* thumbs)
{
    // The base calls this on the first showing, after finding the strip and before the enumeration
    // fills it.
    MSGS_GCtlSetCellSize cell{kCellWidth, kCellHeight};
    thumbs->Msg(MSG_GCtlSetCellSize, &cell);
}
