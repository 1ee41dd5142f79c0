#pragma once
// The index, record type 75: a box that lists the drawing's sheets (all but
// "Index" and "COMMON") in columns, top to bottom and then left to right,
// each optionally numbered; a click on a name makes that sheet current.
// The list is built from the sheets at every drawing and never stored.

#include <cstdint>
#include <vector>

#include "entities/box/CKvwBoxEntity.h"
#include "basekit/protocol/ObjKinds.h"

// Where a click falls in a list of `count` names laid out in `rows` rows
// per column: the 0-based position, or -1 for none (left of or above the
// list by a cell or more, below the last row, beyond the last column or
// beyond the last name).
struct KvwIndexLayout {
    double left = 0, top = 0;     // the text box's top-left corner
    double pitch = 0;             // line pitch
    double colWidth = 0;
    uint32_t rows = 0;
    uint32_t cols = 0;
};
int64_t KvwIndexPosition(const KvwIndexLayout& l, uint32_t count, double x, double y);

class CKvwIndex final : public CKvwBoxEntity {
public:
    CKvwIndex(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    // The listed sheets, in order.
    std::vector<IMObject*> Sheets() const;
    const KvwIndexLayout& Layout2() const { return m_layout; }

private:
    void Layout() override;
    KvwBoxDrag& Drag() override;
    const char16_t* ListTail() override;

    void* OnDraw(MSGP);
    void* OnClick();
    void* OnDuplicate(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    uint32_t m_kind = 0;
    uint8_t m_numbered = 1;
    double m_textBox[4] = {};
    KvwIndexLayout m_layout;
    GPOINT3D m_lastHit{};
};

IMObject* MakeKvwIndex(IMObject* doc, IMObject* owner);
