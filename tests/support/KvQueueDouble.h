#pragma once
// The main queue as a test holds it: what is posted waits, in order, until
// the test delivers it, so that a test can change the world in between (an
// object undone, a document closed) the way a user's next step would.

#include <basekit.h>

#include <vector>

class KvQueueDouble : public IMsgQueue {
public:
    struct Post {
        IMObject* target;
        uint32_t msg;
        void* parm;
    };

    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MQPost && parm) {
            auto* m = static_cast<MSGS_MQPost*>(parm);
            posted.push_back({m->hObj, m->msg, const_cast<void*>(m->pData)});
        }
        return nullptr;
    }

    // Delivers what waits now; what the deliveries post waits for the next.
    void Deliver()
    {
        std::vector<Post> now;
        now.swap(posted);
        for (const Post& p : now)
            p.target->Msg(p.msg, p.parm);
    }

    std::vector<Post> posted;
};
