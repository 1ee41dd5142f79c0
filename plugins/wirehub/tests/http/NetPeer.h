#pragma once
// The loopback peer of the HTTP tests: a python3 process the test suite
// starts with a folder of its own, which makes a test CA and certificates,
// serves plain HTTP and TLS on 127.0.0.1 and writes its ports when ready.
// The suite stops that process alone. The trust store of the process under
// test becomes the test CA, as the system's would be.

#include <gtest/gtest.h>
#include <unistd.h>

#include <KvPeerProcess.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class NetPeer {
public:
    struct Ports {
        int plain = 0, tls = 0, wrongName = 0, untrusted = 0;
        // The mail peers: SMTP by script (good, login-only, no STARTTLS,
        // untrusted certificate, no 221, plain relay), POP3 over TLS (good,
        // a STAT beyond the bound, a hundred mails), then SMTP that never
        // answers the login.
        int smtpGood = 0, smtpLoginOnly = 0, smtpNoStartTls = 0, smtpUntrusted = 0, smtpNo221 = 0, smtpPlain = 0;
        int pop3 = 0, pop3HugeStat = 0, pop3Many = 0, smtpSilentAuth = 0;
    };

    bool Start()
    {
        char dir[] = "/tmp/kvnetpeer.XXXXXX";
        if (!mkdtemp(dir))
            return false;
        m_dir = dir;
        if (!m_process.Spawn({"python3", KV_NET_PEER, m_dir}))
            return false;
        // Polled until the ports are written, within a bound.
        return m_process.WaitUntilReady(
            [this] {
                std::ifstream in(m_dir + "/ports");
                std::ifstream mail(m_dir + "/mailports");
                if (!(in >> ports.plain >> ports.tls >> ports.wrongName >> ports.untrusted &&
                      mail >> ports.smtpGood >> ports.smtpLoginOnly >> ports.smtpNoStartTls >> ports.smtpUntrusted >>
                          ports.smtpNo221 >> ports.smtpPlain >> ports.pop3 >> ports.pop3HugeStat >> ports.pop3Many >>
                          ports.smtpSilentAuth))
                    return false;
                setenv("SSL_CERT_FILE", (m_dir + "/ca.pem").c_str(), 1);
                unsetenv("SSL_CERT_DIR");
                return true;
            },
            std::chrono::milliseconds(100), std::chrono::seconds(60));
    }

    void Stop()
    {
        m_process.Stop();
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }

    const std::string& Dir() const { return m_dir; }
    Ports ports;

private:
    KvPeerProcess m_process;
    std::string m_dir;
};
