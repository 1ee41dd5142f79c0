#pragma once
// The "Text styles" page: a title in the sheet's list and an empty page, kept
// for the text styles a sheet may offer.

#include "pages/CEmptyPSPage.h"

class CTStylesPSPage : public CEmptyPSPage {
public:
    CTStylesPSPage(IDocFile* doc, IPSheetCtl* sheet) : CEmptyPSPage(doc, sheet, u"Text styles") {}
};
