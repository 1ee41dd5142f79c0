#pragma once
// The angular grid: spacings along three rotated axes. It keeps, reports,
// stores and reads its settings; it draws nothing and leaves points as
// they are.

#include "tables/CKvwGridRotated.h"

class CKvwGrid2 : public CKvwGridRotated {
public:
    CKvwGrid2(IMObject* doc, IMObject* table);

    void* Msg(MSGDISPATCH) override;

protected:
    uint32_t KindFlags() const override { return m_flag ? 1u : 0u; }
    void SetKindFlags(uint32_t flags) override { m_flag = (flags & 1u) ? 1 : 0; }
    StepFields Steps() override { return {&m_gdelta.x, &m_gdelta.y, &m_gdelta.z, nullptr}; }
    void ReadOldestFields(CBlockReader& in) override;
    void Derive() override;
    void Report(MSGS_MDMEnumObjData* m) override;

private:
    GPOINT3D m_gdelta{1.0, 1.0, 1.0};
    GPOINT2D m_snap{};
    uint8_t m_flag = 0;
};
