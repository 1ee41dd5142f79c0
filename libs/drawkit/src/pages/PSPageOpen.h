#pragma once
// How every page of a drawing's property sheet begins: it takes the sheet's
// control colour, fills the sheet's page area, joins the sheet's list under
// its title and makes its controls from a framework layout. The name record
// is the page's own and must live as long as the page: the sheet keeps its
// address.

#include <cstdint>

#include <panekit.h>

void OpenPSPage(IPSPage* page, IPSheetCtl* sheet, MSGS_PSPageName& name, const char16_t* title, uint32_t layout);
