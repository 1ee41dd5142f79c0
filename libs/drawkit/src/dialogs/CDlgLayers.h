#pragma once
// The Layers dialog: the layer grid of the drawing that was active when it
// opened, in a non-modal dialog with no OK or Cancel. It follows the
// document's notices, closes itself when its document is destroyed and
// releases itself when its dialog ends.

#include <cstdint>

#include <drawkit.h>

#include "dialogs/CLayerGrid.h"

class CDlgLayers : public IDialog {
public:
    static constexpr uint32_t kLayout = 115;
    static constexpr uint32_t kTitleText = 465;   // "Drawing Layers: %1"

    CDlgLayers();
    ~CDlgLayers() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnInit(MSGP);
    void* OnEnd();
    void* OnDocClosed(MSGP);
    void SetTitle();

    CLayerGrid m_grid;
    IMObject* m_dialog = nullptr;   // the dialog control; it holds this owner
    uint8_t m_globalSub = 0;
};
