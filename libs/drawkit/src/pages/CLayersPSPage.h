#pragma once
// The "Layers" page of a drawing's property sheet: the layer grid of the
// document it was made for. The grid is built when the page is first shown;
// it follows the document's notices only while shown, so each later showing
// rebuilds the rows from the table. Showing the page marks the drawing
// changed.

#include <cstdint>

#include <drawkit.h>

#include "dialogs/CLayerGrid.h"

class CLayersPSPage : public IPSPage {
public:
    static constexpr uint32_t kLayout = 903;

    CLayersPSPage(IDocFile* doc, IPSheetCtl* sheet);
    ~CLayersPSPage() override;
    CLayersPSPage(const CLayersPSPage&) = delete;
    CLayersPSPage& operator=(const CLayersPSPage&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnActivate(MSGP);
    void* OnDeactivate();

    CLayerGrid m_grid;
    IPSheetCtl* m_sheet;   // not held: the sheet holds the page
    MSGS_PSPageName m_name{};
    uint8_t m_firstActivation = 1;
};
