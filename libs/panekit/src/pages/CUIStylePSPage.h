#pragma once
// The UI Style Settings page: a combo box of the style sets above the style
// manager's field grid (which is empty: the grid shows its header alone).
// Choosing a set selects it at once; the two buttons below only redraw
// the page, as editing and saving the records of a set is not offered.

#include "pages/CFieldGridPage.h"

class CUIStylePSPage : public CFieldGridPage {
public:
    CUIStylePSPage(IDocFile* doc, IPSheetCtl* sheet);

    void* Msg(MSGDISPATCH) override;

    void* OnStyleActivate(MSGP);
    void* OnSelChanged(MSGP);
    void* OnButton();

private:
    IControl* m_combo = nullptr;   // a child of the page: the tree holds it
};
