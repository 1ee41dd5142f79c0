#pragma once
// The base class of every drawing object. It keeps the object's document and
// property block and answers the behaviour every drawing object shares:
// clicks with the "Select action:" popup, object-command keywords, drag and
// drop, tooltips, linked objects, link points, erasing as one undo step,
// hit tests, the start of the metadata report, resize handles and the
// container marker. A derived class answers its own ids and passes the rest
// to CDbEntity::Msg, which passes what it does not answer to CDbObject::Msg.
//
// The model (document, property block, tree, data changes, links, metadata)
// is answered here; the reactions to the user live in helpers of their own
// beside the source: clicks and the "Select action:" popup, drag and drop,
// zoom and window actions. None keeps state beyond one call: what a popup
// needs later stays with the entity that built it. The resize methods work
// on the drag state of the command that drives the drag.

#include <cstdint>
#include <memory>

#include "drawkit/entity/IEntity.h"

struct MDPARM;
class IMetadata;
class IStr;

class DRAWKIT_API CDbEntity : public IEntity {
public:
    CDbEntity(IMObject* doc, IEntity* parent);
    CDbEntity(const CDbEntity&);
    CDbEntity& operator=(const CDbEntity&);
    ~CDbEntity() override;

    void* Msg(MSGDISPATCH) override;

    // The metadata report's first part: the id, the type name, the property
    // block and the fill record when there is one. Answers 0.
    int EnumDataStart(MDPARM* parm, IMetadata* mdm, const char16_t* typeName);
    int EnumDataEnd(MDPARM* parm, IMetadata* mdm);

    // Walks over the children.
    void ListSublistEnts(IStr* text);
    void EnumSublistGeo(IGeoProc* gp);
    void TFormSublistEnts(TMATD* m);
    // Draws the children when the processor shows this entity as its sheet.
    bool SOWinDraw(IGeoProc* gp);
    // A two-step shadow along the bottom and right edges of the box whose
    // top-left corner is (x, y).
    void DrawContainerMarker(IGeoProc* gp, double x, double y, double w, double h);

    // Clicks.
    void* OnLeftClick(MSGP);
    void* OnDblClick(MSGP);
    void* OnDfltRightClick(MSGP);
    void* OnDblClickNoSLRqd(MSGP);
    void* OnSelectorNotify(MSGP);

    // Drag and drop.
    void* OnDropSend(MSGP);
    void* OnDropRcv(MSGP);
    void* OnDropRcvOk(MSGP);
    void* OnDropRcvParent(MSGP);
    void* OnDropRcvSWO(MSGP);
    void* OnNewEntityDrop();

    // Hit tests and the container test.
    void* OnEntHitTest(MSGP);
    void* OnEntHitTestSL(MSGP);
    void* OnEntIsContainer();

    // Which object redraws after a change.
    void* OnEntChgDrawsObj(MSGP);
    void* OnEntChgDrawsAll(MSGP);
    void* OnEntChgDrawsThis(MSGP);

    // Data changes and linked objects.
    void* OnEntDataChanged(MSGP);
    void* OnAtrNotifyDataChanged(MSGP);
    void* OnRedrawLinkedObjs(MSGP);
    void* OnAddLinkedObjs(MSGP);
    void* OnNotifyChgLinkedObjs();

    void* OnEntCopySL(MSGP);
    void* OnGetTagValue(MSGP);
    void* OnTooltip(MSGP);
    void* OnEntGetInfo(MSGP);
    void* OnDfltScriptText(MSGP);

    void EraseThisEntity();
    void DoOpenAll();

    // Resize handles. The state of the drag is the running command's
    // (MSG_CmdResizeDrag): without a command that runs a resize drag,
    // CheckResizeXT answers 0 and the other two do nothing.
    void* CheckResizeXT(MOUSEPKT* pkt, GEXT3* box);
    void* PrepResizeXT(GPOINT2D* q);
    void ResizeNodes2XT(uint32_t n, GPOINT2D* pts);
    void DrawHandlesXT(IGeoProc* gp, bool keepColours, GEXT3* box);

    void RBRunCmd() {}

    // A box as the resize keeps it.
    struct ResizeBox {
        double cx, cy;
        double width, height;
    };
    // The state of one resize drag, from CheckResizeXT to the end of the
    // drag; the command that drives the drag owns it.
    struct ResizeRec {
        uint32_t handle;      // RESIZEHANDLE bits
        GPOINT2D last;        // the last cursor point
        ResizeBox oldBox;
        ResizeBox newBox;
        double scaleX, scaleY;
    };

    // The object-command keywords, keyword and semicolon together, each
    // ended by a zero unit and the list by an empty entry; matched whole and
    // without regard to case.
    static const char16_t ObjectCommandKeywords[];

    // The popup selector's id and title.
    static constexpr uint32_t kSelectActionId = 45;
    static constexpr const char16_t* kSelectActionTitle = u"Select action:";

protected:
    IMObject* Doc() const { return m_doc; }
    // An event attribute's action word, or 0.
    static uint32_t EventAction(IMObject* event);

    uint32_t m_props[ENTPROP_COUNT] = {};
    IMObject* m_doc = nullptr;    // not held
    // Set while this entity passes a data-change notice on: entities whose
    // links form a cycle hand the notice round to here again, and it stops.
    bool m_passingNotice = false;

private:
    // The helpers that hold the reactions to the user.
    friend class CEntClicks;
    friend class CEntDrops;
    friend class CEntViewActions;

    // The click that built this entity's open "Select action:" popup: the
    // event chosen from it later runs with this packet. Made with the first
    // popup; a copy of the entity starts without one. Only one popup is open
    // at a time (opening one closes the others), so a choice always meets
    // the packet of the click that opened its popup.
    std::unique_ptr<MOUSEPKT> m_popupClick;

    IMObject* Child(uint32_t atrKind, IMObject* after = nullptr);
    // The first event attribute of a type among the children, and its
    // answer to MSG_AtrPerform with parm (0 without one).
    IMObject* FirstEvent(uint32_t type);
    void* PerformFirstEvent(uint32_t type, void* parm);
    // The running command's resize drag, or null.
    static ResizeRec* RunningResize();
    // Checks that this node's neighbours point back at it: a node whose
    // links are one-way (a copy still carrying the original's) would splice
    // the original's neighbours and children out of the tree when it goes.
    void AssertTwoWayLinks();
    // The keyword actions that take more than a line.
    void KwNewEvent(uint32_t type);
    void KwFoundOrNewEvent(uint32_t type);
    void KwAttributeEditor(IAttribute* atr);
    void* OnFromMergeLayer();
    void* OnSetFactory(MSGP);
    void* OnPassToDoc(uint32_t id, MSGP);
    void* OnToMergeLayer();
    void* FillWord(uint32_t word);
    // Sends msg with parm to every object on the notify list, when there is one.
    void NotifyListSend(uint32_t msg, void* parm);
};

// The resize of an object kept as a list of flat nodes: the new box from the
// handle the drag holds and the cursor point q, every node carried from the
// old box into it, and the object told its data changed. Answers 0.
inline void* ResizeNodeList2(CDbEntity* obj, GPOINT2D* q, uint32_t n, GPOINT2D* nodes)
{
    if (!obj || !q)
        return nullptr;
    obj->PrepResizeXT(q);
    obj->ResizeNodes2XT(n, nodes);
    obj->Msg(MSG_EntDataChanged, nullptr);
    return nullptr;
}
