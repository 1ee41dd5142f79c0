/*
 * Solid styles fill by converting the box to device pixels and painting it solid; samples show the
 * name alone.
 */
#include "fills/CKvwFStyle1.h"

void* CKvwFStyle1::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnFill(MPPTR);
    case MSG_FStylePaint: return OnPaintSolid(MPPTR);
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(false));
    case MSG_GCtlSampleEdit: return IM_RTN_NULL;
    }
    return CKvwFStylePattern::Msg(MSGID, MPPTR);
}
