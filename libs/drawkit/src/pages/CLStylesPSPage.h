#pragma once
// The "Line Styles" page of a drawing's property sheet: the document's line
// styles on the shared style page, their samples wide and low.

#include "pages/CStylesPSPage.h"

class CLStylesPSPage : public CStylesPSPage {
public:
    CLStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);

    void* Msg(MSGDISPATCH) override;

private:
    void AskNewKind(IDocFile* doc, MOUSEPKT* pkt) override;
    void PrepareThumbs(IMObject* thumbs) override;
};
