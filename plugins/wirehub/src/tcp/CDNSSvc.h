#pragma once
// The worker of one name look-up or reverse look-up, on its own worker
// queue; it posts the result to the requester and goes.

#include <basekit.h>

#include <string>

class CDNSSvc : public IMObject {
public:
    // Takes over result and queue. name is the look-up's name (UTF-8),
    // address the reverse look-up's address in host order.
    CDNSSvc(std::string name, uint32_t address, IMObject* replyTo, IData* result, IMsgQueue* queue);
    ~CDNSSvc() override;

    void* Msg(uint32_t id, void* parm) override;

private:
    int32_t Lookup();
    int32_t Reverse();
    std::string m_name;
    uint32_t m_address;
    IMObject* m_replyTo;
    IData* m_result;
    IMsgQueue* m_queue;
    int32_t m_error = 0;   // the last resolver error
};
