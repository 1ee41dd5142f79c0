#pragma once
// What the circular and angular grids share beside their steps: the snap
// divisions, the three rotations of their axes, every n-th step major and
// its colour. Their records agree after the steps: the divisions, the
// rotations, and from version 40 the major count and the two colours; so
// do their reports after the steps.

#include "tables/CKvwGrid.h"

class CKvwGridRotated : public CKvwGrid {
public:
    CKvwGridRotated(IMObject* doc, IMObject* table, uint32_t kind) : CKvwGrid(doc, table, kind) {}

protected:
    bool IsColorField(const void* field) const override;

    // The record after the steps; the three words only from version 40.
    void WriteTail(CBlockWriter& out, uint32_t version);
    // The same; withWords says whether the record holds the three words.
    void ReadTail(CBlockReader& in, bool withWords);
    // The report after the steps.
    void ReportTail(MSGS_MDMEnumObjData* m);

    double m_rotxy = 0.0;
    double m_rotyz = 0.0;
    double m_rotzx = 0.0;
    uint32_t m_nsnap = kKvwGridDivisions;
    uint32_t m_nmajor = kKvwGridMajorEvery;
    uint32_t m_mcolor = kKvwGridMajorColor;
};
