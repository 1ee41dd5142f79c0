#pragma once
// A stand-in for a drawing document: it answers objects by id, broadcasts a
// message to the objects it holds, gives its file name, counts its redraws
// and keeps the allowance to run outside events. Holders of cache items
// answer the claim broadcast by keeping their numbers.

#include <drawkit.h>
#include <drawkit/attributes/EventTrust.h>

#include <map>
#include <vector>

// The document's file name message, answered by drawing documents.
constexpr uint32_t kMsgDocGetName = 0x6704;

class DocDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_IndexGet: return Find(MsgU32(parm));
        case MSG_DbSendAll: return SendAll(static_cast<MSGS_DbSendAll*>(parm));
        case kMsgDocGetName: return const_cast<char16_t*>(name);
        case MSG_DocRedraw: ++redraws; return nullptr;
        case MSG_DocAllowEvents: allowed = MsgU32(parm); ++allowanceSets; return nullptr;
        case MSG_DocEventsAllowed: return MsgParm(allowed);
        }
        return nullptr;
    }

    void Hold(uint32_t id, IMObject* object)
    {
        byId[id] = object;
        objects.push_back(object);
    }

    std::map<uint32_t, IMObject*> byId;
    std::vector<IMObject*> objects;
    const char16_t* name = u"/tmp/drawing.kvd";
    int broadcasts = 0;
    int redraws = 0;
    uint32_t allowed = 1;
    int allowanceSets = 0;

private:
    void* Find(uint32_t id)
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
    void* SendAll(MSGS_DbSendAll* m)
    {
        ++broadcasts;
        for (IMObject* o : objects)
            o->Msg(m->msg, m->parm);
        return nullptr;
    }
};

// An object that uses some cache items and keeps them when claimed.
class ItemUser : public IMObject {
public:
    ItemUser(IObjCache* cache, std::vector<uint32_t> numbers) : m_cache(cache), m_numbers(std::move(numbers)) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_ObjCacheClaim)
            for (uint32_t n : m_numbers)
                m_cache->ObjCacheKeep(n);
        return nullptr;
    }

private:
    IObjCache* m_cache;
    std::vector<uint32_t> m_numbers;
};
