#include "fills/CKvwFStyle2.h"

void* CKvwFStyle2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnFill(MPPTR);
    case MSG_FStylePaint: return OnPaintBrush(MPPTR);
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    // The brush editor comes with the fill-style dialogs; until then there
    // is none to open.
    case MSG_GCtlSampleEdit: return IM_RTN_NULL;
    }
    return CKvwFStylePattern::Msg(MSGID, MPPTR);
}
