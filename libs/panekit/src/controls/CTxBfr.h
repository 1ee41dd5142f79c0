#pragma once
// The text buffer (see panekit/controls/ITxBfr.h): cells in one array, the
// undo log as records one after another in a byte array with their start
// offsets in a second array, and the selection.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/ITxBfr.h"

class CTxBfr : public ITxBfr {
public:
    // Check Valid() before use: the arrays may fail to be made.
    explicit CTxBfr(uint32_t cellSize);
    ~CTxBfr() override;

    void* Msg(MSGDISPATCH) override;
    bool Valid() const { return m_cells && m_undoData && m_undoOffsets; }

private:
    // What an undo record holds. Each record says its kind outright, so a
    // change at cell 0 is never taken for an insertion there.
    enum StepKind : int32_t {
        kStepInsert = 1,
        kStepDelete = 2,
        kStepChange = 3,
    };
    // The record's head; the cells follow it.
    struct StepHead {
        int32_t kind;
        int32_t pos;
        int32_t n;
    };

    void* OnClear();
    void* OnGrow(MSGP);
    void* OnAppend(MSGP);
    void* OnInsert(MSGP);
    void* OnDelete(MSGP);
    void* OnSaveCells(MSGP);
    void* OnInsertGap(MSGP);
    void* OnCommitGap();
    void* OnUndo();
    void* OnRedo();
    void* OnRedoAll();
    void* OnCharAt(MSGP);
    void* OnNextChar(MSGP);
    void* OnSetCaret(MSGP);
    void* OnExtendSel(MSGP);
    void* OnIsCaretAt(MSGP);
    void* OnIsSelected(MSGP);
    void* OnCollapseSel();

    uint32_t Length() { return m_cells->ArrayCount(); }
    // True when [at, at + n) lies inside the cells.
    bool InRange(uint64_t at, uint64_t n) { return at + n <= Length(); }
    uint8_t* Cell(uint32_t i) { return static_cast<uint8_t*>(m_cells->ArrayData()) + uint64_t(i) * m_cellSize; }
    void SetSel(int32_t anchor, int32_t start, int32_t end) { m_sel = TXBFRSEL{anchor, start, end}; }

    // Undo log.
    uint32_t Steps() { return m_undoOffsets->ArrayCount(); }
    void DiscardRedo();
    // Appends a record of the kind with n cells copied from data.
    bool Record(StepKind kind, uint32_t pos, uint32_t n, const uint8_t* data);
    // The head of step i and its cells; null when the record is missing or
    // does not fit the log.
    StepHead* Step(int32_t i, uint8_t** data);
    // Undoes (or redoes) step i.
    void ReplayStep(int32_t i, bool undo);
    // Puts the saved cells and the buffer's cells of a change in each other's place.
    void ExchangeCells(const StepHead& h, uint8_t* data);

    uint32_t m_cellSize;
    IArray* m_cells;
    IArray* m_undoData;
    IArray* m_undoOffsets;
    int32_t m_undoPos = -1;
    TXBFRSEL m_sel{0, 0, 0};
    uint32_t m_gapAt = 0;
    uint32_t m_gapCount = 0;
    bool m_gapOpen = false;
};
