/*
 * Hollow samples are drawn, captioned by name alone and not editable; other messages go to the
 * pattern base.
 */
#include "fills/CKvwFStyle0.h"

void* CKvwFStyle0::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(false));
    case MSG_GCtlSampleEdit: return IM_RTN_NULL;
    }
    return CKvwFStylePattern::Msg(MSGID, MPPTR);
}
