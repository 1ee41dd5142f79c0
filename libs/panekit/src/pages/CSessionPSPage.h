#pragma once
// The Session Data page: the session manager's settings in a field grid,
// emptied and filled again on every activation so that it shows what the
// rest of the program changed meanwhile; the Information group starts
// expanded, the other groups show their headings alone.

#include "pages/CFieldGridPage.h"

class CSessionPSPage : public CFieldGridPage {
public:
    CSessionPSPage(IDocFile* doc, IPSheetCtl* sheet);
};
