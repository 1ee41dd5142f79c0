// Look-ups as the system makes them, against a name server of the test's
// own: a network namespace with its own resolv.conf, where dnsmasq answers
// "ok.test" and its reverse name. The look-ups run in a second run of this
// program inside the namespace. Making a namespace needs root and a system
// that allows it; without either, or without dnsmasq, the test is skipped
// with the reason. Every step outside the process has a time limit.
#include <KvCoreFixture.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "basekit/protocol/NetMsgs.h"
#include "net/WorkerGate.h"
#include "QueuedServiceFixture.h"
#include "service/CWirehub.h"

extern char** environ;

// Named: the test sources of one program are compiled together.
namespace nameserver {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kOkAddress = 0x0A141E28;   // 10.20.30.40
constexpr char kOkName[] = "ok.test";
constexpr char kInNamespace[] = "KV_TEST_IN_NAMESPACE";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process of its own, its output into a file; ended by a kill when it
// outlives its limit or the object.
class Child {
public:
    ~Child() { Stop(); }
    bool Start(const std::vector<std::string>& args, const std::string& output)
    {
        std::vector<std::string> all = args;
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        const bool ok = posix_spawnp(&m_pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        if (!ok)
            m_pid = -1;
        return ok;
    }
    // The exit status, or -1 when it did not end within the limit.
    int Wait(std::chrono::milliseconds limit)
    {
        const auto until = Clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop();
        return -1;
    }
    bool Running()
    {
        int status = 0;
        return m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0;
    }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(2);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// One command to its end within the limit: "" when it succeeded, else what
// went wrong with its output.
std::string RunBounded(const std::vector<std::string>& args, const std::string& output,
                std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    Child c;
    if (!c.Start(args, output))
        return args[0] + " could not be started";
    const int status = c.Wait(limit);
    if (status == 0)
        return "";
    return args[0] + (status < 0 ? " did not end in time" : " failed") + ": " + FileText(output);
}

// Whether a file system is mounted at the path (as "ip netns add" mounts
// the folder of namespaces on itself the first time).
bool MountedAt(const std::string& path)
{
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, parent, dev, root, point;
        if (fields >> id >> parent >> dev >> root >> point && point == path)
            return true;
    }
    return false;
}

// The namespace, its resolv.conf (which "ip netns exec" puts in place of the
// system's) and the name server in it; all gone with the object, and the
// machine left as the test found it: the namespaces' folder is unmounted and
// /etc/netns removed when the test brought them and nothing else uses them.
class NameSpace {
public:
    NameSpace()
        : m_name("kvdns" + std::to_string(getpid())), m_etc("/etc/netns/" + m_name),
          m_runMounted(MountedAt("/run/netns")), m_etcThere(std::filesystem::exists("/etc/netns"))
    {
        char dir[] = "/tmp/kvdns.XXXXXX";
        if (mkdtemp(dir))
            m_dir = dir;
    }
    ~NameSpace()
    {
        m_server.Stop();
        if (m_made)
            RunBounded({"ip", "netns", "delete", m_name}, m_dir + "/delete.txt");
        std::error_code ec;
        std::filesystem::remove_all(m_etc, ec);
        if (!m_etcThere)
            std::filesystem::remove("/etc/netns", ec); // only while empty
        if (m_made && !m_runMounted && MountedAt("/run/netns") &&
            std::filesystem::is_empty("/run/netns", ec) && !ec)
            umount2("/run/netns", MNT_DETACH);
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }
    // "" when the namespace is there and a command runs in it, else why not.
    std::string Make()
    {
        if (m_dir.empty())
            return "no temporary folder";
        // A failed add may still leave its mount point behind: deleted too.
        m_made = true;
        std::string why = RunBounded({"ip", "netns", "add", m_name}, m_dir + "/add.txt");
        if (!why.empty())
            return why;
        std::error_code ec;
        std::filesystem::create_directories(m_etc, ec);
        std::ofstream(m_etc + "/resolv.conf") << "nameserver 127.0.0.1\noptions timeout:1 attempts:2\n";
        if (!std::filesystem::exists(m_etc + "/resolv.conf"))
            return "the namespace's resolv.conf could not be written";
        why = RunBounded({"ip", "-n", m_name, "link", "set", "lo", "up"}, m_dir + "/lo.txt");
        if (why.empty())
            why = RunBounded({"ip", "netns", "exec", m_name, "true"}, m_dir + "/exec.txt");
        return why;
    }
    // dnsmasq in the namespace, ready once it wrote its pid file (after it
    // bound its socket); "" when it is, else why not.
    std::string StartServer(const std::string& dnsmasq)
    {
        const std::string pidFile = m_dir + "/dnsmasq.pid";
        if (!m_server.Start({"ip", "netns", "exec", m_name, dnsmasq, "--keep-in-foreground", "--conf-file=/dev/null",
                             "--no-resolv", "--no-hosts", "--listen-address=127.0.0.1", "--bind-interfaces",
                             "--user=root", "--log-facility=-", "--pid-file=" + pidFile,
                             std::string("--host-record=") + kOkName + ",10.20.30.40"},
                            m_dir + "/dnsmasq.txt"))
            return "dnsmasq could not be started";
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until) {
            if (!FileText(pidFile).empty())
                return "";
            if (!m_server.Running())
                return "dnsmasq ended: " + FileText(m_dir + "/dnsmasq.txt");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "dnsmasq did not start in time: " + FileText(m_dir + "/dnsmasq.txt");
    }
    const std::string& Name() const { return m_name; }
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_name, m_etc, m_dir;
    bool m_made = false;
    bool m_runMounted = false, m_etcThere = false;
    Child m_server;
};

std::string FindDnsmasq()
{
    for (const char* at : {"/usr/sbin/dnsmasq", "/sbin/dnsmasq", "/usr/bin/dnsmasq", "/usr/local/sbin/dnsmasq"})
        if (access(at, X_OK) == 0)
            return at;
    return "";
}

TEST(NameServerNamespace, LookUpsAskTheSystemsNameServer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a network namespace needs root";
    const std::string dnsmasq = FindDnsmasq();
    if (dnsmasq.empty())
        GTEST_SKIP() << "dnsmasq is not installed (Debian package dnsmasq-base)";
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        GTEST_SKIP() << "this program's own path is unknown (no /proc here)";
    NameSpace ns;
    const std::string why = ns.Make();
    if (!why.empty())
        GTEST_SKIP() << "no network namespace here: " << why;
    const std::string server = ns.StartServer(dnsmasq);
    ASSERT_TRUE(server.empty()) << server;
    setenv(kInNamespace, "1", 1);
    const std::string ran = RunBounded({"ip", "netns", "exec", ns.Name(), self,
                                 "--gtest_filter=NameServerInNamespace.DISABLED_*", "--gtest_also_run_disabled_tests"},
                                ns.Dir() + "/lookups.txt", std::chrono::seconds(60));
    unsetenv(kInNamespace);
    EXPECT_TRUE(ran.empty()) << ran;
}

// Keeps every reply it is given.
class Answers : public IMObject {
public:
    ~Answers() override
    {
        Clear();
    }
    void Clear()
    {
        for (IData* d : got)
            d->Release();
        got.clear();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply)
            got.push_back(static_cast<IData*>(parm));
        return nullptr;
    }
    std::vector<IData*> got;
};

class NameServerInNamespace : public QueuedServiceFixture {
protected:
    void AfterLastDelivery() override
    {
        answers.Clear();
    }
    Answers answers;   // outlives a reply that comes after a failed wait
};

// Run by NameServerNamespace's case inside the namespace, one request at a time so
// that each reply is known by its order.
TEST_F(NameServerInNamespace, DISABLED_LookUpsInTheNamespace)
{
    if (!std::getenv(kInNamespace))
        GTEST_SKIP() << "run only inside the namespace NameServerNamespace makes";
    struct Case {
        const char* what;
        bool reverse;
        const char16_t* name;
        uint32_t address;
        bool found;
        uint32_t value;       // the address a look-up answers
        const char* text;     // the name a reverse look-up answers
    };
    const Case cases[] = {
        {"the server's name", false, u"ok.test", 0, true, kOkAddress, nullptr},
        {"its address back to the name", true, nullptr, kOkAddress, true, 0, kOkName},
        {"a name that is never given out", false, u"nothing.invalid", 0, false, 0, nullptr},
        {"an address without a name", true, nullptr, kOkAddress + 1, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.Clear();
        Answers& a = answers;
        MSGS_NetDNS m{{c.name}, &a, MakeData()};
        if (c.reverse)
            m.host.address = c.address;
        ASSERT_EQ(MsgU32(net->Msg(c.reverse ? MSG_NetDNSReverse : MSG_NetDNSLookup, &m)), 1u);
        ASSERT_TRUE(WaitFor([&] { return !a.got.empty(); }));
        ASSERT_EQ(a.got.size(), 1u);
        IData* d = a.got[0];
        if (!c.found) {
            EXPECT_NE(d->DataGetCode(), 0);
            EXPECT_EQ(d->DataGetValue(), 0u);
            EXPECT_EQ(d->DataGetStr(), nullptr);
            continue;
        }
        EXPECT_EQ(d->DataGetCode(), 0);
        if (c.reverse) {
            IStr* s = d->DataGetStr();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(std::string(s->StrText(), s->StrText() + s->StrLength()), c.text);
        } else {
            EXPECT_EQ(d->DataGetValue(), c.value);
        }
    }
}

}  // namespace nameserver
