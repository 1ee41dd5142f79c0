#pragma once
// The circular grid: angle, radius and height steps around its origin. It
// keeps, reports, stores and reads its settings; it draws nothing and
// leaves points as they are.

#include "tables/CKvwGridRotated.h"

class CKvwGrid1 : public CKvwGridRotated {
public:
    CKvwGrid1(IMObject* doc, IMObject* table);

    void* Msg(MSGDISPATCH) override;

protected:
    StepFields Steps() override { return {&m_deltaa, &m_deltar, &m_deltaz, &m_unnamed}; }
    bool HasWords(uint32_t version) override;
    void ReadOldestFields(CBlockReader& in) override;
    void Derive() override;
    void Report(MSGS_MDMEnumObjData* m) override;

private:
    double m_deltaa = 0.261795;
    double m_deltar = 1.0;
    double m_deltaz = 1.0;
    double m_unnamed = 0.0;
    GPOINT3D m_snap{};
};
