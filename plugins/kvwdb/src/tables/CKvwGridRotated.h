#pragma once
// What the circular and angular grids share beside their steps: the snap
// divisions, the three rotations of their axes, every n-th step major and
// its colour. Their records are alike but for the number of steps: the
// origin, the kind's steps as doubles, the divisions, the rotations, and
// from version 40 the major count and the two colours; this class reads,
// writes and sizes them, and reports what follows the steps.

#include <array>
#include <cstdint>

#include "tables/CKvwGrid.h"

class CKvwGridRotated : public CKvwGrid {
public:
    static constexpr uint32_t kMaxSteps = 4;
    using StepFields = std::array<double*, kMaxSteps>;

    // stepCount: how many doubles of the kind's record follow the origin.
    CKvwGridRotated(IMObject* doc, IMObject* table, uint32_t kind, uint32_t stepCount);

protected:
    bool IsColorField(const void* field) const override;

    // The kind's steps in file order; the first stepCount are stored.
    virtual StepFields Steps() = 0;
    // Whether a record of the version holds the three words after the
    // rotations.
    virtual bool HasWords(uint32_t version) { return version >= KVW_V40; }

    uint32_t FieldsSize(uint32_t version) const override;
    void WriteFields(CBlockWriter& out, uint32_t version) override;
    void ReadFields(CBlockReader& in, uint32_t version) override;
    // The report after the steps.
    void ReportTail(MSGS_MDMEnumObjData* m);

    double m_rotxy = 0.0;
    double m_rotyz = 0.0;
    double m_rotzx = 0.0;
    uint32_t m_nsnap = kKvwGridDivisions;
    uint32_t m_nmajor = kKvwGridMajorEvery;
    uint32_t m_mcolor = kKvwGridMajorColor;

private:
    uint32_t m_stepCount;
};
