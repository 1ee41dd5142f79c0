#pragma once
// What every page of a drawing's property sheet does when it is made: it
// fills the sheet's page area, takes the sheet's colour 4, hands the sheet
// its name record (kept inside the page for its whole life) and runs its
// layout from the framework resource script inside itself.

#include <cstdint>

#include <panekit.h>

void BuildPSPage(IPSPage* page, IPSheetCtl* sheet, MSGS_PSPageName* name, const char16_t* title, uint32_t layout);
