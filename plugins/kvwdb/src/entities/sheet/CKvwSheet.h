#pragma once
// A sheet: one page of a drawing, a top-level object of the "Entities"
// list whose sub-list holds the objects that lie on it. It has a name and a
// flags word: visible, locked, an overlay that stays visible when another
// sheet becomes current, not printable, protected against deletion, and the
// mark of the one COMMON sheet. The enumerators of the object tree ask a
// sheet these states to step into it or over it.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

// Flag bits of a sheet.
enum : uint32_t {
    KVWSHEET_CURRENT = 0x01,    // a copy of the header's current sheet, made at each write
    KVWSHEET_VISIBLE = 0x02,
    KVWSHEET_LOCKED = 0x08,
    KVWSHEET_OVERLAY = 0x10,    // not written below version 40
    KVWSHEET_NOPRINT = 0x20,
    KVWSHEET_PROTECTED = 0x40,
    KVWSHEET_COMMON = 0x80,
};

class CKvwSheet : public CKvwEntity {
public:
    CKvwSheet(IMObject* doc, IMObject* parent);
    ~CKvwSheet() override;
    CKvwSheet(const CKvwSheet&) = delete;
    CKvwSheet& operator=(const CKvwSheet&) = delete;

    void* Msg(MSGDISPATCH) override;

    // Marks the one COMMON sheet of a drawing.
    void MarkCommon() { m_flags |= KVWSHEET_COMMON; }

private:
    void* OnFlag(uint32_t bit, bool set);
    void* OnSetFlag(uint32_t bit, bool set, MSGP);
    void* OnSetName(MSGP);
    void* OnHitTest(MSGP);
    void* OnClick(uint32_t msg, uint32_t eventType, MSGP);
    void* OnDataChanged(MSGP);
    void* OnLeftClick(MSGP);
    void* OnDraw(MSGP);
    void* OnGetExtents();
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnKindCode(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    void RefreshExtents();
    bool TryEvent(IMObject* obj, uint32_t eventType, void* parm);

    IStr* m_name = nullptr;
    uint32_t m_flags = KVWSHEET_VISIBLE;
    uint32_t m_lastHit = 0;
    GEXT3REC m_ext{};
};

// A sheet with the defaults: no name, visible. The COMMON sheet: named
// "COMMON", marked, with its sub-list ready. Each joins the parent's list
// when one is given.
IMObject* MakeKvwSheet(IMObject* doc, IMObject* parent);
IMObject* MakeKvwCommonSheet(IMObject* doc, IMObject* parent);
