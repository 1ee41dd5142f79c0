#pragma once
// The ordinate dimension, record type 31: a datum leader labelled 0 and,
// for each ordinate of its list, a leader at that distance along the
// bearing labelled with the distance. No dimension line, no heads and no
// dimension text of its own: every label uses the style's template.

#include <cstdint>

#include "entities/dimensions/CKvwDim.h"
#include "basekit/protocol/ObjKinds.h"

// The most ordinates a record can count.
constexpr uint32_t kKvwMaxOrdinates = 65535;

struct KVWODIM2 {
    DIMSTYLE style;
    double bearing;      // direction the ordinates are measured along
    GPOINT2D origin;     // the datum; the base point
    double orglen;       // signed length of the datum leader
};

// One ordinate: its offset along the bearing and its signed leader length.
struct KVWORDINATE {
    double offset;
    double length;
};

class CKvwODim2 final : public CKvwDim {
public:
    CKvwODim2(IMObject* doc, IMObject* owner);
    ~CKvwODim2() override;

    const KVWODIM2& Rec() const { return m_rec; }
    IArray* Ordinates() const { return m_odsets; }

private:
    void* OnDraw(MSGP) override;
    void* OnListText(MSGP) override;
    void* OnDuplicate(MSGP) override;
    void MovePoints(const TMATD& m) override;
    void* OnEnumData(MSGP) override;
    void* OnReadRec(MSGP) override;
    void* OnWriteRec(MSGP) override;
    void* OnRecSize(MSGP) override;
    uint32_t Count() const;

    KVWODIM2 m_rec{};
    IArray* m_odsets = nullptr;   // owned
};

IMObject* MakeKvwODim2(IMObject* doc, IMObject* owner);
