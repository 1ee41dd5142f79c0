#pragma once
// The rectangular grid: lines on multiples of its spacing from the world
// origin, every n-th one major, and points snapped to a fraction of the
// spacing; the only kind that draws and snaps.

#include "tables/CKvwGrid.h"

class CKvwGrid0 : public CKvwGrid {
public:
    CKvwGrid0(IMObject* doc, IMObject* table);

    void* Msg(MSGDISPATCH) override;

    const GPOINT3D& Spacing() const { return m_gdelta; }
    const GPOINT3D& SnapStep() const { return m_snap; }

protected:
    uint32_t KindFlags() const override;
    void SetKindFlags(uint32_t flags) override;
    uint32_t FieldsSize(uint32_t version) const override;
    void WriteFields(CBlockWriter& out, uint32_t version) override;
    void ReadFields(CBlockReader& in, uint32_t version) override;
    void ReadOldestFields(CBlockReader& in) override;
    void Derive() override;
    bool IsColorField(const void* field) const override;
    void Report(MSGS_MDMEnumObjData* m) override;
    void* DrawLines(IGeoProc* gp, uint8_t dots) override;
    void* Snap2(GPOINT2D* pt, bool relative) override;
    void* Snap3(GPOINT3D* pt, bool relative) override;

private:
    bool SnapOn();
    bool OrthoApplies();
    // The steps both snaps take in the plane: the relative offset, then x
    // and y to the snap spacing while snapping is on; whether it snapped.
    template <class Point>
    bool SnapInPlane(Point* pt, bool relative);
    uint32_t LineColor(double v, double step, uint32_t minor, uint32_t major) const;

    GPOINT3D m_gdelta{1.0, 1.0, 1.0};
    GPOINT3D m_snap{};
    uint32_t m_style = 1;
    uint32_t m_nsnap = kKvwGridDivisions;
    uint32_t m_nmajor = kKvwGridMajorEvery;
    uint32_t m_mcolor = kKvwGridMajorColor;
    uint8_t m_lsquare = 1;
    uint8_t m_trigrid = 0;
};
