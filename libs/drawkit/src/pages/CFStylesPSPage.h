#pragma once
// The "Fill Styles" page of a drawing's property sheet: the document's fill
// styles on the shared style page.

#include "pages/CStylesPSPage.h"

class CFStylesPSPage : public CStylesPSPage {
public:
    CFStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);

    void* Msg(MSGDISPATCH) override;

private:
    void AskNewKind(IDocFile* doc, MOUSEPKT* pkt) override;
};
