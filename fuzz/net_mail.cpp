// A received mail message on arbitrary bytes: its fields and every part
// decoded. Nothing reads outside the message, and each part decodes into
// a data object of the kind its type names, or into nothing.
//
// Input: the message's bytes.
#include <cstdint>

#include "FuzzCore.h"
#include "basekit/protocol/NetMsgs.h"
#include "mail/CEMail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    auto* mail = new CEMail(data, size);
    for (uint32_t id : {MSG_NetEMailFrom, MSG_NetEMailTo, MSG_NetEMailCC, MSG_NetEMailReplyTo, MSG_NetEMailSubject,
                        MSG_NetEMailBody}) {
        auto* s = static_cast<IStr*>(mail->Msg(id, nullptr));
        FuzzCheck(s != nullptr);
        FuzzCheck(s->StrLength() <= size);
        s->Release();
    }
    FuzzCheck(mail->Msg(MSG_NetEMailHeader, nullptr) != nullptr);
    const uint32_t parts = MsgU32(mail->Msg(MSG_NetEMailPartCount, nullptr));
    for (uint32_t i = 0; i <= parts; ++i) {
        auto* d = static_cast<IData*>(mail->Msg(MSG_NetEMailPart, MsgParm(i)));
        if (d) {
            FuzzCheck(i < parts);
            d->Release();
        }
    }
    mail->Release();
    return 0;
}
