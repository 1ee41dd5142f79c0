#pragma once
// The "Dimension styles" page: a title in the sheet's list and an empty page, kept
// for the dimension styles a sheet may offer.

#include "pages/CEmptyPSPage.h"

class CDStylesPSPage : public CEmptyPSPage {
public:
    CDStylesPSPage(IDocFile* doc, IPSheetCtl* sheet) : CEmptyPSPage(doc, sheet, u"Dimension styles") {}
};
