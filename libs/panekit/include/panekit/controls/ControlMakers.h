/*
 * Declares one maker for each template keyword, all with the same signature, so any of them can be
 * held in and called through a single function-pointer type. The cursor is passed by address, so a
 * maker can move the caller's read position past the fields it took. Each one hands back the
 * control it made as a plain IMObject*, whatever the control's class.
 */
#pragma once
// The template keyword makers of the controls (see IMakeMgr.h for the
// calling convention): each reads its keyword's fields from the cursor and
// makes its control under the parent the stack top points at. They share
// their names with the factories of their controls.

#include <basekit.h>

#include "panekit/core/Export.h"

PANEKIT_API IMObject* MakeWindow(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeLabelCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeLabelCtl2(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeGroupBox(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeImageCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeIconCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeContainer(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeContainerEx(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeMenuBar(const char16_t** cursor, IMObject** parentTop);
// The dialogs are made without a parent, at the position the last
// MakeDlgCtl2 remembered.
PANEKIT_API IMObject* MakeDlgCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeDlgCtl2(const char16_t** cursor, IMObject** parentTop);
// Overload resolution tells this maker apart from the factory of the same name by the first
// argument: a const char16_t** cursor matches here, while an IMObject* parent matches the
// MakeButtonCtl declared in IButtonCtl.h.
PANEKIT_API IMObject* MakeButtonCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeCheckBox(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakePushButton(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeRadioButton(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeEditCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeScrollBar(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeSlider(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeSlider2(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeColorCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeTreeList(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeTreeList2(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeComboCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeListCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeDirPathCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeDirListCtl(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeDividerBar(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeRTEdit(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeCodeEdit(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeMLText(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeMLEdit(const char16_t** cursor, IMObject** parentTop);
// The grid factory takes an IControl* parent, unlike the other factories, but this maker keeps the
// IMObject** stack top that every maker shares.
PANEKIT_API IMObject* MakeDataGrid(const char16_t** cursor, IMObject** parentTop);
PANEKIT_API IMObject* MakeProgBar(const char16_t** cursor, IMObject** parentTop);
// Each maker returns a bare IMObject*, so a caller that needs the typed view, such as IButtonCtl
// or IDataGridCtl, has to cast the result back.
PANEKIT_API IMObject* MakePropSheetCtl(const char16_t** cursor, IMObject** parentTop);
