#pragma once
// The hatch editor: one family of lines ("set") at a time in a settings
// grid, its dash pattern in a segment grid, buttons and a header menu that
// step through, add and delete sets, and a segment menu that adds, flips,
// alternates and deletes segments. Every change goes into the record at
// once; a spacing that is not above 0 would make the fill endless and is
// refused (the cell shows the old value again).

#include <cstdint>

#include "dialogs/CDlgFSEdit.h"
#include "drawkit/geoproc/IFStyleIB.h"

class IDataGridCtl;

class CDlgFSEditHatch : public CDlgFSEdit {
public:
    static constexpr uint32_t kLayout = 123;
    static constexpr uint32_t kNextId = 1605;
    static constexpr uint32_t kPriorId = 1606;
    static constexpr uint32_t kAddId = 1607;
    static constexpr uint32_t kDeleteId = 1608;

    CDlgFSEditHatch(IMObject* owner, IFStyleIB* style);

private:
    void FillOwn() override;
    void* OnOther(MSGDISPATCH) override;
    void* OnCellChanged(MSGP);
    void* OnCellClick(MSGP);
    void* OnMenuChoice(MSGP);
    void* OnButton(MSGP);

    FSTYLEREC_HATCH* Rec() const { return static_cast<FSTYLEREC_HATCH*>(Record()); }
    IDataGridCtl* SegmentGrid() const;
    uint32_t SetCount() const;
    FSTYLEHATCHFAMILY* CurrentSet();
    // The current set's segments; made empty when asked and it has none.
    IArray* Segments(bool make);
    uint32_t SegmentCount();
    float Segment(uint32_t i);
    void SetSegment(uint32_t i, float v);

    void FillSettings();
    void FillSegments();
    void PrepareGrid(IDataGridCtl* grid);
    void RecomputeLength();
    // Fills both grids again and redraws the sample, the name and the grids.
    void Refill();
    void StoreSetting(uint32_t row);
    void StoreSegment(uint32_t row);
    void OpenMenu(IDataGridCtl* grid, const char16_t* list, uint32_t row, int32_t x, int32_t y);
    void SegmentChoice(int32_t choice, uint32_t i);
    void SetChoice(int32_t choice);

    uint32_t m_cur = 0;   // the set shown
};
