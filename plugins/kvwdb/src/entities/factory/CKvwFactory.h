#pragma once
// A palette item on the drawing, record type 225: it shows as one of its
// children (the display object) and, dragged away, leaves a fresh copy of
// another child (the prototype) at the cursor. Both are named by object id;
// an id resolves only to one of the factory's own children, so that a file
// naming the factory itself, an ancestor or a foreign object can neither
// make drawing and hit tests recurse nor have a drag copy that object.

#include <cstdint>

#include <drawkit.h>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwFactory final : public CKvwEntity {
public:
    CKvwFactory(IMObject* doc, IMObject* owner);
    ~CKvwFactory() override;

    void* Msg(MSGDISPATCH) override;

    uint32_t DisplayId() const { return m_displayId; }
    uint32_t ProtoId() const { return m_protoId; }
    // The child that id names, or null for any other object.
    IMObject* Child(uint32_t id);

private:
    void* ToDisplay(uint32_t msg, void* parm);
    void* OnSetProps(MSGP);
    void* OnDblClick(MSGP);
    void* OnHitTest(MSGP);
    void* OnFactoryMake(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnIdChanged(MSGP);
    void* OnTooltip(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    IStr* m_tooltip = nullptr;
    uint32_t m_displayId = 0;
    uint32_t m_protoId = 0;
    uint8_t m_factory = 1;
    // While a copy of the prototype is made beside it.
    bool m_making = false;
};

IMObject* MakeKvwFactory(IMObject* doc, IMObject* owner);
