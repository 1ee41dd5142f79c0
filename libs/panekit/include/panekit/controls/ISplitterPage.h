#pragma once
// The splitter page: a property page that shows one text in stacked
// sections, each a text editor on the same buffer, with divider bars
// between them. From an editor's context menu the user splits, maximises,
// shares evenly and closes sections; the page also saves and prints for its
// owner through its first section.
//
// Id 21037 means one thing to the page (MSG_PSNextSection) and another to an
// editor (MSG_PSCloneSection); both are in basekit/protocol/PSheetMsgs.h.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/PSheetMsgs.h"
#include "panekit/controls/IPSheetCtl.h"
#include "panekit/controls/ITextEdit.h"
#include "panekit/core/Export.h"

// The page's view. The typed wrappers name the page's meaning of each id.
class PANEKIT_API ISplitterPage : public IPSPage {
public:
    ISplitterPage(IMObject* parent, uint32_t id) : IPSPage(parent, id) {}

    void PSPageSetPath(const char16_t* path) { Msg(MSG_PSPageSetPath, const_cast<char16_t*>(path)); }
    void PSPageSave() { Msg(MSG_PSPageSave, nullptr); }
    void PSPageSaveLnx() { Msg(MSG_PSPageSaveLnx, nullptr); }
    void PSPageSaveAs() { Msg(MSG_PSPageSaveAs, nullptr); }
    void PSPagePrint() { Msg(MSG_PSPagePrint, nullptr); }
    // Section numbers count from 1.
    IControl* PSSplitSection(int32_t section)
    {
        return static_cast<IControl*>(Msg(MSG_PSSplitSection, MsgResult(section)));
    }
    void PSMaximizeSection(int32_t section) { Msg(MSG_PSMaximizeSection, MsgResult(section)); }
    void PSShareEvenly() { Msg(MSG_PSShareEvenly, nullptr); }
    void PSCloseSection(int32_t section) { Msg(MSG_PSCloseSection, MsgResult(section)); }
    IControl* PSNextSection(int32_t* cursor) { return static_cast<IControl*>(Msg(MSG_PSNextSection, cursor)); }
};

// Makes the page with the sheet as parent, lists it in the sheet and makes
// the editor (a text editor the caller made) its first section. parentPage
// nonzero lists the page one level in under that page. Null without a sheet
// or an editor.
PANEKIT_API ISplitterPage* MakeSplitterPSPage(const char16_t* title, IMObject* owner, IPSheetCtl* sheet,
                                              IPSPage* parentPage, IControl* editor);
