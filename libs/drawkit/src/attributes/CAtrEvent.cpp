/*
 * Gives each entity its event attribute: a click, double click or drop triggers an action stored
 * as a type plus a script text and a label. Msg routes the attribute messages to the On handlers.
 * OnPerform either runs the action through RunAction or hands it to CEventAsk when m_trusted is
 * false and the drawing has not allowed events. ReadBody clears m_trusted, while OnSetData and the
 * makers leave it set. The makers at the end use RuledType, so the stored event type always
 * follows the action.
 */
#include "attributes/CAtrEvent.h"

#include "attributes/CEventAsk.h"
#include "attributes/EventActions.h"
#include "drawkit/entity/EntityServices.h"

// The display names, separated by 0 units, pair by position with the values in kEventTypeValues;
// -1 ends that list.
const char16_t kEventTypeNames[] =
    u"Nothing\0Left_Click\0Right_Click\0Middle_Click\0Double_Click\0Drop Receive\0Drop Onto Entity\0";
const int32_t kEventTypeValues[] = {0, 1, 2, 3, 4, 5, 6, -1};
const char16_t kActionTypeNames[] =
    u"Nothing\0Open Container Window\0Open Maximized Container\0Shell Open\0Open Document\0Open URL\0"
    u"DOS Command\0DOS Command - Wait\0Edit Script\0Run Script\0Object Command\0Move to Container\0"
    u"Copy to Container\0Drop Command\0";
// The order differs from the names: "Open Maximized Container", the third name, pairs with 13, and
// the names after it pair with 2 upward.
const int32_t kActionTypeValues[] = {0, 1, 13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1};

namespace {

// The stored body of the present form starts with this mark; a smaller first
// word is the event type of the older form.
constexpr uint32_t kPresentForm = 1000;
// Mark, event, action and referenceId before the two texts.
constexpr uint32_t kFixedBody = 16;
constexpr uint32_t kListEvent = 1104;
constexpr uint32_t kRscEventHeading = 824;
constexpr uint32_t kRscEventType = 822;
constexpr uint32_t kRscActionType = 823;
// Tooltip windows open this far right of and below the mouse.
constexpr int32_t kTipRight = 12;
constexpr int32_t kTipDown = 23;

// The display name of a value in one of the enumeration tables.
const char16_t* EnumName(uint32_t value, const int32_t* table, const char16_t* names)
{
    // Without the services object every name is "", so listings still print.
    IMObject* services = pgp ? pgp[hServices] : nullptr;
    if (!services)
        return u"";
    MSGS_SvcEnumText m{static_cast<int32_t>(value), table, names};
    // The services object looks value up in table and answers the name at the same position; a
    // null answer becomes "".
    const auto* t = static_cast<const char16_t*>(services->Msg(MSG_SvcEnumText, &m));
    return t ? t : u"";
}

const char16_t* RscTextOf(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? rsc->RscText(id) : nullptr;
}

bool IsClick(uint32_t type)
{
    // Takes the click constants as one unbroken range from left click through double click; a drop
    // type falls outside it.
    return type >= EVT_LEFTCLICK && type <= EVT_DBLCLICK;
}

} // namespace

CAtrEvent::CAtrEvent(IMObject* owner) : CAttribute(owner, ATRKIND_EVENT)
{
    m_data.script = MakeStr();
    m_data.label = MakeStr();
    MadeUndoable();
}

CAtrEvent::~CAtrEvent()
{
    for (IStr* s : {m_data.script, m_data.label})
        if (s)
            s->Release();
}

void* CAtrEvent::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrSetText: return OnSetText(MPPTR);
    case MSG_AtrGetText: return const_cast<char16_t*>(TextOf(m_data.script));
    case MSG_AtrGetTextStr: return m_data.script;
    case MSG_AtrSetLabel: return OnSetLabel(MPPTR);
    case MSG_AtrGetLabel: return const_cast<char16_t*>(TextOf(m_data.label));
    case MSG_AtrGetLabelStr: return m_data.label;
    case MSG_AtrTooltipText: return OnTooltipText(MPPTR);
    case MSG_AtrSetRefId: m_data.referenceId = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_AtrGetRefId: return MRTNVAL(m_data.referenceId);
    case MSG_AtrSetData: return OnSetData(MPPTR);
    case MSG_AtrGetData: return &m_data;
    case MSG_AtrEventType: return MRTNVAL(m_data.event);
    case MSG_AtrPerform: return OnPerform(MPPTR);
    case MSG_AtrEdit: return OnEdit();
    case MSG_AtrSetTrusted: return OnSetTrusted(MPPTR);
    case MSG_AtrIsTrusted: return MRTNVAL(m_trusted ? 1 : 0);
    }
    return MSGFWDBASE(CAttribute, MSGID);
}

uint32_t CAtrEvent::RuledType(uint32_t event, uint32_t action)
{
    // For example, a double click with ACT_COPYTOCONTAINER becomes EVT_DROPRCV, while a double
    // click with ACT_OPENCONTAINER keeps its type.
    const bool toContainer = action == ACT_MOVETOCONTAINER || action == ACT_COPYTOCONTAINER;
    return toContainer && IsClick(event) ? EVT_DROPRCV : event;
}

void* CAtrEvent::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    SetText(m_data.script, text);
    return IM_RTN_NOTHING;
}

void* CAtrEvent::OnSetLabel(MSGP)
{
    MPARMPTR(const char16_t*, text);
    SetText(m_data.label, text);
    return IM_RTN_NOTHING;
}

// Only the actions that open something by its name show that name.
void* CAtrEvent::OnTooltipText(MSGP)
{
    MPARMPTR(const MSGS_AtrTooltip*, at);
    const uint32_t a = m_data.action;
    // Answers 0 so the caller knows no tooltip was shown; a null request also answers 0.
    if (!at || (a != ACT_SHELLOPEN && a != ACT_OPENDOC && a != ACT_OPENURL))
        return MRTNVAL(0);
    if (auto* canvas = dynamic_cast<IControl*>(pgp ? pgp[hCurCanvas] : nullptr))
        MakeTooltip(canvas, at->x + kTipRight, at->y + kTipDown, TextOf(m_data.script));
    return IM_RTN_TRUE;
}

// The record's strings become this event's own; a missing one leaves an
// empty string, so the event never holds a null text.
void* CAtrEvent::OnSetData(MSGP)
{
    MPARMPTR(const MSGS_AtrEventData*, d);
    // A record that is this event's own data is ignored, so its strings are never released and
    // retaken.
    if (!d || d == &m_data)
        return IM_RTN_NOTHING;
    m_data.event = d->event;
    m_data.action = d->action;
    m_data.referenceId = d->referenceId;
    for (auto [mine, given] : {std::pair{&m_data.script, d->script}, std::pair{&m_data.label, d->label}}) {
        if (*mine == given)
            continue;
        if (*mine)
            (*mine)->Release();
        *mine = given ? given : MakeStr();
    }
    // Setting the data here marks the event as made in this session, so OnPerform runs it without
    // asking.
    m_trusted = true;
    return IM_RTN_NOTHING;
}

void* CAtrEvent::OnPerform(MSGP)
{
    // Only actions that reach outside the drawing need the check; every other action runs at once
    // whatever m_trusted says.
    if (!m_trusted && ActionReachesOutside(m_data.action)) {
        IMObject* doc = static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr));
        // With no document the user is always asked.
        if (!doc || !MsgBool(doc->Msg(MSG_DocEventsAllowed, nullptr))) {
            AskToRun(doc);
            // Answers true as if handled: the action runs later only if the user allows it in the
            // ask.
            return IM_RTN_TRUE;
        }
    }
    return RunAction(MPPTR);
}

void* CAtrEvent::RunAction(void* parm)
{
    return RunEventAction(this, Owner(), m_data, parm);
}

void CAtrEvent::AskToRun(IMObject* doc)
{
    ObjRef<IStr> target(DescribeActionTarget(m_data.action, m_data.script));
    // A missing description gives an empty target text, so the question still shows.
    CEventAsk::Ask(this, doc, target ? target->StrText() : u"");
}

void* CAtrEvent::OnEdit()
{
    // The attribute edit dialog belongs to the editing dialogs; where it is
    // not available nothing opens.
    CmdMgrMake(kMakerDlgAtrEdit, Owner(), nullptr);
    return IM_RTN_NOTHING;
}

void* CAtrEvent::OnSetTrusted(MSGP)
{
    m_trusted = MsgU32(MPPTR) != 0;
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Record, listing, metadata, duplication.

uint32_t CAtrEvent::BodySize() const
{
    // Must match WriteBody: four 32-bit words (16 bytes), then the script and the label in their
    // saved sizes.
    return kFixedBody + SizeText(m_data.script) + SizeText(m_data.label);
}

void CAtrEvent::WriteBody(uint8_t** cursor) const
{
    AtrPutU32(cursor, kPresentForm);
    AtrPutU32(cursor, m_data.event);
    AtrPutU32(cursor, m_data.action);
    AtrPutU32(cursor, m_data.referenceId);
    SaveText(cursor, m_data.script);
    SaveText(cursor, m_data.label);
}

// Both body forms: the present one marked by its first word, the older one
// {event, action, script} without referenceId and label. Whatever was read
// came from outside.
bool CAtrEvent::ReadBody(AtrReader& in)
{
    // Cleared first, so even a record that fails to read leaves the event asking before it runs.
    m_trusted = false;
    uint32_t first = 0;
    if (!in.U32(&first))
        return false;
    bool ok = true;
    // For example, a first word of 2 is below 1000, so it is the event type itself, and only the
    // action and the script follow.
    if (first >= kPresentForm) {
        ok = in.U32(&m_data.event) && in.U32(&m_data.action) && in.U32(&m_data.referenceId) && in.Text(m_data.script)
            && in.Text(m_data.label);
    } else {
        m_data.event = first;
        m_data.referenceId = 0;
        SetText(m_data.label, nullptr);
        ok = in.U32(&m_data.action) && in.Text(m_data.script);
    }
    // Applied to both forms and also after a failed read, so a stored click type with a container
    // move or copy always loads as a drop event.
    m_data.event = RuledType(m_data.event, m_data.action);
    return ok;
}

void CAtrEvent::ListText(IStr* out)
{
    // "sss": three texts, the event name, the action name and the script, into the listing format
    // 1104.
    AppendListing(out, kListEvent, u"sss", EnumName(m_data.event, kEventTypeValues, kEventTypeNames),
                  EnumName(m_data.action, kActionTypeValues, kActionTypeNames), TextOf(m_data.script));
}

const char16_t* CAtrEvent::HeadingValue() const
{
    return EnumName(m_data.event, kEventTypeValues, kEventTypeNames);
}

const char16_t* CAtrEvent::HeadingDisplay() const
{
    return RscTextOf(kRscEventHeading);
}

void CAtrEvent::EnumFields(MDPARM* parm, IMObject* mdm)
{
    ReportField(parm, mdm, u"event", &m_data.event, MDT_ENUM, 0, kEventTypeNames, kEventTypeValues,
                RscTextOf(kRscEventType));
    ReportField(parm, mdm, u"actiontype", &m_data.action, MDT_ENUM, 0, kActionTypeNames, kActionTypeValues,
                RscTextOf(kRscActionType));
    ReportField(parm, mdm, u"referenceId", &m_data.referenceId, MDT_UINT32, 0);
    ReportField(parm, mdm, u"script", &m_data.script, MDT_STR, 0);
    ReportField(parm, mdm, u"label", &m_data.label, MDT_STR, 0);
}

CAttribute* CAtrEvent::MakeEmpty(IMObject* owner) const
{
    return new CAtrEvent(owner);
}

// The copy keeps where the source came from; the reference number stays
// with the source.
void CAtrEvent::CopyFrom(const CAttribute& source)
{
    const auto& from = static_cast<const CAtrEvent&>(source);
    m_data.event = from.m_data.event;
    m_data.action = from.m_data.action;
    // Zeroing it here keeps two attributes from sharing one reference number after a duplicate.
    m_data.referenceId = 0;
    TakeCopy(&m_data.script, from.m_data.script);
    TakeCopy(&m_data.label, from.m_data.label);
    // A copy of an event read from a record still asks before running.
    m_trusted = from.m_trusted;
}

// ---------------------------------------------------------------------------
// Makers.

IAttribute* MakeAtrEvent(IEntity* owner)
{
    return owner ? new CAtrEvent(owner) : nullptr;
}

IAttribute* MakeAtrEvent(IEntity* owner, EVENTTYPE type)
{
    if (!owner)
        return nullptr;
    // A drop event is made only for an entity that says it can take drops.
    if (type == EVT_DROPRCV && !MsgBool(owner->Msg(MSG_EntCanRcvDrop, nullptr)))
        return nullptr;
    // An entity may carry several click events, but one of each other type.
    if (!IsClick(type)) {
        // An event of that non-click type that exists already is answered instead of a new one;
        // callers such as the full maker below then overwrite its action and texts.
        if (IAttribute* found = owner->DbFindEvent(type, nullptr))
            return found;
    }
    auto* event = new CAtrEvent(owner);
    static_cast<MSGS_AtrEventData*>(event->AtrGetData())->event = type;
    return event;
}

IAttribute* MakeAtrEvent(IEntity* owner, EVENTTYPE type, ACTIONTYPE action, const char16_t* script, const char16_t* label)
{
    // The type is ruled before the look-up, so a container move asked for a click finds or makes
    // the drop event.
    IAttribute* event = MakeAtrEvent(owner, static_cast<EVENTTYPE>(CAtrEvent::RuledType(type, action)));
    if (!event)
        return nullptr;
    if (auto* data = static_cast<MSGS_AtrEventData*>(event->AtrGetData()))
        data->action = action;
    if (script)
        event->AtrSetText(script);
    if (label)
        event->Msg(MSG_AtrSetLabel, const_cast<char16_t*>(label));
    return event;
}

void AddContainerEvents(IEntity* owner)
{
    if (!owner)
        return;
    for (auto [type, action] : {std::pair{EVT_DROPRCV, ACT_MOVETOCONTAINER}, std::pair{EVT_DBLCLICK, ACT_OPENCONTAINER}}) {
        // The drop event may be an existing one whose action is replaced; the double click event
        // is always new, since click types are never looked up.
        IAttribute* event = MakeAtrEvent(owner, type);
        if (auto* data = event ? static_cast<MSGS_AtrEventData*>(event->AtrGetData()) : nullptr)
            data->action = action;
    }
}

void MakeEntContainer(IEntity* owner)
{
    // Adds the events only once: an entity that is a container already gets none.
    if (owner && !owner->EntIsContainer())
        AddContainerEvents(owner);
}
