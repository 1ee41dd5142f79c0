#include "requests/CCmdReqTable.h"

#include "cmd/CmdSend.h"

#include <utility>

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

bool PropsWord(IMObject* entity, uint32_t word, uintptr_t* value)
{
    const auto* props = static_cast<const uint32_t*>(entity->Msg(MSG_EntGetProps, nullptr));
    *value = props ? props[word] : 0;
    return true;
}

bool LayerOf(IMObject* entity, uintptr_t* value)
{
    return PropsWord(entity, ENTPROP_LAYER, value);
}

bool LStyleOf(IMObject* entity, uintptr_t* value)
{
    return PropsWord(entity, ENTPROP_LSTYLE, value);
}

// An object without a fill record has no fill style to give.
bool FStyleOf(IMObject* entity, uintptr_t* value)
{
    const auto* fill = static_cast<const MSGS_FStyleFillRec*>(entity->Msg(MSG_FStyleGetFillRec, nullptr));
    if (!fill)
        return false;
    *value = fill->styleId;
    return true;
}

bool SheetOf(IMObject* entity, uintptr_t* value)
{
    *value = reinterpret_cast<uintptr_t>(entity->Msg(MSG_EntGetSheet, nullptr));
    return true;
}

IDocFile* AsDocFile(IMObject* doc)
{
    return dynamic_cast<IDocFile*>(doc);
}

// The value is the answer record's second word: an id, or the sheet.
void* IdAnswered(const void* answer)
{
    return MsgParm(static_cast<const MSGS_SelResult*>(answer)->id);
}

void* SheetAnswered(const void* answer)
{
    return static_cast<const MSGS_SheetSelResult*>(answer)->sheet;
}

IDialog* OpenLayers(IDocFile* doc, IMObject* asker, uintptr_t initial)
{
    return MakeDlgLayerSelect(doc, asker, static_cast<unsigned int>(initial), nullptr);
}

IDialog* OpenLStyles(IDocFile* doc, IMObject* asker, uintptr_t initial)
{
    return MakeDlgLStyleSelect2(doc, asker, static_cast<unsigned int>(initial), nullptr);
}

IDialog* OpenFStyles(IDocFile* doc, IMObject* asker, uintptr_t initial)
{
    return MakeDlgFStyleSelect2(doc, asker, static_cast<unsigned int>(initial), nullptr);
}

IDialog* OpenSheets(IDocFile* doc, IMObject* asker, uintptr_t initial)
{
    return MakeDlgSheetSelect(doc, asker, reinterpret_cast<IEntity*>(initial), nullptr);
}

constexpr TableReqKind kLayerReq{MSG_CmdReqStyleInit, MSG_LayerFindByName, &LayerOf, &OpenLayers,
                                 MSG_LayerSelected, &IdAnswered, MSG_CmdLayer, true};
constexpr TableReqKind kLStyleReq{MSG_CmdReqStyleInit, MSG_LStyleFindByName, &LStyleOf, &OpenLStyles,
                                  MSG_LStyleSelected, &IdAnswered, MSG_CmdLStyle, true};
constexpr TableReqKind kFStyleReq{MSG_CmdReqStyleInit, MSG_FStyleFindByName, &FStyleOf, &OpenFStyles,
                                  MSG_FStyleSelected, &IdAnswered, MSG_CmdFStyle, false};
constexpr TableReqKind kSheetReq{MSG_CmdReqSheetInit, MSG_DocFindSheet, &SheetOf, &OpenSheets,
                                 MSG_DocSheetSelected, &SheetAnswered, MSG_CmdSheet, true};

IMObject* StartTableReq(const TableReqKind& kind)
{
    auto* req = new CCmdReqTable(kind);
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

} // namespace

IMObject* StartCmdReqLayer()
{
    return StartTableReq(kLayerReq);
}

IMObject* StartCmdReqLStyle()
{
    return StartTableReq(kLStyleReq);
}

IMObject* StartCmdReqFStyle()
{
    return StartTableReq(kFStyleReq);
}

IMObject* StartCmdReqSheet()
{
    return StartTableReq(kSheetReq);
}

CCmdReqTable::CCmdReqTable(const TableReqKind& kind) : m_kind(kind), m_lookupDoc(CanvasDocument())
{
}

void* CCmdReqTable::OnOther(MSGDISPATCH)
{
    if (MSGID == m_kind.initMsg) {
        m_initial = reinterpret_cast<uintptr_t>(MPPTR);
        return IM_RTN_NOTHING;
    }
    if (MSGID == m_kind.dialogMsg)
        return OnDialogResult(MPPTR);
    return CCmdReqLine::OnOther(MSGID, MPPTR);
}

// A "$(name)" reference looks up the text the script variable holds; a name
// the document does not hold aborts.
void* CCmdReqTable::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    const char16_t* name = text ? text : u"";
    if (auto* expanded = static_cast<const char16_t*>(
            SendSlot(hScriptMgr, MSG_ScriptExpandVars, const_cast<char16_t*>(name))))
        name = expanded;
    void* value = Send(m_lookupDoc, m_kind.findMsg, const_cast<char16_t*>(name));
    if (!value)
        return End(MSG_CmdAbort);
    return End(m_kind.resultMsg, value);
}

void* CCmdReqTable::OnCmdMouse(MSGP)
{
    switch (FollowCursor(static_cast<const MOUSEPKT*>(MPPTR), &m_csrPt)) {
    case CsrPress::kRight: return Msg(MSG_CmdBreak, nullptr);
    case CsrPress::kLeft: return OnPick();
    case CsrPress::kNone: break;
    }
    return IM_RTN_NOTHING;
}

// The member's value of the object under the cursor; an object that has
// none to give, or no object there, aborts.
void* CCmdReqTable::OnPick()
{
    IMObject* hit = nullptr;
    switch (PickAtCursor(&hit)) {
    case PickUnder::kNoDocument: return End(MSG_CmdBreak);
    case PickUnder::kEmpty:
    case PickUnder::kMissed: return End(MSG_CmdAbort);
    case PickUnder::kHit: break;
    }
    uintptr_t value = 0;
    if (!m_kind.pickedValue(hit, &value))
        return End(MSG_CmdAbort);
    return End(m_kind.resultMsg, reinterpret_cast<void*>(value));
}

// One dialog at a time answers this request: a second opens in place of
// the first, which answers nothing.
void* CCmdReqTable::OpenDialog()
{
    m_dialog.Drop();
    m_dialog.Open(m_kind.openDialog(AsDocFile(CanvasDocument()), this, m_initial));
    return IM_RTN_NOTHING;
}

// Closed without a choice, the dialog answers 0, which ends the request
// with its result message and 0.
void* CCmdReqTable::OnDialogResult(MSGP)
{
    m_dialog.Answered();
    return End(m_kind.resultMsg, MPPTR ? m_kind.answerValue(MPPTR) : nullptr);
}

// The fill-style request shows no pick box while its dialog is open.
void* CCmdReqTable::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    return DrawPickCursor(d, m_kind.pickBoxWithDialog || !m_dialog.IsOpen());
}

// An empty Enter opens the dialog.
void* CCmdReqTable::OnCmdBreak(VOIDP)
{
    return OpenDialog();
}
