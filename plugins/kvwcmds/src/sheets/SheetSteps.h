#pragma once
// What the sheet commands and dialogs share: the drawing they work in, its
// sheets in the order of its "Entities" list, the current sheet, the COMMON
// sheet, and the check that a proposed sheet name is free. Also the
// commands that act at once and leave no command object: FIRSTSHEET,
// NEXTSHEET, PRIORSHEET and REORDERSHEETSDLG.

#include <cstdint>
#include <vector>

#include <drawkit.h>

// The sheets of the drawing, in list order.
std::vector<IMObject*> SheetsOf(IMObject* doc);

// The sheet the document's header names as current, or null.
IMObject* CurrentSheet(IMObject* doc);

bool IsCommonSheet(IMObject* sheet);

// The sheet's name; never null.
const char16_t* SheetName(IMObject* sheet);

// Whether another sheet than the one left out already has the name
// (letter case ignored); when one has, the alert has been shown.
bool SheetNameTaken(IMObject* doc, const char16_t* name, IMObject* leftOut);

// The sheet becomes current and the drawing is shown again.
void ShowSheet(IMObject* doc, IMObject* sheet);

IMObject* StartCmdFirstSheet();
IMObject* StartCmdNextSheet();
IMObject* StartCmdPriorSheet();
IMObject* StartCmdReorderSheetsDlg();
