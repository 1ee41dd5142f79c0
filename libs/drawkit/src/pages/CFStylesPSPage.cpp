/*
 * Sets up the shared style page for fill styles. The descriptor names the page's title, layout and
 * control ids, and the document messages for listing styles, getting and setting the current one,
 * finding the solid style and deleting. Item and new-style notices go to the base handlers, and
 * the menu of new kinds is asked of the document.
 */
#include "pages/CFStylesPSPage.h"

#include <drawkit.h>

#include <new>

namespace {

const StylePageDesc kFStylesPage{.title = u"Fill Styles",
                                 .layout = 905,
                                 .addButtonId = 1400,
                                 .thumbsId = 1410,
                                 .enumMsg = MSG_FStyleEnum,
                                 .getCur = MSG_FStyleGetCur,
                                 .setCur = MSG_FStyleSetCur,
                                 .getSolidId = MSG_FStyleGetSolidId,
                                 .deleteMsg = MSG_FStyleDelete,
                                 .deleteDone = FSTYLEDEL_DONE};

} // namespace

IPSPage* MakeFStylesPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CFStylesPSPage(doc, sheet);
}

CFStylesPSPage::CFStylesPSPage(IDocFile* doc, IPSheetCtl* sheet) : CStylesPSPage(doc, sheet, kFStylesPage) {}

void* CFStylesPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleEnumItem: return OnEnumItem(MPPTR);
    case MSG_FStyleNewMade: return OnNewMade(MPPTR);
    }
    return CStylesPSPage::Msg(MSGID, MPPTR);
}

void CFStylesPSPage::AskNewKind(IDocFile* doc, MOUSEPKT* pkt)
{
    // The document shows the menu for the click and answers this page.
    MSGS_FStyleNewKindMenu ask{this, pkt};
    MsgTo(doc, MSG_FStyleNewKindMenu, &ask);
}
