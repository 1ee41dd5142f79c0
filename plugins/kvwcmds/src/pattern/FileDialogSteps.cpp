/*
 * Lets a command drop its file dialog: told no asker, released, cleared, then queued result and
 * cancel answers cancelled.
 */
#include "pattern/FileDialogSteps.h"

#include <basekit/protocol/DlgMsgs.h>
#include <basekit/queue/IMsgQueue.h>

void DetachFileDialog(IMObject* asker, IMObject** dialog)
{
    if (*dialog) {
        (*dialog)->Msg(MSG_DlgSetAsker, nullptr);
        (*dialog)->Release();
        *dialog = nullptr;
    }
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue)) {
        mq->MQCancel(asker, MSG_DlgFileResult);
        mq->MQCancel(asker, MSG_DlgFileCancel);
    }
}
