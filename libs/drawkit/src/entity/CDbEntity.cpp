/*
 * Implements the base drawing entity, a tree node in a document that answers messages through one
 * switch in Msg and forwards any other id to CDbObject. The m_props array holds its flags, colour
 * and layer, and m_doc is the document that its redraw, modified, index and layer requests go to.
 * Clicks, drops and view actions go to helper objects built around *this for a single call. Script
 * keywords are looked up by the services object and switched on by position. Data changes spread
 * through the notify-list attribute and link references, with m_passingNotice stopping one round
 * from re-entering itself. Resizing shares a record taken from the current command, which
 * CheckResizeXT fills, PrepResizeXT updates on each move and ResizeNodes2XT applies.
 */
#include "drawkit/entity/CDbEntity.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/SlotOrNull.h"
#include "drawkit/attributes/IAtrEvent.h"
#include "drawkit/controls/ICanvas.h"
#include "drawkit/docsvc/XmlExchange.h"
#include "drawkit/entity/EntityServices.h"
#include "entity/CEntClicks.h"
#include "entity/CEntDrops.h"
#include "entity/CEntViewActions.h"

// Keywords are separated by a 0 unit and each ends in ";" except the lone line feed. Their order
// must match ObjectCommand, because the lookup answers a position and OC_NONE (0) stands for no
// match.
const char16_t CDbEntity::ObjectCommandKeywords[] =
    u"EDIT;\0ERASE;\0FACTORY;\0MAKERSC;\0IMPORT;\0EXPORT;\0RUN;\0\n\0RESIZE;\0TXEDIT;\0"
    u"FACTORY1;\0ZEXT;\0ZOBJ;\0ZOBJWIN;\0TOOLTIP;\0LCLICK;\0MCLICK;\0RCLICK;\0DBLCLICK;\0"
    u"DROPRCV;\0DROPON;\0TAG;\0OPENALL;\0NAMETOOLBAR;\0";

namespace {

// The positions of the object-command keywords in ObjectCommandKeywords.
enum ObjectCommand : uint32_t {
    // Zero is the no-match answer, so EDIT, the first keyword, is 1 and each later keyword follows
    // in string order.
    OC_NONE = 0,
    OC_EDIT,
    OC_ERASE,
    OC_FACTORY,
    OC_MAKERSC,
    OC_IMPORT,
    OC_EXPORT,
    OC_RUN,
    // The line-feed entry between RUN and RESIZE keeps the later positions aligned; the default
    // case handles it.
    OC_LINEFEED,
    OC_RESIZE,
    OC_TXEDIT,
    OC_FACTORY1,
    OC_ZEXT,
    OC_ZOBJ,
    OC_ZOBJWIN,
    OC_TOOLTIP,
    OC_LCLICK,
    OC_MCLICK,
    OC_RCLICK,
    OC_DBLCLICK,
    OC_DROPRCV,
    OC_DROPON,
    OC_TAG,
    OC_OPENALL,
    OC_NAMETOOLBAR,
};

// The link-point search starts above any real distance.
constexpr double kFarAway = 1e199;
// The link query code a nearest link point is found again with.
constexpr uint32_t kLinkByIndex = EGI_LINK_PT;
// The container marker: black at half opacity, two steps.
constexpr uint32_t kMarkerColor = 0x80000000u;
constexpr int kMarkerSteps = 2;

// One axis of a dragged box handle: the low or the high side follows the
// mouse by d, so the size changes by d (less on the low side, more on the
// high one) and the centre moves by half of it. Neither side: no change.
void MoveBoxSide(double& size, double& centre, double d, bool lowSide, bool highSide)
{
    // A handle on neither side leaves this axis alone; when both flags are set the low side wins,
    // because it is tested first.
    if (!lowSide && !highSide)
        return;
    // Example: dragging the low side right by d = 2 shrinks size by 2 and moves the centre by +1;
    // dragging the high side right by 2 grows size by 2 and also moves the centre by +1.
    size += lowSide ? -d : d;
    centre += d * 0.5;
}

} // namespace

CDbEntity::CDbEntity(IMObject* doc, IEntity* parent) : IEntity(parent, 0), m_doc(doc)
{
    // Flags start clear, so a new entity is not a factory.
    m_props[ENTPROP_FLAGS] = 0;
    CDbObject::Msg(MSG_DbSetUndoable, IM_RTN_TRUE);
    // A drawing object answers an undo step's notices by putting itself back
    // in its document's id index, where a standing object already is.
    StandQuietly();
    Msg(MSG_DbSetVisible, IM_RTN_TRUE);
}

// Memberwise, the tree part included: the copy is a snapshot that the
// duplicating code links into the tree itself. What belongs to one moment of
// the original (an open popup's click, a notice being passed on) is not
// copied.
CDbEntity::CDbEntity(const CDbEntity& o) : IEntity(o), m_doc(o.m_doc)
{
    std::copy(std::begin(o.m_props), std::end(o.m_props), m_props);
}

CDbEntity& CDbEntity::operator=(const CDbEntity& o)
{
    // Self-assignment returns early, before the tree-link assertion, which a node already in a
    // tree would otherwise trip.
    if (this == &o)
        return *this;
    // Taking over another node's links leaves this node's neighbours and
    // children pointing at a node that no longer points back.
    assert(!m_prior && !m_next && !m_slEnd && "assigning over an entity that is in a tree");
    IEntity::operator=(o);
    std::copy(std::begin(o.m_props), std::end(o.m_props), m_props);
    m_doc = o.m_doc;
    // A pending popup click belongs to this object's own moment, so it is dropped rather than
    // taken from the source.
    m_popupClick.reset();
    return *this;
}

CDbEntity::~CDbEntity()
{
    // Checked before the slots are cleared, while the neighbours still point at this node.
    AssertTwoWayLinks();
    // The hit and active-object slots name entities without a reference: one
    // that goes must not stay named there.
    IMObject* self = this;
    if (pgp[hHitEnt] == self)
        pgp[hHitEnt] = nullptr;
    // The active object's document slot is cleared together with it.
    if (pgp[hActiveObj] == self) {
        pgp[hActiveObj] = nullptr;
        pgp[hActiveObjDoc] = nullptr;
    }
}

void CDbEntity::AssertTwoWayLinks()
{
    // For a node with a sublist, the tree goes on after the sublist's last node, so that node's
    // next is the one whose prior must lead back.
    CDbObject* last = m_slEnd ? m_slEnd : this;
    [[maybe_unused]] auto* next = static_cast<CDbObject*>(last->Msg(MSG_DbNext, nullptr));
    assert((!m_prior || m_prior->Msg(MSG_DbNext, nullptr) == static_cast<void*>(static_cast<CDbObject*>(this))) &&
           "entity: its prior does not lead back to it");
    assert((!next || next->TreePrior() == last) && "entity: its next does not lead back to it");
}

void* CDbEntity::Msg(MSGDISPATCH)
{
    // Each id listed is answered here; any other goes to CDbObject through MSGFWDBASE.
    switch (MSGID) {
    case MSG_DbDropSend: return OnDropSend(MPPTR);
    case MSG_DbDropRcv: return OnDropRcv(MPPTR);
    case MSG_EntGetProps: return m_props;
    case MSG_EntGetDoc: return m_doc;
    case MSG_EntChgDraws: return OnEntChgDrawsObj(MPPTR);
    case MSG_EntGetBackFill:
    case MSG_EntSetBackFill: return OnPassToDoc(MSGID, MPPTR);
    case MSG_EntRedrawLinked: return OnRedrawLinkedObjs(MPPTR);
    case MSG_EntAddLinked: return OnAddLinkedObjs(MPPTR);
    case MSG_EntNotifyChgLinked: return OnNotifyChgLinkedObjs();
    case MSG_EntDblClick: return OnDblClick(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntHitTest: return OnEntHitTest(MPPTR);
    case MSG_EntHitTestSL: return OnEntHitTestSL(MPPTR);
    case MSG_EntDataChanged: return OnEntDataChanged(MPPTR);
    case MSG_EntNewDrop: return OnNewEntityDrop();
    case MSG_EntCopySL: return OnEntCopySL(MPPTR);
    case MSG_EntLeftClick: return OnLeftClick(MPPTR);
    case MSG_EntFromMergeLayer: return OnFromMergeLayer();
    case MSG_EntToMergeLayer: return OnToMergeLayer();
    case MSG_EntSetFactory: return OnSetFactory(MPPTR);
    // Answers 1 or 0 from the factory bit that OnSetFactory sets and clears.
    case MSG_EntIsFactory: return MRTNVAL((m_props[ENTPROP_FLAGS] & ENTFLAG_FACTORY) ? 1 : 0);
    case MSG_EntKindCode: return MRTNVAL(ENTKIND_BASE);
    case MSG_EntIsEntity: return IM_RTN_TRUE;
    case MSG_EntGetTagValue: return OnGetTagValue(MPPTR);
    case MSG_EntIsContainer: return OnEntIsContainer();
    case MSG_EntLineColor:
    // Line colour and pen colour are the same stored property.
    case MSG_EntPenColor: return MRTNVAL(m_props[ENTPROP_COLOR]);
    // Fill colour and fill style both come from the fill record; FillWord's argument picks which.
    case MSG_EntFillColor: return FillWord(1);
    case MSG_EntFillStyleId: return FillWord(0);
    case MSG_EntLayerId: return MRTNVAL(m_props[ENTPROP_LAYER]);
    case MSG_EntGetInfo: return OnEntGetInfo(MPPTR);
    case MSG_AtrNotifyDataChanged: return OnAtrNotifyDataChanged(MPPTR);
    case MSG_CtlTooltip: return OnTooltip(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_ScriptRunText: return OnDfltScriptText(MPPTR);
    }
    return MSGFWDBASE(CDbObject, MSGID);
}

// ---------------------------------------------------------------------------
// Small answers.

void* CDbEntity::OnPassToDoc(uint32_t id, MSGP)
{
    // The document keeps the background fill; callers that want the value
    // ask the document.
    MsgTo(m_doc, id, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnSetFactory(MSGP)
{
    MPARMBOOL(on);
    if (on)
        m_props[ENTPROP_FLAGS] |= ENTFLAG_FACTORY;
    else
        m_props[ENTPROP_FLAGS] &= ~ENTFLAG_FACTORY;
    return IM_RTN_NOTHING;
}

void* CDbEntity::FillWord(uint32_t word)
{
    const auto* fill = static_cast<const MSGS_FStyleFillRec*>(Msg(MSG_FStyleGetFillRec, nullptr));
    // When no fill record comes back, both the colour and the style answer 0.
    if (!fill)
        return MRTNVAL(0);
    // Word 0 is the style id; any other value, such as the 1 sent for MSG_EntFillColor, is the
    // colour.
    return MRTNVAL(word == 0 ? fill->styleId : fill->color);
}

IMObject* CDbEntity::Child(uint32_t atrKind, IMObject* after)
{
    // With after null the search starts at the first child of the kind. Passing the previous
    // result continues past it, as the link-reference loop in OnEntDataChanged does.
    MSGS_DbFindAtr m{atrKind, static_cast<IDbObject*>(after)};
    return static_cast<IMObject*>(Msg(MSG_DbFindAtr, &m));
}

IMObject* CDbEntity::FirstEvent(uint32_t type)
{
    MSGS_DbFindEvent m{type, nullptr};
    return static_cast<IMObject*>(Msg(MSG_DbFindEvent, &m));
}

void* CDbEntity::PerformFirstEvent(uint32_t type, void* parm)
{
    IMObject* event = FirstEvent(type);
    // With no event of the type, nothing is performed and the answer is null.
    return event ? event->Msg(MSG_AtrPerform, parm) : nullptr;
}

uint32_t CDbEntity::EventAction(IMObject* event)
{
    const auto* data = static_cast<const MSGS_AtrEventData*>(MsgTo(event, MSG_AtrGetData));
    // An event without data counts as action 0.
    return data ? data->action : 0;
}

// ---------------------------------------------------------------------------
// Clicks, drops and view actions: their helpers hold them.

void* CDbEntity::OnLeftClick(MSGP)
{
    // Each click handler builds a temporary CEntClicks around this entity that lives only for this
    // call.
    return CEntClicks(*this).OnLeftClick(static_cast<MOUSEPKT*>(MPPTR));
}

void* CDbEntity::OnDfltRightClick(MSGP)
{
    return CEntClicks(*this).OnDfltRightClick(static_cast<MOUSEPKT*>(MPPTR));
}

void* CDbEntity::OnDblClick(MSGP)
{
    return CEntClicks(*this).OnDblClick(static_cast<MOUSEPKT*>(MPPTR));
}

void* CDbEntity::OnDblClickNoSLRqd(MSGP)
{
    return CEntClicks(*this).OnDblClickNoSLRqd(MPPTR);
}

void* CDbEntity::OnSelectorNotify(MSGP)
{
    return CEntClicks(*this).OnSelectorNotify(static_cast<const MSGS_CtlSelectorNotify*>(MPPTR));
}

void* CDbEntity::OnDropSend(MSGP)
{
    // Drop handlers likewise build a temporary CEntDrops for each call.
    return CEntDrops(*this).OnDropSend(static_cast<IMObject*>(MPPTR));
}

void* CDbEntity::OnDropRcv(MSGP)
{
    return CEntDrops(*this).OnDropRcv(MPPTR);
}

void* CDbEntity::OnDropRcvOk(MSGP)
{
    return CEntDrops(*this).OnDropRcvOk(static_cast<IMObject*>(MPPTR));
}

void* CDbEntity::OnDropRcvParent(MSGP)
{
    return CEntDrops(*this).OnDropRcvParent(MPPTR);
}

void* CDbEntity::OnDropRcvSWO(MSGP)
{
    return CEntDrops(*this).OnDropRcvSWO(static_cast<IMObject*>(MPPTR));
}

void* CDbEntity::OnNewEntityDrop()
{
    return CEntDrops(*this).OnNewEntityDrop();
}

// ---------------------------------------------------------------------------
// Object-command keywords.

void* CDbEntity::OnDfltScriptText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // With no text the answer is 0, the same as for an unknown keyword.
    if (!text)
        return MRTNVAL(0);
    // A leading carriage return sends empty text to the current command and runs no keyword.
    if (text[0] == u'\r') {
        MsgTo(SlotOrNull(hCurCmd), MSG_CmdText, const_cast<char16_t*>(u""));
        return MRTNVAL(0);
    }
    MSGS_SvcFindStr find{ObjectCommandKeywords, text};
    // The services object answers the keyword's position in the list. OC_NONE answers 0 to the
    // caller; every other case answers true.
    const uint32_t kw = MsgU32(MsgTo(SlotOrNull(hServices), MSG_SvcFindStr, &find));
    switch (kw) {
    case OC_NONE: return MRTNVAL(0);
    case OC_EDIT: {
        MSGS_DocEditEnt m{0, this};
        MsgTo(m_doc, MSG_DocEditEnt, &m);
        break;
    }
    case OC_ERASE: EraseThisEntity(); break;
    // Toggles the factory bit: it reads the bit through MSG_EntIsFactory and sends its opposite.
    case OC_FACTORY: Msg(MSG_EntSetFactory, MsgParmBool(!MsgBool(Msg(MSG_EntIsFactory, nullptr)))); break;
    case OC_MAKERSC: {
        // The resource text is built into a fresh string and copied through the window manager
        // only when the string could be made.
        ObjRef<IStr> rsc(MakeStr());
        if (rsc) {
            Msg(MSG_EntMakeRsc, rsc.Get());
            MsgTo(SlotOrNull(hWinMgr), MSG_WinMgrCopyText, rsc.Get());
        }
        break;
    }
    case OC_IMPORT:
        // The document is redrawn after an import; an export is not followed by a redraw.
        ImportXML(this, nullptr);
        MsgTo(m_doc, MSG_DocRedraw);
        break;
    case OC_EXPORT: ExportXML(this, nullptr); break;
    case OC_RESIZE:
        // The RESIZE command's maker; without it the keyword does nothing.
        CmdMgrMake(kMakerCmdResize, static_cast<IEntity*>(this));
        break;
    case OC_TXEDIT: {
        MSGS_EntTxEdit m{this, 0, 0};
        Msg(MSG_EntTxEdit, &m);
        break;
    }
    case OC_FACTORY1: CEntViewActions(*this).FactoryCopy(); break;
    case OC_ZEXT: CEntViewActions(*this).Zoom(false); break;
    case OC_ZOBJ: CEntViewActions(*this).Zoom(true); break;
    case OC_ZOBJWIN: CEntViewActions(*this).ContainerWindow(); break;
    case OC_TOOLTIP: KwAttributeEditor(MakeAtrTooltip(this, nullptr)); break;
    case OC_LCLICK: KwNewEvent(EVT_LEFTCLICK); break;
    case OC_MCLICK: KwNewEvent(EVT_MIDDLECLICK); break;
    case OC_RCLICK: KwNewEvent(EVT_RIGHTCLICK); break;
    case OC_DBLCLICK: KwNewEvent(EVT_DBLCLICK); break;
    case OC_DROPRCV:
        // Drop Receive is set up only on an entity that says it can receive drops; otherwise the
        // keyword does nothing but still answers true.
        if (MsgBool(Msg(MSG_EntCanRcvDrop, nullptr)))
            KwFoundOrNewEvent(EVT_DROPRCV);
        break;
    case OC_DROPON: KwFoundOrNewEvent(EVT_DROPON); break;
    case OC_TAG: KwAttributeEditor(MakeAtrTag(this)); break;
    case OC_OPENALL: DoOpenAll(); break;
    case OC_NAMETOOLBAR: KwAttributeEditor(MakeAtrToolbar(this)); break;
    default: break;   // "RUN;" and a line feed do nothing
    }
    // Every recognised keyword answers true, including those that do nothing.
    return IM_RTN_TRUE;
}

void CDbEntity::KwAttributeEditor(IAttribute* atr)
{
    // The tooltip, tag and toolbar attributes answer MSG_AtrGetData by
    // opening the entity editor on themselves.
    MsgTo(atr, MSG_AtrGetData);
}

void CDbEntity::KwNewEvent(uint32_t type)
{
    // Always a new one: an entity may carry several events of one click type.
    MsgTo(MakeAtrEvent(this, static_cast<EVENTTYPE>(type)), MSG_AtrEdit);
}

void CDbEntity::KwFoundOrNewEvent(uint32_t type)
{
    // The event maker finds the entity's one of the type or makes it.
    MsgTo(MakeAtrEvent(this, static_cast<EVENTTYPE>(type)), MSG_AtrEdit);
}

// ---------------------------------------------------------------------------
// Redraw targets, data changes and linked objects.

void* CDbEntity::OnEntChgDrawsObj(MSGP)
{
    IMObject* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
    // The change goes up one parent at a time and stops at the document, at a parent that is this
    // entity itself, or at a sheet.
    if (parent && parent != m_doc && parent != static_cast<IMObject*>(this) &&
        !MsgBool(parent->Msg(MSG_DbAskIsSheet, nullptr)))
        parent->Msg(MSG_EntChgDraws, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnEntChgDrawsAll(MSGP)
{
    MPARMPTR(IEntity**, r);
    // Writes null into the caller's answer and passes nothing up.
    if (r)
        *r = nullptr;
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnEntChgDrawsThis(MSGP)
{
    MPARMPTR(IEntity**, r);
    // Names this entity as the one to redraw, then hands the same answer pointer to the parent,
    // whose handler may write over it. Unlike OnEntChgDrawsObj, there is no sheet check here.
    if (r)
        *r = this;
    IMObject* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
    if (parent && parent != m_doc && parent != static_cast<IMObject*>(this))
        parent->Msg(MSG_EntChgDraws, MPPTR);
    return IM_RTN_NOTHING;
}

void CDbEntity::NotifyListSend(uint32_t msg, void* parm)
{
    IMObject* list = Child(ATRTYPE_NOTIFYLIST);
    // Without a notify-list attribute there are no dependants and nothing is sent.
    if (!list)
        return;
    MSGS_AtrNotifySend m{msg, parm};
    // The list receives the message id and its parameter packed together, sent under
    // MSG_AtrEventType.
    list->Msg(MSG_AtrEventType, &m);
}

void* CDbEntity::OnEntDataChanged(MSGP)
{
    // Nothing is passed on while the document loads, or while this entity is already inside the
    // round below.
    if (MsgBool(MsgTo(m_doc, MSG_DocIsLoading)) || m_passingNotice)
        return IM_RTN_NOTHING;
    // One round: what comes back to this entity while it tells its
    // dependants is the same change, already being passed on.
    struct Passing {
        bool& flag;
        // The guard clears the flag on every way out of the function.
        explicit Passing(bool& f) : flag(f) { flag = true; }
        ~Passing() { flag = false; }
    } passing(m_passingNotice);
    NotifyListSend(MSG_AtrNotifyDataChanged, this);
    // Each link reference finds its point again.
    for (IMObject* link = Child(ATRTYPE_LINKREF); link; link = Child(ATRTYPE_LINKREF, link))
        link->Msg(MSG_AtrNotifyDataChanged, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnAtrNotifyDataChanged(MSGP)
{
    // Every attribute of the entity hears of the change first. The entity then raises its own data
    // change, which reaches the notify list and the link references.
    MSGS_DbSendAtrMsg m{0, MSG_AtrNotifyDataChanged, MPPTR};
    Msg(MSG_DbSendAtrMsg, &m);
    Msg(MSG_EntDataChanged, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnRedrawLinkedObjs(MSGP)
{
    // Dependants are told the data changed before they are asked to draw with the caller's
    // parameter.
    NotifyListSend(MSG_EntDataChanged, nullptr);
    NotifyListSend(MSG_EntDraw, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnNotifyChgLinkedObjs()
{
    NotifyListSend(MSG_EntDataChanged, nullptr);
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnAddLinkedObjs(MSGP)
{
    if (IMObject* list = Child(ATRTYPE_NOTIFYLIST))
        list->Msg(MSG_EntAddLinked, MPPTR);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Children.

void* CDbEntity::OnEntCopySL(MSGP)
{
    MPARMPTR(const MSGS_EntCopySL*, m);
    // With no message or no source sublist, nothing is copied.
    if (!m || !m->source)
        return IM_RTN_NOTHING;
    ObjRef<IDbEnumObj> walk(m->source->DbGetEnum());
    if (!walk)
        return IM_RTN_NOTHING;
    // The same request, naming this entity, goes to every child that is copied.
    MSGS_EntDuplicate dup{0, this};
    while (IDbObject* child = walk->DbEnumNext()) {
        // Erased children are still enumerated but are not copied.
        if (child->DbIsErased())
            continue;
        const bool isAtr = MsgBool(child->Msg(MSG_DbIsAtr, nullptr));
        // Attributes are copied only when copyAtrs is set, entities only when copyEnts is set.
        if (isAtr ? m->copyAtrs : m->copyEnts)
            child->Msg(MSG_EntDuplicate, &dup);
    }
    return IM_RTN_NOTHING;
}

static void SendToChildren(IDbObject* parent, uint32_t msg, void* parm)
{
    ObjRef<IDbEnumObj> walk(parent->DbGetEnum());
    // An object without an enumerator has no children to tell.
    if (!walk)
        return;
    while (IDbObject* child = walk->DbEnumNext())
        child->Msg(msg, parm);
}

void CDbEntity::ListSublistEnts(IStr* text)
{
    SendToChildren(this, MSG_EntListText, text);
}

void CDbEntity::EnumSublistGeo(IGeoProc* gp)
{
    SendToChildren(this, MSG_EntDraw, gp);
}

void CDbEntity::TFormSublistEnts(TMATD* m)
{
    SendToChildren(this, MSG_EntTransform, m);
}

bool CDbEntity::SOWinDraw(IGeoProc* gp)
{
    // A view of the whole drawing answers sheet 0: an entity not yet given
    // an id is not that view's single object.
    if (!gp || m_id == 0 || MsgU32(gp->Msg(MSG_ViewGetSheet, nullptr)) != m_id)
        return false;
    EnumSublistGeo(gp);
    return true;
}

void CDbEntity::DoOpenAll()
{
    // Only the first event attribute of each child is examined. An opening action is performed
    // with this entity as its parameter.
    ObjRef<IDbEnumObj> walk(DbGetEnum());
    if (!walk)
        return;
    while (IDbObject* child = walk->DbEnumNext()) {
        MSGS_DbFindAtr m{ATRTYPE_EVENT, nullptr};
        auto* event = static_cast<IMObject*>(child->Msg(MSG_DbFindAtr, &m));
        const uint32_t action = EventAction(event);
        if (action == ACT_SHELLOPEN || action == ACT_OPENDOC || action == ACT_OPENURL)
            event->Msg(MSG_AtrPerform, static_cast<IMObject*>(this));
    }
}

void* CDbEntity::OnGetTagValue(MSGP)
{
    MPARMPTR(char16_t*, name);
    // Lookup order: a tag of this entity, then the nearest entity ancestor through the same
    // message, then the window manager.
    MSGS_DbFindTag m{name, nullptr, nullptr};
    if (auto* tag = static_cast<IMObject*>(Msg(MSG_DbFindTag, &m)))
        return tag->Msg(MSG_AtrPerform, nullptr);
    IMObject* parent = static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
    // A parent that is this entity itself, or that is not an entity, ends the climb.
    if (parent && parent != static_cast<IMObject*>(this) && MsgBool(parent->Msg(MSG_EntIsEntity, nullptr)))
        return parent->Msg(MSG_EntGetTagValue, name);
    return MsgTo(SlotOrNull(hWinMgr), MSG_EntGetTagValue, name);
}

void* CDbEntity::OnTooltip(MSGP)
{
    // A tooltip attribute wins; otherwise the first event attribute supplies the text.
    IMObject* atr = Child(ATRTYPE_TOOLTIP);
    if (!atr)
        atr = Child(ATRTYPE_EVENT);
    if (!atr)
        return MRTNVAL(0);
    atr->Msg(MSG_AtrTooltipText, MPPTR);
    return IM_RTN_TRUE;
}

// ---------------------------------------------------------------------------
// Link points.

void* CDbEntity::OnEntGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    // Both the input and output pointers must be given for either query.
    if (!m || !m->in || !m->out)
        return MRTNVAL(0);
    if (m->code == EGI_LINK_PT) {
        const double at = *static_cast<const double*>(m->in);
        // Rejects NaN, whose comparison is false, and any magnitude not below INT32_MAX, so the
        // cast below stays in range.
        if (!(std::fabs(at) < INT32_MAX))
            return MRTNVAL(0);
        // The cast truncates toward zero: 2.7 asks for point 2, and -0.5 asks for point 0.
        MSGS_EntGetLinkPt q{static_cast<int32_t>(at), m->out};
        // Only a positive answer counts as found.
        return MRTNVAL(MsgI32(Msg(MSG_EntGetLinkPt, &q)) > 0 ? 1 : 0);
    }
    if (m->code != EGI_NEAR_LINK_PT)
        return MRTNVAL(0);
    const auto* near = static_cast<const GPOINT3D*>(m->in);
    double best = kFarAway;
    int32_t winner = -1;
    GPOINT3D winnerPt{};
    // Points are asked for in order until the entity answers false; the INT32_MAX check ends the
    // loop before i could overflow.
    for (int32_t i = 0;; ++i) {
        GPOINT3D pt{};
        MSGS_EntGetLinkPt q{i, &pt};
        if (!MsgBool(Msg(MSG_EntGetLinkPt, &q)))
            break;
        const double d = Dist2Pts3(&pt, near);
        if (d < best) {   // strictly: the first of equal distances stays
            best = d;
            // Example: distances 5, 3 and 3 for points 0, 1 and 2 pick point 1.
            winner = i;
            winnerPt = pt;
        }
        if (i == INT32_MAX)
            break;
    }
    // An entity with no link points answers 0 and leaves out untouched.
    if (winner < 0)
        return MRTNVAL(0);
    auto* out = static_cast<LINKID*>(m->out);
    out->refid = MsgU32(Msg(MSG_EntGetId, nullptr));
    // The winning index is stored in linkref.x with the EGI_LINK_PT code, so the first branch of
    // this method can find the point again from that index.
    out->reftype = kLinkByIndex;
    out->linkref = GPOINT3D{static_cast<double>(winner), 0.0, 0.0};
    out->refpt = winnerPt;
    return IM_RTN_TRUE;
}

// ---------------------------------------------------------------------------
// Erasing and hit tests.

void CDbEntity::EraseThisEntity()
{
    // The erase may drop the last other reference; the entity is still
    // told about below.
    AddRef();
    ObjRef<IMObject> hold(this);
    // Read first, so the redraw choice below can use it; with no session data the views are only
    // refreshed.
    const auto* session = static_cast<const SESSIONDATA*>(MsgTo(SlotOrNull(hSessionMgr), MSG_SessGetData));
    MsgTo(m_doc, MSG_DocSetModified, IM_RTN_TRUE);
    MsgTo(SlotOrNull(hDbMasterList), MSG_DbMLMarkUndo);
    // Undo is marked and the edited flag set before the erase itself.
    Msg(MSG_DbSetEdited, nullptr);
    Msg(MSG_DbErase, IM_RTN_TRUE);
    MSGS_IndexSet forget{MsgU32(Msg(MSG_EntGetId, nullptr)), nullptr};
    // Replacing the id's entry with null takes the entity out of the document's id index.
    MsgTo(m_doc, MSG_IndexReplace, &forget);
    Msg(MSG_DbSetSelected, nullptr);
    MsgTo(m_doc, session && session->editRedraw ? uint32_t{MSG_DocRedraw} : uint32_t{MSG_DocRefreshViews});
    // Subscribers hear of the erase last, after the entity has left the index and been deselected.
    MsgTo(SlotOrNull(hSubscribe), MSG_NtfEntErased, this);
}

void* CDbEntity::OnEntHitTest(MSGP)
{
    MPARMPTR(MSGS_EntHitTest*, m);
    if (!m || !m->pick)
        return MRTNVAL(0);
    // The pick processor is reset and the entity draws into it; any recorded hit makes the answer
    // this entity.
    m->pick->Msg(MSG_GPResetPick, nullptr);
    Msg(MSG_EntDraw, m->pick);
    return MsgI32(m->pick->Msg(MSG_GPGetPickHit, nullptr)) > 0 ? static_cast<IMObject*>(this) : nullptr;
}

void* CDbEntity::OnEntHitTestSL(MSGP)
{
    ObjRef<IDbEnumObj> walk(DbGetEnum());
    if (!walk)
        return MRTNVAL(0);
    void* hit = nullptr;
    while (IDbObject* child = walk->DbEnumNext()) {
        // Every child is tested, and a later hit replaces an earlier one, so the answer is the
        // last hit child in enumeration order.
        if (void* r = child->Msg(MSG_EntHitTest, MPPTR))
            hit = r;
    }
    return hit;
}

void* CDbEntity::OnEntIsContainer()
{
    if (MsgBool(Msg(MSG_DbAskHasContents, nullptr)))
        return IM_RTN_TRUE;
    // An entity that already carries the container's Drop Receive event is
    // one too, though nothing was moved into it yet; only looked at.
    for (IMObject* e = FirstEvent(EVT_DROPRCV); e;) {
        if (EventAction(e) == ACT_MOVETOCONTAINER)
            return IM_RTN_TRUE;
        // The search resumes after the event just checked, so every Drop Receive event is examined
        // in turn.
        MSGS_DbFindEvent m{EVT_DROPRCV, static_cast<IDbObject*>(e)};
        e = static_cast<IMObject*>(Msg(MSG_DbFindEvent, &m));
    }
    return MRTNVAL(0);
}

// ---------------------------------------------------------------------------
// Layers and metadata.

void* CDbEntity::OnFromMergeLayer()
{
    // Acts only when the session asks for merge-layer conversion; otherwise the layer stays.
    if (!MsgBool(MsgTo(SlotOrNull(hSessionMgr), MSG_SessGetCvtMergeLayer)))
        return IM_RTN_NOTHING;
    // An entity on the merge layer moves to the current layer; an entity on any other layer keeps
    // its layer.
    if (m_props[ENTPROP_LAYER] == MsgU32(MsgTo(m_doc, MSG_LayerGetMergeId)))
        m_props[ENTPROP_LAYER] = MsgU32(MsgTo(m_doc, MSG_LayerGetCurId));
    return IM_RTN_NOTHING;
}

void* CDbEntity::OnToMergeLayer()
{
    // Unconditional, unlike the move back in OnFromMergeLayer.
    m_props[ENTPROP_LAYER] = MsgU32(MsgTo(m_doc, MSG_LayerGetMergeId));
    return IM_RTN_NOTHING;
}

int CDbEntity::EnumDataStart(MDPARM* parm, IMetadata* mdm, const char16_t* typeName)
{
    if (!mdm)
        return 0;
    // Each item sends one MSG_MDMDataItem carrying the caller's parm, key, data pointer, type and
    // flags; its three other fields are null.
    auto item = [&](const char16_t* key, void* data, uint32_t type, uint32_t flags) {
        MSGS_MDMDataItem m{parm, key, data, type, nullptr, nullptr, nullptr, flags};
        mdm->Msg(MSG_MDMDataItem, &m);
    };
    // The id and type items carry flags 1; the property and fill items carry 0.
    item(u"entid", &m_id, MDT_ID, 1);
    item(u"enttype", const_cast<char16_t*>(typeName), MDT_TEXT, 1);
    item(u"entprops", m_props, MDT_LINEATR, 0);
    // A fill item is sent only when a fill record exists.
    if (void* fill = Msg(MSG_FStyleGetFillRec, nullptr))
        item(u"fillprops", fill, MDT_FILLATR, 0);
    return 0;
}

int CDbEntity::EnumDataEnd(MDPARM*, IMetadata*)
{
    return 0;
}

// ---------------------------------------------------------------------------
// Resize handles and the container marker.

CDbEntity::ResizeRec* CDbEntity::RunningResize()
{
    // The resize record comes from the current command; without a running resize, each resize
    // method returns without changing anything.
    return static_cast<ResizeRec*>(MsgTo(SlotOrNull(hCurCmd), MSG_CmdResizeDrag));
}

void* CDbEntity::CheckResizeXT(MOUSEPKT* pkt, GEXT3* box)
{
    if (!pkt || !box)
        return MRTNVAL(0);
    ResizeRec* drag = RunningResize();
    auto* engine = static_cast<IGeoProc*>(MsgTo(pkt->control, MSG_CanvasGetGDraw));
    if (!drag || !engine)
        return MRTNVAL(0);
    ResizeBox b{};
    // Example: lo.x 2 and hi.x 8 give width 6 and cx 5.
    b.width = box->hi.x - box->lo.x;
    b.cx = box->lo.x + b.width * 0.5;
    b.height = box->hi.y - box->lo.y;
    b.cy = box->lo.y + b.height * 0.5;
    // The old and new boxes start equal, so the first PrepResizeXT measures moves from this box.
    drag->oldBox = b;
    drag->newBox = b;
    // The drag starts from the cursor-point slot when it is set; otherwise last keeps its earlier
    // value.
    if (const auto* pt = reinterpret_cast<const GPOINT3D*>(SlotOrNull(pCsrPt0)))
        drag->last = GPOINT2D{pt->x, pt->y};
    double rect[4] = {box->lo.x, box->lo.y, box->hi.x, box->hi.y};
    MSGS_GPHitHandle hit{rect, pkt->x, pkt->y};
    // Zero means no handle was hit, and the answer is then 0.
    drag->handle = MsgU32(engine->Msg(MSG_GPHitHandle, &hit));
    return MRTNVAL(drag->handle ? 1 : 0);
}

void* CDbEntity::PrepResizeXT(GPOINT2D* q)
{
    ResizeRec* drag = RunningResize();
    if (!q || !drag)
        return IM_RTN_NOTHING;
    ResizeRec& s = *drag;
    // The previous new box becomes the old one, so each call scales from the last step rather than
    // from the start.
    s.oldBox = s.newBox;
    // The mouse movement since the last call.
    const double dx = q->x - s.last.x;
    const double dy = q->y - s.last.y;
    s.last = *q;
    MoveBoxSide(s.newBox.width, s.newBox.cx, dx, s.handle & RH_LEFT, s.handle & RH_RIGHT);
    MoveBoxSide(s.newBox.height, s.newBox.cy, dy, s.handle & RH_BOTTOM, s.handle & RH_TOP);
    // A centre handle grows both axes by twice the move and leaves the centre where it is.
    if (s.handle & RH_CENTER) {
        s.newBox.width += 2.0 * dx;
        s.newBox.height += 2.0 * dy;
    }
    // A box without width or height has no finite scale on that axis: it
    // keeps its size there rather than spreading infinities into the nodes.
    s.scaleX = s.oldBox.width != 0.0 ? s.newBox.width / s.oldBox.width : 1.0;
    // Example: old width 10 and new width 12 give scaleX 1.2.
    s.scaleY = s.oldBox.height != 0.0 ? s.newBox.height / s.oldBox.height : 1.0;
    return IM_RTN_NOTHING;
}

void CDbEntity::ResizeNodes2XT(uint32_t n, GPOINT2D* pts)
{
    const ResizeRec* drag = RunningResize();
    if (!drag)
        return;
    const ResizeRec& s = *drag;
    // A null array changes nothing, whatever n is.
    for (uint32_t i = 0; pts && i < n; ++i) {
        // Each point keeps its offset from the centre, scaled: with old cx 10, scaleX 1.2 and new
        // cx 11, x 15 becomes 5 × 1.2 + 11 = 17.
        pts[i].x = (pts[i].x - s.oldBox.cx) * s.scaleX + s.newBox.cx;
        pts[i].y = (pts[i].y - s.oldBox.cy) * s.scaleY + s.newBox.cy;
    }
}

void CDbEntity::DrawHandlesXT(IGeoProc* gp, bool keepColours, GEXT3* box)
{
    if (!gp || !box)
        return;
    double rect[4] = {box->lo.x, box->lo.y, box->hi.x, box->hi.y};
    // The box goes to the engine as lo x, lo y, hi x, hi y, with keepColours sent as 0 or 1.
    MSGS_GPDrawHandles m{rect, static_cast<uint8_t>(keepColours ? 1 : 0)};
    gp->Msg(MSG_GPDrawHandles, &m);
}

void CDbEntity::DrawContainerMarker(IGeoProc* gp, double x, double y, double w, double h)
{
    if (!gp)
        return;
    double d = 0.0;
    // d starts at 0 and the engine writes the step length into it.
    gp->Msg(MSG_GPThreePixels, &d);
    gp->Msg(MSG_GPSetLineColor, MsgParm(kMarkerColor));
    // Draws two L shapes along the bottom and right edges, each offset by k·d. With x 0, y 0, w
    // 10, h 5 and d 1, step 1 draws from (1, −6) to (11, −6) and then up to (11, −1).
    for (int k = 1; k <= kMarkerSteps; ++k) {
        const double kd = k * d;
        // The box runs downward from y, so its bottom edge is at y − h.
        MSGS_GPLineXY2 bottom{x + kd, y - h - kd, x + w + kd, y - h - kd};
        gp->Msg(MSG_GPLine2XY, &bottom);
        MSGS_GPLineXY2 right{x + w + kd, y - h - kd, x + w + kd, y - kd};
        gp->Msg(MSG_GPLine2XY, &right);
    }
}
