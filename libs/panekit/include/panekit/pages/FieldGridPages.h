#pragma once
// The field-grid property pages: each shows the fields an object describes
// to the metadata manager as a two-column grid, "Tag" and "Value", and
// writes every edit straight into the field at its reported address. There
// is no Apply: a value changed on the page is already in the object, which
// is told MSG_EntDataChanged with the field's address.
//
// Every factory makes its page with the sheet as parent and adds it to the
// sheet, which owns it from then on; null when memory runs out.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IPSheetCtl.h"
#include "panekit/core/Export.h"

class IDocFile;

// The page layouts in the framework resource script: one data grid (id
// 600), and the style page's combo, grid and two buttons.
enum : uint32_t {
    kFieldGridLayout = 902,
    kUIStylePageLayout = 909,
};

// The ids of the pages' own controls.
enum : uint32_t {
    FGPAGE_GRID_ID = 600,
    UISTYLEPAGE_COMBO_ID = 610,
    UISTYLEPAGE_SAVE_ID = 620,
    UISTYLEPAGE_RESTORE_ID = 630,
};

// The id the pages give the selection popup of a choice.
constexpr uint32_t kFieldGridChoiceId = 999;

// The fields of any described object under a title of the caller's, in the
// controls its layout makes (a data grid with id 600 among them). The page
// holds the object for its own life, takes the object's field list once,
// when it is made, and fills the grid once, at its first showing, with
// every row expanded; after each edit the object is told MSG_EntDataChanged
// with the field's address.
PANEKIT_API IPSPage* MakeFieldGridPSPage(IDocFile* doc, IPSheetCtl* sheet, const char16_t* title, IMObject* object,
                                         uint32_t layout);
// The session settings (slot 18), refilled on every activation with the
// Information group expanded.
PANEKIT_API IPSPage* MakeSessionPSPage(IDocFile* doc, IPSheetCtl* sheet);
// The style sets in a combo box above the style manager's (empty) fields.
PANEKIT_API IPSPage* MakeUIStylePSPage(IDocFile* doc, IPSheetCtl* sheet);
// The mail account the e-mail account manager (slot 44) holds; its password
// is shown masked and only ever written.
PANEKIT_API IPSPage* MakeEMAcctPSPage(IDocFile* doc, IPSheetCtl* sheet);
// What the installation manager (slot 19) gathered about this installation
// and run.
PANEKIT_API IPSPage* MakeInstallationPSPage(IDocFile* doc, IPSheetCtl* sheet);
