/*
 * Opens an empty titled page on the sheet at construction and answers only the page messages a
 * sheet sends it. Messages of the two listed classes go to the base page, and the rest yield null.
 */
#include "pages/CEmptyPSPage.h"

#include "pages/PSPageOpen.h"

CEmptyPSPage::CEmptyPSPage(IDocFile* doc, IPSheetCtl* sheet, const char16_t* title)
    : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet)
{
    OpenPSPage(this, m_sheet, m_name, title, kLayout);
}

void* CEmptyPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return IM_RTN_NOTHING;
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(IPSPage, MSGID);
    return IM_RTN_NULL;
}

void* CEmptyPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    m_firstActivation = 0;
    return IM_RTN_NOTHING;
}
