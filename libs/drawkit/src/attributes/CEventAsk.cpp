#include "attributes/CEventAsk.h"

#include "attributes/CAtrEvent.h"

namespace {

// The texts of the question.
constexpr uint32_t kRscAskTitle = 1120;
constexpr uint32_t kRscAskQuestion = 1121;
constexpr uint32_t kRscAskAllow = 1122;
constexpr uint32_t kRscAskCancel = 1123;

const char16_t* RscTextOf(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* t = rsc ? rsc->RscText(id) : nullptr;
    return t ? t : u"";
}

template <class T>
T* Held(T* o)
{
    if (o)
        o->AddRef();
    return o;
}

} // namespace

CEventAsk::CEventAsk(CAtrEvent* event, IMObject* doc)
    : m_event(Held(event)), m_owner(Held(event ? event->Owner() : nullptr)), m_doc(Held(doc))
{
}

bool CEventAsk::Ask(CAtrEvent* event, IMObject* doc, const char16_t* target)
{
    if (!event)
        return false;
    // The box shows one line of what would run; a script of several lines
    // could hide its other lines behind the first, so it is not offered.
    const std::u16string_view shown(target ? target : u"");
    if (shown.find_first_of(u"\r\n") != std::u16string_view::npos) {
        KvLogStr(u"Not run: an event script of several lines from a drawing not yet allowed to run events: ",
                 std::u16string(shown.substr(0, shown.find_first_of(u"\r\n"))).c_str());
        return false;
    }
    auto* asker = new CEventAsk(event, doc);
    // The question names exactly what would run, on a line of its own.
    ObjRef<IStr> question(MakeStr(RscTextOf(kRscAskQuestion)));
    if (question) {
        question->StrAppendLF();
        question->StrAppend(target ? target : u"");
    }
    IDialog* box = MakeDlgAsk(asker, nullptr, RscTextOf(kRscAskTitle), question ? question->StrText() : u"");
    if (!box) {
        asker->Release();
        return false;
    }
    box->DlgAskSetup(DLGASKITEM_BUTTON130, RscTextOf(kRscAskAllow));
    box->DlgAskSetup(DLGASKITEM_BUTTON120, RscTextOf(kRscAskCancel));
    return true;
}

void* CEventAsk::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// Allow lets the drawing's events run until it closes and runs this one;
// anything else runs nothing. The box reports once, so the asker goes.
void* CEventAsk::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, r);
    if (r && r->code == DLGASK_BUTTON130) {
        if (m_doc)
            m_doc->Msg(MSG_DocAllowEvents, MsgParm(1));
        if (m_event)
            m_event->RunAction(nullptr);
    }
    Release();
    return IM_RTN_NOTHING;
}
