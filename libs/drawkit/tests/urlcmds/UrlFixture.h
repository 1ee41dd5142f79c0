#pragma once
// The URL commands' fixture: a network-service double whose requests the
// test answers, a documents folder of the test's own with its cache
// folder, and the paths the document manager was asked to open.

#include <basekit/protocol/NetMsgs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../requests/RequestFixture.h"

namespace urlfix {

namespace fs = std::filesystem;

// The network service: keeps the last request; the test answers it.
class NetDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetHTTPGet) {
            const auto* m = static_cast<const MSGS_NetHTTPGet*>(parm);
            url = m->url;
            replyTo = m->replyTo;
            result = m->result;
        }
        if (id == MSG_NetErrorText)
            return MakeStr(u"Not Found");
        return MsgRecorder::Msg(id, parm);
    }
    // The reply as the service sends it: bytes, or a failure code.
    void Reply(const std::string& bytes, int32_t code = 0)
    {
        if (code == 0) {
            IArray* a = MakeArray(1, 64, 1);
            a->ArrayAppend(bytes.data(), uint32_t(bytes.size()));
            result->DataSetArray(a);   // the data object takes the array over
        }
        result->DataSetCode(code);
        replyTo->Msg(MSG_NetReply, result);
    }
    std::u16string url;
    IMObject* replyTo = nullptr;
    IData* result = nullptr;
};

class UrlOpen : public RequestFixture {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("kvurl." + std::to_string(::getpid()));
        fs::create_directories(m_root / "config");
        fs::create_directories(m_root / "docs");
        std::ofstream(m_root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (m_root / "docs").string()
                                                            << "\"\n";
        const char* was = std::getenv("XDG_CONFIG_HOME");
        m_saved = was ? was : "";
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        RequestFixture::SetUp();
        System()->SysInitPaths();
        pgp[hWirehub] = &net;
        docMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrLoadDoc)
                loaded.emplace_back(static_cast<const MSGS_DMgrLoadDoc*>(parm)->path);
            return false;
        };
        char16_t out[kSvcMaxPath] = {};
        MSGS_SvcExpandPath m{out, u"%Documents/cache"};
        Services()->Msg(MSG_SvcExpandPath, &m);
        cache = fs::path(std::u16string(out));
    }
    void TearDown() override
    {
        pgp[hWirehub] = nullptr;
        RequestFixture::TearDown();
        if (m_saved.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        fs::remove_all(m_root);
    }
    std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    NetDouble net;
    std::vector<std::u16string> loaded;
    fs::path cache;
    fs::path m_root;
    std::string m_saved;
};

}  // namespace urlfix
