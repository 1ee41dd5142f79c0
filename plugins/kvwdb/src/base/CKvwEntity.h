#pragma once
// The behaviour shared by every object stored in a drawing document: the
// property block, colours, the drawing set-up, pickability by layer state,
// completing a duplicate, moving into another document, the listing of the
// common properties and the object's place in the document's id index.
// Every record class derives from it, handles its own ids first and passes
// the rest here; what is not answered here goes to CDbEntity.

#include <cstdint>

#include <drawkit.h>
#include "basekit/protocol/ObjKinds.h"

// The colour answered for a colour the object does not keep.
constexpr uint32_t kKvwNoColor = 0x81FFFEFC;
// The highlight of selected objects.
constexpr uint32_t kKvwSelectColor = 0xAFFF00FF;
// The code of the tool dialog whose colours objects pass on.
constexpr int32_t kKvwPassColorsCode = 700;

class KV_EXPORT CKvwEntity : public CDbEntity {
public:
    // The common initialisation: the property block from the document's
    // current properties.
    CKvwEntity(IMObject* doc, IEntity* owner);
    // Without it, for tables and their entries, which keep no properties.
    struct NoProps {};
    CKvwEntity(IMObject* doc, IEntity* owner, NoProps);
    ~CKvwEntity() override;

    void* Msg(MSGDISPATCH) override;

    // 1 when the document prints, else 0 (the header asks it too).
    static uint32_t DocIsPrinting(IMObject* doc);

    // The object's fill record, or null for a class without one.
    MSGS_FStyleFillRec* FillRec() { return static_cast<MSGS_FStyleFillRec*>(Msg(MSG_FStyleGetFillRec, nullptr)); }
    uint32_t* Props() { return m_props; }
    // Where the drawing set-up takes the fill record from: asked of the
    // object, or known to be none.
    enum class FillSource { Ask, NoRecord };
    // The drawing set-up; OnSetupGeo runs it with the record asked. A final
    // class that keeps no fill record runs it from its draw handler with
    // NoRecord, sparing every drawn object the question to itself.
    void SetupGeo(IMObject* gp, FillSource source);
    IMObject* Document() const { return Doc(); }
    // Lets a copy made for another parent take that parent's document.
    void SetDocument(IMObject* doc) { m_doc = doc; }

    void* OnSetProps(MSGP);
    void* OnGetColor(MSGP);
    void* OnSetColor(MSGP);
    void* OnPassColors(MSGP);
    void* OnSetupGeo(MSGP);
    void* OnListProps(MSGP);
    void* OnUneraseAll();
    void* OnRedraw(MSGP);
    void* OnIsPickable();
    void* OnIndexSlot(uint32_t msg, void* ptr);
    void* OnFinishCopy(MSGP);
    void* OnRemapToDoc(MSGP);
    void* OnAskLayer();
    void* OnGetSheet();
    void* OnIsFilled();
    void* OnPropsSize(MSGP);
    void* OnWriteProps(MSGP);

    // Objects whose whole content is their sub-list (the group, a calendar's
    // day data) pick, click, draw, measure and list through their members.
    // A hit on a member picks this object; the member's id goes to *hitChild
    // (0 when none was hit).
    void* OnMembersHitTest(MSGP, uint32_t* hitChild);
    // This object's own event first; a factory runs no member's; then the
    // member hit last, while it is still one of the members.
    void* OnMembersClick(uint32_t msg, uint32_t event, MSGP, uint32_t hitChild);
    // The members, in the erase or highlight colour while this object is
    // erased or selected; a pick of any of them reports this object.
    void DrawMembers(IMObject* gp);
    // The members' extents, taken as this object's own.
    GEXT3REC MeasureMembers();
    // The common properties, then each member's listing.
    void* OnListMembers(MSGP);

private:
    void* ToDoc(uint32_t msg, void* parm = nullptr) const;
    IMObject* IndexGet(IMObject* doc, uint32_t id) const;
    void* IndexSend(uint32_t id, uint32_t msg, void* parm = nullptr) const;
    uint32_t Id() { return MsgU32(Msg(MSG_DbId, nullptr)); }
    // The object's own node flags, read where drawing asks them of itself
    // for every object: no class answers them other than the tree node.
    bool OwnFlag(uint16_t bit) const { return (m_flags & bit) != 0; }
    uint32_t Resolved(uint32_t color, bool halve) const;
    IMObject* LineStyleToDraw() const;
    void SetupErased(IMObject* gp);
    void SetupSelected(IMObject* gp);
    void SetupColours(IMObject* gp, FillSource source);
    void AppendItemName(IStr* out, uint32_t id) const;
    void DuplicateChildren(IEntity* copy, bool replace);
};
