#pragma once
// The Installation page: what the installation manager gathered about this
// installation and run (version, folders, host, address, time zone, command
// line). Edits change the manager's values in memory only.

#include "pages/CFieldGridPage.h"

class CInstallationPSPage : public CFieldGridPage {
public:
    CInstallationPSPage(IDocFile* doc, IPSheetCtl* sheet);
};
