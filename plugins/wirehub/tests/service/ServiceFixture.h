#pragma once
// The network service on the core objects, sent to as callers send to it.

#include <KvCoreFixture.h>

#include <string>

#include "basekit/protocol/NetMsgs.h"
#include "service/CWirehub.h"

class ServiceFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        net = new CWirehub();
    }
    void TearDown() override
    {
        net->Release();
        KvCoreFixture::TearDown();
    }
    // A new string answer taken over and read.
    static std::u16string Take(void* answer)
    {
        ObjRef<IStr> s(static_cast<IStr*>(answer));
        return s ? std::u16string(s->StrText(), s->StrLength()) : u"<null>";
    }
    static std::string Ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

    CWirehub* net = nullptr;
};
