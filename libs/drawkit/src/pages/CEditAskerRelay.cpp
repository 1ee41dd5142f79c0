/*
 * Passes an editor's redraw notices to the page and drops the editor's hold when it ends.
 */
#include "pages/CEditAskerRelay.h"

#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/DocMsgs.h"

void* CEditAskerRelay::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_DlgEditRedraw: return MsgTo(m_page, id, parm);
    case MSG_DlgEnd: return OnEditorEnded();
    }
    return IM_RTN_NULL;
}

void* CEditAskerRelay::OnEditorEnded()
{
    Release();
    return IM_RTN_NOTHING;
}
