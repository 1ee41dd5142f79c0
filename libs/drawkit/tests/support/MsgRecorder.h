#pragma once
// A double every drawkit test program may use: a recorder that keeps every
// message it gets and answers from a table (or a hook first).

#include <drawkit.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

// Base is the view the object is taken as (the window manager is asked as
// an IWinMgr).
template <class Base>
class MsgRecorderOf : public Base {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        if (hook) {
            void* r = nullptr;
            if (hook(id, parm, &r))
                return r;
        }
        auto it = answers.find(id);
        return it == answers.end() ? nullptr : it->second;
    }
    int Count(uint32_t id) const
    {
        int n = 0;
        for (const auto& g : got)
            n += g.first == id;
        return n;
    }
    void* LastParm(uint32_t id) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == id)
                return it->second;
        return nullptr;
    }
    // The ids received, in order, restricted to those in `only` when given.
    std::vector<uint32_t> Ids(std::vector<uint32_t> only = {}) const
    {
        std::vector<uint32_t> out;
        for (const auto& g : got)
            if (only.empty() || std::find(only.begin(), only.end(), g.first) != only.end())
                out.push_back(g.first);
        return out;
    }

    std::map<uint32_t, void*> answers;
    // Answers *r and returns true to take the message.
    std::function<bool(uint32_t, void*, void**)> hook;
    std::vector<std::pair<uint32_t, void*>> got;
};

using MsgRecorder = MsgRecorderOf<IMObject>;
using WinMgrRecorder = MsgRecorderOf<IWinMgr>;
