#pragma once
// Hands each file a folder walk finds on to a receiver that takes a plain
// path rather than the walk's file record (the resource manager's
// MSG_RscLoadFile). Folders the walk reports are passed over.

#include <cstdint>

#include <basekit.h>

class CIniFileRelay : public IMObject {
public:
    CIniFileRelay(IMObject* receiver, uint32_t msg) : m_receiver(receiver), m_msg(msg) {}

    void* Msg(MSGDISPATCH) override;

private:
    void* OnFileFound(MSGP);

    IMObject* m_receiver;   // not held: it outlives the walk
    uint32_t m_msg;
};
