// A two-page job through a print server of the test's own: a private cupsd
// with its own server root in a temporary folder, listening on a loopback
// port, with one printer whose device is a file. Its description passes PDF
// through unchanged (the pass-through filter that comes with the server) and
// names 150 dpi and A4. The machine's own print
// set-up is never read or changed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <KvCoreFixture.h>
#include <panekit.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "print/CCupsBackend.h"
#include "print/CPrintMgrM.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr auto kServerWait = std::chrono::seconds(15);
constexpr auto kJobWait = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(100);

constexpr const char* kSpoolPpd = R"ppd(*PPD-Adobe: "4.3"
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
int FreePort()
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

bool Listening(int port)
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

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrivateCupsTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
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

    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        fs::remove_all(m_root);
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    std::string Path(const char* rel) const { return (m_root / rel).string(); }
    void Write(const char* rel, const std::string& text) { std::ofstream(m_root / rel) << text; }

    // Starts the server in the foreground of its own process; false when it
    // cannot run here.
    bool StartServer(std::string* why)
    {
        if (!fs::exists(kCupsd)) {
            *why = "cupsd is not installed (scripts/deps.sh installs the package cups)";
            return false;
        }
        const std::string conf = Path("conf/cupsd.conf");
        const std::string files = Path("conf/cups-files.conf");
        std::vector<const char*> argv{kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        if (posix_spawn(&m_pid, kCupsd, nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) {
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
                *why = "cupsd cannot run in this container: " + ReadFile(m_root / "log/error_log");
                return false;
            }
            std::this_thread::sleep_for(kPoll);
        }
        *why = "cupsd did not listen in time";
        return false;
    }

    fs::path m_root;
    int m_port = 0;
    pid_t m_pid = 0;
};

TEST_F(PrivateCupsTest, TwoPageJobSpoolsAFileOfTwoPages)
{
    std::string why;
    if (!StartServer(&why))
        GTEST_SKIP() << why;
    ObjRef<IPrintMgr> mgr(new CPrintMgrM(std::make_unique<CCupsBackend>("127.0.0.1:" + std::to_string(m_port)),
                                         &MakeDraw));
    mgr->Reset();
    mgr->DefaultPrinter();
    ASSERT_TRUE(mgr->StartDoc(u"two pages"));
    for (int page = 0; page < 2; ++page) {
        DEVICE dev{};
        IDraw* draw = nullptr;
        mgr->StartPage(&dev, &draw);
        ASSERT_NE(draw, nullptr);
        // The destination's own resolution and paper: A4 (595 x 842 points)
        // at 150 dpi.
        EXPECT_EQ(dev.xdpi, 150);
        EXPECT_EQ(dev.rect.right, 1238);
        EXPECT_EQ(dev.rect.bottom, 1753);
        draw->DrawSetFillColor(0xFFFFFFFF);
        draw->Msg(MSG_DrawFillRect, const_cast<RECT*>(mgr->GetDevice()));
        mgr->EndPage();
    }
    ASSERT_TRUE(MsgBool(mgr->Msg(MSG_PrintMgrEndDoc, nullptr))) << ReadFile(m_root / "log/error_log");

    // The server writes the document to the printer's file when the job runs.
    const fs::path out = m_root / "out/job.pdf";
    std::string pdf;
    const auto until = std::chrono::steady_clock::now() + kJobWait;
    while (std::chrono::steady_clock::now() < until) {
        pdf = fs::exists(out) ? ReadFile(out) : std::string();
        if (pdf.find("%%EOF") != std::string::npos)
            break;
        std::this_thread::sleep_for(kPoll);
    }
    ASSERT_NE(pdf.find("%%EOF"), std::string::npos) << ReadFile(m_root / "log/error_log");
    const std::string key = "/Type /Pages /Count ";
    const size_t at = pdf.find(key);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::atoi(pdf.c_str() + at + key.size()), 2);
}

} // namespace
