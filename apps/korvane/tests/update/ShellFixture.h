#pragma once
// The windowed framework as the program has it, on the headless display,
// with the framework's own resources loaded (so the standard boxes open),
// and what the update check's tests need around it: a loopback web server
// the test runs, a network service that fetches from it, and a window
// manager that records what it is asked to open.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "basekit/data/IData.h"
#include "basekit/protocol/NetMsgs.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/strings/IStr.h"
#include "basekit/tree/IDbEnumObj.h"
#include "panekit/controls/ILabelCtl.h"
#include "panekit/dialogs/StdBoxes.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/shell/IShellSvc.h"
#include "panekit/window/WinApp.h"

// A web server on 127.0.0.1 that answers each path from a table, one
// connection at a time, until it is destroyed. Paths not in the table get
// a 404.
class LoopbackServer {
public:
    LoopbackServer()
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(m_fd, 4) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    uint16_t Port() const { return m_port; }
    std::u16string Url(const char* path) const
    {
        const std::string s = "http://127.0.0.1:" + std::to_string(m_port) + path;
        return std::u16string(s.begin(), s.end());
    }
    // Set before the request that reads it.
    void SetPage(const std::string& path, const std::string& body) { m_pages[path] = body; }
    int Requests() const { return m_requests; }

private:
    void Serve()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 50) != 1)
                continue;
            const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            ++m_requests;
            Answer(c);
            close(c);
        }
    }
    void Answer(int c)
    {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) != 1)
                return;
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0)
                return;
            request.append(buf, size_t(n));
        }
        const size_t sp = request.find(' ');
        const std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        const auto page = m_pages.find(path);
        const std::string body = page == m_pages.end() ? "not here" : page->second;
        const std::string reply = std::string(page == m_pages.end() ? "HTTP/1.0 404 Not Found" : "HTTP/1.0 200 OK") +
                                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        (void)!write(c, reply.data(), reply.size());
    }

    int m_fd = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::map<std::string, std::string> m_pages;
};

// The network service as the program will have it in slot 43, for
// addresses on 127.0.0.1 only: it fetches at once (bounded), fills the
// requester's data and replies through the main message queue.
class NetDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetHTTPGet)
            Get(*static_cast<MSGS_NetHTTPGet*>(parm));
        return nullptr;
    }
    std::vector<std::u16string> urls;
    std::vector<uint32_t> tags;

private:
    static constexpr int kSocketError = 10061;

    void Get(const MSGS_NetHTTPGet& m)
    {
        urls.emplace_back(m.url);
        tags.push_back(m.result->DataGetTag());
        const std::u16string url(m.url);
        const std::u16string prefix = u"http://127.0.0.1:";
        int status = kSocketError;
        std::string body;
        if (url.rfind(prefix, 0) == 0) {
            const size_t slash = url.find(u'/', prefix.size());
            const std::string port(url.begin() + long(prefix.size()), url.begin() + long(slash));
            const std::string path(url.begin() + long(slash), url.end());
            status = Fetch(uint16_t(std::stoi(port)), path, &body);
        }
        if (status == 200) {
            const std::u16string wide(body.begin(), body.end());
            m.result->DataSetStr(MakeStr(wide.c_str()));
        } else {
            m.result->DataSetCode(status);
            m.result->DataSetStr(MakeStr(u"failed"));
        }
        GPObj<IMsgQueue>(hMsgQueue)->MQPost(m.replyTo, MSG_NetReply, 0, m.result);
    }
    static int Fetch(uint16_t port, const std::string& path, std::string* body)
    {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval t{2, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(s);
            return kSocketError;
        }
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        (void)!write(s, request.data(), request.size());
        std::string reply;
        char buf[4096];
        ssize_t n;
        while (reply.size() < (1u << 20) && (n = read(s, buf, sizeof buf)) > 0)
            reply.append(buf, size_t(n));
        close(s);
        const size_t head = reply.find("\r\n\r\n");
        if (reply.rfind("HTTP/1.", 0) != 0 || head == std::string::npos || reply.size() < 12)
            return kSocketError;
        *body = reply.substr(head + 4);
        return std::stoi(reply.substr(9, 3));
    }
};

// The window manager in front of the real one: it keeps what it is asked
// to open with the user's programs and passes everything else on.
class ShellOpenRecorder : public IMObject {
public:
    explicit ShellOpenRecorder(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_WinMgrShellOpen) {
            opened.emplace_back(static_cast<const char16_t*>(parm));
            return nullptr;
        }
        return m_real->Msg(id, parm);
    }
    std::vector<std::u16string> opened;

private:
    IMObject* m_real;
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        ASSERT_EQ(InitWinLib(0, nullptr, nullptr, 0, u"kvtest"), 0);
        LoadDefaultResources();
    }
    void TearDown() override
    {
        // The boxes still open end with the framework.
        pgp[hWirehub] = nullptr;
        EndWinLib();
        InitGPPtrs();
    }
    static void Deliver() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    static SESSIONDATA* Session()
    {
        return static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
    }
    // The labels of every open window that show the text.
    static std::vector<IMObject*> LabelsShowing(const std::u16string& text)
    {
        std::vector<IMObject*> found;
        auto* list = GPObj<IDbObject>(hCtlList);
        if (!list)
            return found;
        ObjRef<IDbEnumObj> all(list->DbGetEnum());
        all->DbEnumNested();
        for (IDbObject* o = all->DbEnumNext(); o; o = all->DbEnumNext()) {
            auto* shown = static_cast<const char16_t*>(o->Msg(MSG_LabelGetText, nullptr));
            if (shown && text == shown)
                found.push_back(o);
        }
        return found;
    }
    // A press and release on a button, as the mouse gives them.
    static void Click(IMObject* button)
    {
        for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
            MOUSEPKT p{code, 0, 0, 0, button, nullptr, 0, 0, 0};
            button->Msg(MSG_CtlMouse, &p);
        }
    }
};
