#include "fills/CKvwFStyle2.h"

#include <drawkit.h>

void* CKvwFStyle2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnFill(MPPTR);
    case MSG_FStylePaint: return OnPaintBrush(MPPTR);
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    }
    return CKvwFStylePattern::Msg(MSGID, MPPTR);
}

// The editor reports to whoever asked (the page or the strip showing the
// style) and holds the style while it is open.
void* CKvwFStyle2::OnEdit(MSGP)
{
    return MakeDlgFSEditBrush(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}
