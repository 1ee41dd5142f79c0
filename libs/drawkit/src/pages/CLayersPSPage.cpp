/*
 * Makes the "Layers" page, which hands almost all of its work to the layer grid. The constructor
 * binds the grid to the document and opens the page in the sheet. The first showing subscribes the
 * grid and builds it; each later showing only resumes it. Deactivation suspends the grid, and
 * destruction unsubscribes it and then detaches it. Msg forwards the grid's notices, cell, button
 * and script messages to it, and it returns null for every message outside the object classes.
 */
#include "pages/CLayersPSPage.h"

#include <new>

#include "pages/PSPageOpen.h"

IPSPage* MakeLayersPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CLayersPSPage(doc, sheet);
}

CLayersPSPage::CLayersPSPage(IDocFile* doc, IPSheetCtl* sheet)
    : IPSPage(sheet, 1), m_grid(this, CLayerGrid::Host::Page), m_sheet(sheet)
{
    m_grid.SetDocument(doc);
    // OpenPSPage gives the sheet the address of m_name, so the record stays a member for the
    // page's whole life.
    OpenPSPage(this, m_sheet, m_name, u"Layers", kLayout);
}

CLayersPSPage::~CLayersPSPage()
{
    m_grid.Unsubscribe();
    m_grid.Detach();
}

void* CLayersPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return OnDeactivate();
    case MSG_SubNotify: return m_grid.OnSubNotify(MPPTR);
    case MSG_LayerEnumItem: return m_grid.OnEnumItem(MPPTR);
    case MSG_GridCellChanged: return m_grid.OnCellChanged(MPPTR);
    case MSG_GridCellClick: return m_grid.OnCellClick(MPPTR);
    case MSG_BtnNotify: return m_grid.OnButton(MPPTR);
    case MSG_ScriptRunText: return m_grid.OnScriptRunText(MPPTR);
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    // Other message classes are left unanswered: they get null, and the base never sees them.
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(IPSPage, MSGID);
    return IM_RTN_NULL;
}

// Showing the page counts as a change of the drawing, first time or not.
void* CLayersPSPage::OnActivate(MSGP)
{
    // The draw parameter is handed to the page's own Msg before the grid is touched.
    Msg(MSG_CtlSetDraw, MPPTR);
    if (m_firstActivation) {
        m_firstActivation = 0;
        m_grid.Subscribe();
        m_grid.Build(this);
    } else {
        m_grid.Resume();
    }
    // This runs on every showing, not only the first.
    MsgTo(m_grid.Document(), MSG_DocSetModified, nullptr);
    return IM_RTN_NOTHING;
}

// A name being typed is stored; the notices stop until the next showing.
void* CLayersPSPage::OnDeactivate()
{
    m_grid.Suspend();
    return IM_RTN_NOTHING;
}
