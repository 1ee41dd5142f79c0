#pragma once
// LAYOUTSYMS: one reference of every symbol definition, laid out in a grid
// of cells the size of a window the user drags, rows running right from the
// window and then down, each symbol scaled to fit its cell and centred in
// it, so that the whole library of symbols can be seen at once. One undo
// step takes them all back.
//
// It stands on CCmd's handlers alone: it takes one window, not points, and
// places every reference complete as it is made, with no object under
// construction and nothing picked, so neither the drawing nor the editing
// rung fits it.

#include <cstdint>

#include <drawkit.h>

class CCmdLayoutSyms final : public CCmd {
public:
    explicit CCmdLayoutSyms(IMObject* document);

    void Begin();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdGWin2(MSGP) override;
    // One reference of the definition in the current cell.
    void Place(IMObject* def);

    IMObject* m_doc;              // not held
    IMObject* m_def = nullptr;    // the definition being placed
    double m_cellX = 0.0, m_cellY = 0.0;
    double m_cellW = 0.0, m_cellH = 0.0;
    double m_rowStartX = 0.0;
    double m_stepX = 0.0, m_stepY = 0.0;
    int32_t m_leftInRow = 0;
    int32_t m_columns = 0;
};

IMObject* StartCmdLayoutSyms();
