#pragma once
// A print server of the test's own: a private cupsd with its own server root
// in a temporary folder, listening on a loopback port, with one printer
// "Spool" whose device is a file. Its description passes PDF through
// unchanged (the pass-through filter that comes with the server) and names
// 150 dpi and A4. It runs as the test's own user; the machine's own print
// set-up is never read or changed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class KvPrivateCups {
public:
    KvPrivateCups()
    {
        namespace fs = std::filesystem;
        m_root = fs::temp_directory_path() / ("kv_cupsd_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        for (const char* d : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"})
            fs::create_directories(m_root / d);
        fs::permissions(m_root / "out", fs::perms::all);
        m_port = FreePort();
        Write("conf/cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(m_port) +
                  "\n"
                  "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        Write("conf/cups-files.conf", "ServerRoot " + Path("conf") + "\nRequestRoot " + Path("spool") +
                                          "\nTempDir " + Path("spool/tmp") + "\nCacheDir " + Path("cache") +
                                          "\nStateDir " + Path("state") + "\nErrorLog " + Path("log/error_log") +
                                          "\nAccessLog " + Path("log/access_log") + "\nPageLog " +
                                          Path("log/page_log") + "\nFileDevice Yes\n");
        Write("conf/printers.conf", "<DefaultPrinter Spool>\nInfo Spool to a file\nLocation Test room\n"
                                    "DeviceURI file://" +
                                        Path("out/job.pdf") +
                                        "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n");
        Write("conf/ppd/Spool.ppd", kSpoolPpd);
    }
    ~KvPrivateCups()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    KvPrivateCups(const KvPrivateCups&) = delete;
    KvPrivateCups& operator=(const KvPrivateCups&) = delete;

    // Starts the server in the foreground of its own process; false, with
    // the reason, when it cannot run here.
    bool Start(std::string* why)
    {
        if (!std::filesystem::exists(kCupsd)) {
            *why = "cupsd is not installed (scripts/deps.sh installs the package cups)";
            return false;
        }
        const std::string conf = Path("conf/cupsd.conf");
        const std::string files = Path("conf/cups-files.conf");
        std::vector<const char*> argv{kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        // The server ends with the test's process, even one that crashed,
        // and keeps none of its output: an orphan holding the test's
        // output open would keep the test runner waiting.
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            const int null = open("/dev/null", O_RDWR);
            for (int fd : {0, 1, 2})
                dup2(null, fd);
            execve(kCupsd, const_cast<char**>(argv.data()), environ);
            _exit(127);
        }
        if (m_pid < 0) {
            m_pid = 0;
            *why = "cupsd could not be started";
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + kServerWait;
        while (std::chrono::steady_clock::now() < until) {
            if (Listening(m_port))
                return true;
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                *why = "cupsd cannot run in this container: " + ErrorLog();
                return false;
            }
            std::this_thread::sleep_for(kPoll);
        }
        *why = "cupsd did not listen in time";
        return false;
    }

    // "127.0.0.1:port", the server as the print library names it.
    std::string Server() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string ErrorLog() const { return ReadAll(m_root / "log/error_log"); }

    // The document the printer's file holds once a job ran, or empty when
    // no whole PDF arrived in time.
    std::string WaitForPdf() const
    {
        const std::filesystem::path out = m_root / "out/job.pdf";
        const auto until = std::chrono::steady_clock::now() + kJobWait;
        while (std::chrono::steady_clock::now() < until) {
            std::string pdf = std::filesystem::exists(out) ? ReadAll(out) : std::string();
            if (pdf.find("%%EOF") != std::string::npos)
                return pdf;
            std::this_thread::sleep_for(kPoll);
        }
        return {};
    }

    // Empties the printer's file for the next job.
    void ClearOutput() const
    {
        std::error_code ec;
        std::filesystem::remove(m_root / "out/job.pdf", ec);
    }

    // The page count of a PDF's page tree, or -1.
    static int PageCount(const std::string& pdf)
    {
        const std::string key = "/Type /Pages /Count ";
        const size_t at = pdf.find(key);
        return at == std::string::npos ? -1 : std::atoi(pdf.c_str() + at + key.size());
    }

private:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr auto kServerWait = std::chrono::seconds(15);
    static constexpr auto kJobWait = std::chrono::seconds(60);
    static constexpr auto kPoll = std::chrono::milliseconds(100);
    static constexpr const char* kSpoolPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SPOOL.PPD"
*Manufacturer: "Test"
*Product: "(Spool)"
*ModelName: "Spool"
*ShortNickName: "Spool"
*NickName: "Spool"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *Resolution/Resolution: PickOne
*DefaultResolution: 150dpi
*Resolution 150dpi/150 dpi: ""
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion A4/A4: ""
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)ppd";

    // A loopback port nobody listens on now.
    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }

    static bool Listening(int port)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }

    static std::string ReadAll(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string Path(const char* rel) const { return (m_root / rel).string(); }
    void Write(const char* rel, const std::string& text) { std::ofstream(m_root / rel) << text; }

    std::filesystem::path m_root;
    int m_port = 0;
    pid_t m_pid = 0;
};
