#pragma once
// The "Drawing Tools" dialog on the current drawing: its drawing aids, its
// tracking mode and the current grid's settings, changed in place (the
// shared drawing-tools panel). Every change marks the drawing modified. The
// dialog ends by itself when its drawing is closed, applying a value typed
// but not yet reported before it goes.

#include <cstdint>

#include <drawkit.h>

#include "drawkit/dialogs/DrawingDlgs.h"
#include "drawkit/dialogs/DwgToolsPanel.h"

class CDlgDwgTools : public IDialog {
public:
    static constexpr uint32_t kLayout = 113;
    static constexpr uint32_t kTitleText = 452;   // "Drawing Tools: %1"

    explicit CDlgDwgTools(IDocFile* doc);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnDocClosed(MSGP);
    void* OnRedraw();
    void* OnButton(MSGP);
    void* OnCellChanged(MSGP);
    void* OnSelectorNotify(MSGP);
    void SetTitle();
    void Modified();

    IDocFile* m_doc;                 // not held: the dialog ends when it closes
    IMObject* m_dialog = nullptr;    // the window owns it
    CDwgToolsPanel m_panel;
    bool m_subscribed = false;
};
