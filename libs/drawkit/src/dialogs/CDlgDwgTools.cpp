/*
 * Shows the drawing tools dialog for the current document and passes its buttons, grid cells and
 * list choices to m_panel. Each of those edits marks the document modified before the panel
 * applies it. OnInit subscribes to document-closed notices, and the dialog ends itself when its
 * own document closes. OnEnd flushes the grid's pending cell, unsubscribes and releases the
 * object.
 */
#include "dialogs/CDlgDwgTools.h"

#include <new>
#include <string>

IDialog* MakeDlgDwgTools()
{
    // Without a current document or its layout text, no dialog is made.
    auto* doc = static_cast<IDocFile*>(MsgTo(pgp[hDocMgr], MSG_DMgrGetCurDoc));
    if (!doc)
        return nullptr;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* layout = rsc ? rsc->RscText(CDlgDwgTools::kLayout) : nullptr;
    if (!layout)
        return nullptr;
    // The nothrow allocation may give null, which the check below turns into a null result.
    ObjRef<CDlgDwgTools> owner(new (std::nothrow) CDlgDwgTools(doc));
    if (!owner || !MakeDlgCtl(owner.Get(), layout, nullptr))
        return nullptr;
    return owner.Detach();
}

CDlgDwgTools::CDlgDwgTools(IDocFile* doc) : m_doc(doc), m_panel(doc) {}

void* CDlgDwgTools::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NtfDocClosed: return OnDocClosed(MPPTR);
    case MSG_CtlDraw: return OnRedraw();
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    // Unhandled messages answer IM_RTN_NOTHING, not IM_RTN_IGNORED.
    return IM_RTN_NOTHING;
}

void* CDlgDwgTools::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    if (auto* subscribe = GPObj<ISubscribe>(hSubscribe)) {
        subscribe->SubAdd(MSG_NtfDocClosed, this);
        // The flag makes OnEnd unsubscribe only when a subscription was made.
        m_subscribed = true;
    }
    SetTitle();
    m_panel.BindButtons(m_dialog, this, nullptr);
    m_panel.BuildGrid(m_dialog, this, false);
    return IM_RTN_NOTHING;
}

// The title holds the drawing's name: the text is made as long as the name
// needs, whatever its length.
void CDlgDwgTools::SetTitle()
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* format = rsc ? rsc->RscText(kTitleText) : nullptr;
    const char16_t* name = m_doc->DocGetName();
    if (!format)
        return;
    if (!name)
        name = u"";
    // Sized as the format plus the name plus one unit for the terminator: a 10-unit format and an
    // 8-unit name give 19 units.
    std::u16string title(std::char_traits<char16_t>::length(format) + std::char_traits<char16_t>::length(name) + 1,
                         u'\0');
    SvcStFormat(title.data(), u"s", format, name);
    MsgTo(m_dialog, MSG_DlgSetTitle, title.data());
}

void* CDlgDwgTools::OnEnd()
{
    // A value typed into the grid but not yet reported is applied first.
    if (IDataGridCtl* grid = m_panel.Grid())
        grid->GridNotifyCurCell();
    if (m_subscribed)
        MsgTo(pgp[hSubscribe], MSG_SubRemove, this);
    m_subscribed = false;
    m_dialog = nullptr;
    Release();
    return IM_RTN_NOTHING;
}

void* CDlgDwgTools::OnDocClosed(MSGP)
{
    // Another document closing leaves this dialog open.
    if (MPPTR == static_cast<IMObject*>(m_doc) && m_dialog)
        m_dialog->Msg(MSG_DlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgDwgTools::OnRedraw()
{
    MsgTo(m_dialog, MSG_CtlDraw);
    return IM_RTN_NOTHING;
}

void CDlgDwgTools::Modified()
{
    MsgTo(m_doc, MSG_DocSetModified);
}

void* CDlgDwgTools::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    Modified();
    m_panel.ApplyButton(n->id);
    return IM_RTN_NOTHING;
}

void* CDlgDwgTools::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    const MDMFIELD* f = n ? m_panel.FieldOfRow(n->row) : nullptr;
    if (!f)
        return IM_RTN_NOTHING;
    // The document is marked modified even when ApplyCell then writes nothing.
    Modified();
    if (m_panel.ApplyCell(n->row, this) != CDwgToolsPanel::Edit::Written)
        return IM_RTN_NOTHING;
    // Only a written edit notifies the current grid with the field's data and shows the change.
    MsgTo(m_panel.CurGrid(), MSG_EntDataChanged, f->data);
    m_panel.ShowChange();
    return IM_RTN_NOTHING;
}

// A list closed without a choice changes nothing, but the drawing is
// marked and redrawn all the same.
void* CDlgDwgTools::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    Modified();
    if (m_panel.ApplyChoice(uint32_t(reinterpret_cast<uintptr_t>(n->value2)), n->index))
        MsgTo(m_panel.CurGrid(), MSG_EntDataChanged);
    m_panel.ShowChange();
    return IM_RTN_NOTHING;
}
