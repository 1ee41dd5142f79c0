#pragma once
// The loopback peer of the HTTP tests: a python3 process the test suite
// starts with a folder of its own, which makes a test CA and certificates,
// serves plain HTTP and TLS on 127.0.0.1 and writes its ports when ready.
// The suite stops that process alone. The trust store of the process under
// test becomes the test CA, as the system's would be.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

class NetPeer {
public:
    struct Ports {
        int plain = 0, tls = 0, wrongName = 0, untrusted = 0;
        // The mail peers: SMTP by script (good, login-only, no STARTTLS,
        // untrusted certificate, no 221, plain relay), POP3 over TLS (good,
        // a STAT beyond the bound).
        int smtpGood = 0, smtpLoginOnly = 0, smtpNoStartTls = 0, smtpUntrusted = 0, smtpNo221 = 0, smtpPlain = 0;
        int pop3 = 0, pop3HugeStat = 0;
    };

    bool Start()
    {
        char dir[] = "/tmp/kvnetpeer.XXXXXX";
        if (!mkdtemp(dir))
            return false;
        m_dir = dir;
        const std::string script = KV_NET_PEER;
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(m_dir.c_str()), nullptr};
        if (posix_spawnp(&m_pid, "python3", nullptr, nullptr, argv, environ) != 0) {
            m_pid = -1;
            return false;
        }
        // Polled until the ports are written, within a bound.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(m_dir + "/ports");
            std::ifstream mail(m_dir + "/mailports");
            if (in >> ports.plain >> ports.tls >> ports.wrongName >> ports.untrusted &&
                mail >> ports.smtpGood >> ports.smtpLoginOnly >> ports.smtpNoStartTls >> ports.smtpUntrusted >>
                    ports.smtpNo221 >> ports.smtpPlain >> ports.pop3 >> ports.pop3HugeStat) {
                setenv("SSL_CERT_FILE", (m_dir + "/ca.pem").c_str(), 1);
                unsetenv("SSL_CERT_DIR");
                return true;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }

    const std::string& Dir() const { return m_dir; }
    Ports ports;

private:
    pid_t m_pid = -1;
    std::string m_dir;
};
