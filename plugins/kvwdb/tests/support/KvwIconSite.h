#pragma once
// A loopback web site for the site-icon tests: the peer script (python3)
// makes a test CA and a certificate for localhost with the openssl tool and
// serves three TLS sites on 127.0.0.1: "icon" answers every path with a 16
// by 16 icon (orange, a dark square inside), "html" with an HTML page,
// "missing" with 404. While it runs, SSL_CERT_FILE names its CA, so that
// this process and every program it starts trust it; Stop puts the
// environment back as it was.

#include <unistd.h>

#include <KvPeerProcess.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class KvwIconSite {
public:
    KvwIconSite() = default;
    KvwIconSite(const KvwIconSite&) = delete;
    KvwIconSite& operator=(const KvwIconSite&) = delete;
    ~KvwIconSite() { Stop(); }

    // Both tools the site needs are on the path.
    static bool ToolsFound()
    {
        return std::system("command -v python3 >/dev/null 2>&1 && command -v openssl >/dev/null 2>&1") == 0;
    }

    // Starts the peer script and waits until its three sites listen.
    bool Start(const std::string& script)
    {
        char dir[] = "/tmp/kviconpeer.XXXXXX";
        if (!mkdtemp(dir))
            return false;
        m_dir = dir;
        if (!m_process.Spawn({"python3", script, m_dir}))
            return false;
        return m_process.WaitUntilReady(
            [this] {
                std::ifstream in(m_dir + "/ports");
                if (!(in >> icon >> html >> missing))
                    return false;
                Trust();
                return true;
            },
            std::chrono::milliseconds(50), std::chrono::seconds(60));
    }

    // Ends the sites (nothing listens on their ports afterwards), removes
    // the CA and gives the environment back.
    void Stop()
    {
        m_process.Stop();
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
        m_dir.clear();
        if (m_trusted) {
            Restore("SSL_CERT_FILE", m_certFile);
            Restore("SSL_CERT_DIR", m_certDir);
            m_trusted = false;
        }
    }

    // What the sites were asked, in order: "<site> <path>" a line.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        std::ifstream in(m_dir + "/requests");
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // A page of the site on port, as a user would name it.
    static std::string PageAddress(int port) { return "https://localhost:" + std::to_string(port) + "/home"; }
    static std::u16string Page(int port)
    {
        const std::string u = PageAddress(port);
        return std::u16string(u.begin(), u.end());
    }

    int icon = 0, html = 0, missing = 0;

private:
    static std::optional<std::string> Saved(const char* name)
    {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& v)
    {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    }
    void Trust()
    {
        if (!m_trusted) {
            m_certFile = Saved("SSL_CERT_FILE");
            m_certDir = Saved("SSL_CERT_DIR");
            m_trusted = true;
        }
        setenv("SSL_CERT_FILE", (m_dir + "/ca.pem").c_str(), 1);
        unsetenv("SSL_CERT_DIR");
    }

    KvPeerProcess m_process;
    std::string m_dir;
    bool m_trusted = false;
    std::optional<std::string> m_certFile, m_certDir;
};
