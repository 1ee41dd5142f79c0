#pragma once
// The hexagonal grid: cells of a width and a height, lying or standing. It
// keeps, reports, stores and reads its settings; it draws nothing and
// leaves points as they are.

#include "tables/CKvwGrid.h"

class CKvwGrid3 : public CKvwGrid {
public:
    CKvwGrid3(IMObject* doc, IMObject* table);

    void* Msg(MSGDISPATCH) override;

    const double* Derived() const { return m_derived; }

protected:
    uint32_t FieldsSize(uint32_t version) const override;
    void WriteFields(CBlockWriter& out, uint32_t version) override;
    void ReadFields(CBlockReader& in, uint32_t version) override;
    void ReadOldestFields(CBlockReader& in) override;
    void Derive() override;
    void Report(MSGS_MDMEnumObjData* m) override;

private:
    static constexpr int kDerived = 9;
    uint32_t PointFlags() const;
    void SetPointFlags(uint32_t bits);

    double m_width = 1.0;
    double m_height;
    double m_derived[kDerived] = {};
    uint8_t m_vertical = 0;
    uint8_t m_drawCen = 1;
    uint8_t m_drawEnd = 1;
    uint8_t m_drawMid = 1;
    uint8_t m_snapCen = 1;
    uint8_t m_snapEnd = 1;
    uint8_t m_snapMid = 1;
};
