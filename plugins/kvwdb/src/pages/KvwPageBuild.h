#pragma once
// What every page of a drawing's property sheet does when it is made: it
// fills what the sheet leaves beside its list, joins the sheet under its
// title, and has the control maker build its controls from its layout text.

#include <cstdint>

#include <panekit.h>

void KvwBuildPage(IPSPage* page, IPSheetCtl* sheet, MSGS_PSPageName* name, const char16_t* title, uint32_t layout);
