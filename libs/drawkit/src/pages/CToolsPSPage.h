#pragma once
// The "Window tools" page: a title in the sheet's list and an empty page, kept
// for the window tools a sheet may offer.

#include "pages/CEmptyPSPage.h"

class CToolsPSPage : public CEmptyPSPage {
public:
    CToolsPSPage(IDocFile* doc, IPSheetCtl* sheet) : CEmptyPSPage(doc, sheet, u"Window tools") {}
};
