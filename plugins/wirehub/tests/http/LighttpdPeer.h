#pragma once
// A real web server for the HTTP tests: lighttpd on 127.0.0.1 with a
// folder of static files, Digest authentication on /secret/ and TLS with
// a certificate of the test CA. Its configuration lives in the test's own
// folder; the test stops that process alone.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <KvPeerProcess.h>

#include "http/DigestAuth.h"

class LighttpdPeer {
public:
    // dir holds the test CA's server certificate (good.pem, good.key).
    bool Start(const std::string& dir)
    {
        namespace fs = std::filesystem;
        m_dir = dir + "/lighttpd";
        fs::create_directories(m_dir + "/www/secret");
        std::ofstream(m_dir + "/www/hello.txt") << "hello from lighttpd";
        std::ofstream(m_dir + "/www/secret/file.txt") << "behind digest";
        std::string big;
        for (uint32_t i = 0; i < 300000; ++i)
            big += char((i * 2654435761u) >> 24);
        std::ofstream(m_dir + "/www/big.bin", std::ios::binary) << big;
        bigSize = big.size();
        // The user file as the server's password tool writes it.
        std::ofstream(m_dir + "/htdigest") << "ann:korvane:" << digestauth::Md5Hex("ann:korvane:pw") << "\n";
        plain = FreePort();
        tls = FreePort();
        if (!plain || !tls)
            return false;
        std::ofstream conf(m_dir + "/lighttpd.conf");
        conf << "server.document-root = \"" << m_dir << "/www\"\n"
             << "server.bind = \"127.0.0.1\"\n"
             << "server.port = " << plain << "\n"
             << "server.errorlog = \"" << m_dir << "/error.log\"\n"
             << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_openssl\")\n"
             << "mimetype.assign = (\".txt\" => \"text/plain\", \".bin\" => \"application/octet-stream\")\n"
             << "auth.backend = \"htdigest\"\n"
             << "auth.backend.htdigest.userfile = \"" << m_dir << "/htdigest\"\n"
             << "auth.require = (\"/secret/\" => (\"method\" => \"digest\", \"realm\" => \"korvane\", "
                "\"require\" => \"valid-user\"))\n"
             << "$SERVER[\"socket\"] == \"127.0.0.1:" << tls << "\" {\n"
             << "  ssl.engine = \"enable\"\n"
             << "  ssl.pemfile = \"" << dir << "/good.pem\"\n"
             << "  ssl.privkey = \"" << dir << "/good.key\"\n"
             << "}\n";
        conf.close();
        const std::string confPath = m_dir + "/lighttpd.conf";
        if (!m_process.Spawn({"lighttpd", "-D", "-f", confPath}))
            return false;
        // Polled until both ports take connections, within a bound.
        return m_process.WaitUntilReady([this] { return Accepts(plain) && Accepts(tls); },
                                        std::chrono::milliseconds(50), std::chrono::seconds(30));
    }

    void Stop() { m_process.Stop(); }

    int plain = 0, tls = 0;
    size_t bigSize = 0;

private:
    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        if (s >= 0)
            close(s);
        return port;
    }
    static bool Accepts(int port)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        const bool ok = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (s >= 0)
            close(s);
        return ok;
    }

    KvPeerProcess m_process;
    std::string m_dir;
};
