#pragma once
// A shape link, record type 61: the connector of a diagram, drawn straight,
// as an elbow or as a smooth curve between the points its two link
// references (use numbers 1 and 2) resolve on the objects they name, with
// optional heads. The link stores no points: it takes them from the
// references at every data change and before every drawing.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

// How the line runs, as the field "type" names it.
enum KvwLinkType : uint32_t {
    KVW_LINK_DIRECT = 0,
    KVW_LINK_ALIGNED = 1,
    KVW_LINK_CURVE = 2,
};

class CKvwGSLink final : public CKvwEntity {
public:
    CKvwGSLink(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    uint32_t Type() const { return m_type; }
    const MDMARROW& ArrowStyle() const { return m_style; }
    bool HasStartArrow() const { return m_startArrow != 0; }
    bool HasEndArrow() const { return m_endArrow != 0; }
    const GPOINT3D& StartPoint() const { return m_start; }
    const GPOINT3D& EndPoint() const { return m_end; }

    // The angle of the head at the start and at the end: straight up or
    // down, away from the other end.
    static double StartHeadAngle(const GPOINT3D& s, const GPOINT3D& e);
    static double EndHeadAngle(const GPOINT3D& s, const GPOINT3D& e);

private:
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnKeyPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    void TakeEnd(uint32_t use, LINKID* copy, GPOINT3D* point);
    void DrawHead(IMObject* gp, const GPOINT3D& tip, double angle);

    uint32_t m_type = KVW_LINK_ALIGNED;
    MDMARROW m_style{};
    uint32_t m_endFlags = 0;
    GPOINT3D m_start{};
    GPOINT3D m_end{};
    LINKID m_startRef{};
    LINKID m_endRef{};
    GEXT3REC m_ext{};
    uint8_t m_startArrow = 0;
    uint8_t m_endArrow = 0;
};

IMObject* MakeKvwGSLink(IMObject* doc, IMObject* owner);
