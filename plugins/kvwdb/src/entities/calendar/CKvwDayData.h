#pragma once
// The day data, record type 227: what a calendar keeps for one day. Its
// children are the objects dropped onto that day; its own fields are the
// day it covers, from that day's midnight for one day. It draws, picks and
// moves through its children like a group, and it is left out of the file
// while it holds none.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwDayData final : public CKvwEntity {
public:
    CKvwDayData(IMObject* doc, IMObject* owner);
    ~CKvwDayData() override;

    void* Msg(MSGDISPATCH) override;

    uint64_t Start() const { return m_span[0]; }
    uint64_t End() const { return m_span[1]; }
    // The id of the child the last hit test found, 0 for none.
    uint32_t HitChild() const { return m_hitChild; }

private:
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSetTimeSpan(MSGP);
    void* OnTimeInSpan(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize();

    uint64_t m_span[2] = {0, 0};
    uint32_t m_hitChild = 0;
    GEXT3REC m_ext{};
    // The day as text, made afresh for each report of the fields: it is
    // shown, and what is written into it is gone at the next report.
    IStr* m_dateText = nullptr;
};

IMObject* MakeKvwDayData(IMObject* doc, IMObject* owner);
