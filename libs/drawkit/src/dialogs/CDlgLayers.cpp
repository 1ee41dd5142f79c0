/*
 * Owns the layers dialog and routes its dialog, grid, button, script and subscription messages to
 * one layer grid. Init binds the grid to the active drawing, subscribes the grid and the
 * document-closed notice, sets the title and builds the grid. End undoes the subscriptions, stores
 * any pending edit, detaches the grid and releases the owner. Closing the shown drawing ends the
 * dialog.
 */
#include "dialogs/CDlgLayers.h"

#include <string>


IDialog* MakeDlgLayers()
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* layout = rsc ? rsc->RscText(CDlgLayers::kLayout) : nullptr;
    if (!layout)
        return nullptr;
    // If MakeDlgCtl fails, the held reference deletes the owner. On success it is handed out, and
    // OnEnd's Release drops it.
    ObjRef<CDlgLayers> owner(new CDlgLayers());
    if (!MakeDlgCtl(owner.Get(), layout, nullptr))
        return nullptr;
    return owner.Detach();
}

CDlgLayers::CDlgLayers() : m_grid(this, CLayerGrid::Host::Dialog) {}

// An owner that ends without its dialog ending (the layout made no dialog)
// still leaves no subscription behind.
CDlgLayers::~CDlgLayers()
{
    if (m_globalSub)
        MsgTo(pgp[hSubscribe], MSG_SubRemove, this);
}

void* CDlgLayers::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SubNotify: return m_grid.OnSubNotify(MPPTR);
    case MSG_NtfDocClosed: return OnDocClosed(MPPTR);
    case MSG_LayerEnumItem: return m_grid.OnEnumItem(MPPTR);
    case MSG_CtlDraw: return MsgTo(m_dialog, MSG_CtlDraw, nullptr), IM_RTN_NULL;
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    // Null before init and after the end.
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_GridCellChanged: return m_grid.OnCellChanged(MPPTR);
    case MSG_GridCellClick: return m_grid.OnCellClick(MPPTR);
    case MSG_BtnNotify: return m_grid.OnButton(MPPTR);
    case MSG_ScriptRunText: return m_grid.OnScriptRunText(MPPTR);
    }
    return IM_RTN_NULL;
}

// The dialog shows the drawing active now, for its whole life.
void* CDlgLayers::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NULL;
    m_grid.SetDocument(static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrGetActiveDoc, nullptr)));
    m_grid.Subscribe();
    MSGS_SubAdd closed{MSG_NtfDocClosed, this};
    MsgTo(pgp[hSubscribe], MSG_SubAdd, &closed);
    // Marks the document-closed subscription, so the destructor removes it only when it was made
    // and not yet removed.
    m_globalSub = 1;
    SetTitle();
    // With no active drawing, no grid is built.
    if (m_grid.Document())
        m_grid.Build(m_dialog);
    return IM_RTN_NULL;
}

void CDlgLayers::SetTitle()
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* title = rsc ? rsc->RscText(kTitleText) : nullptr;
    if (!title)
        return;
    const auto* name = static_cast<const char16_t*>(MsgTo(m_grid.Document(), MSG_DocGetName, nullptr));
    const std::u16string file = name ? name : u"";
    // Sized for the title text, the name and a terminator.
    std::u16string text(std::char_traits<char16_t>::length(title) + file.size() + 1, u'\0');
    SvcStFormat(text.data(), u"s", title, file.c_str());
    m_dialog->Msg(MSG_DlgSetTitle, text.data());
}

// A name being typed is stored before the owner goes.
void* CDlgLayers::OnEnd()
{
    m_grid.Unsubscribe();
    MsgTo(pgp[hSubscribe], MSG_SubRemove, this);
    m_globalSub = 0;
    m_grid.StorePendingEdit();
    m_grid.Detach();
    m_dialog = nullptr;
    // Comes last because it may delete this owner; no member is touched after it.
    Release();
    return IM_RTN_NULL;
}

void* CDlgLayers::OnDocClosed(MSGP)
{
    // Only the closing of the drawing shown ends the dialog, and only while the dialog exists.
    if (MPPTR && MPPTR == m_grid.Document() && m_dialog)
        m_dialog->Msg(MSG_DlgEnd, nullptr);
    return IM_RTN_NULL;
}
