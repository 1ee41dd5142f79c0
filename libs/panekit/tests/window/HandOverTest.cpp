// A second start hands its document to the running instance: between two
// processes over the per-user socket, with junk dropped.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/window/HandOver.h"

namespace {

// Only used when the test runs as root, to give a folder to a user other than the test's.
constexpr uid_t kSomeoneElse = 65534;   // "nobody": a user who is not the test's

// Stands in for the document manager and records the path and open flag of each load request;
// every other message is ignored.
class DocManager : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DMgrLoadDoc) {
            const auto* m = static_cast<const MSGS_DMgrLoadDoc*>(parm);
            paths.emplace_back(m->path);
            opens.push_back(m->open);
        }
        return nullptr;
    }
    std::vector<std::u16string> paths;
    std::vector<uint8_t> opens;
};

// Joins the arguments with a zero byte after each one, as a peer sends them: {"-p", "-q"} becomes
// "-p\0-q\0", six bytes.
std::string Bytes(std::initializer_list<const char*> args)
{
    std::string s;
    for (const char* a : args) {
        s += a;
        s += '\0';
    }
    return s;
}

// Sends raw bytes as a peer would and answers the reply byte, or -1.
int SendRaw(const std::string& path, const std::string& bytes)
{
    // MSG_NOSIGNAL makes a send to a peer that has already closed return an error instead of
    // raising SIGPIPE in the test process.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    int reply = -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size())) {
        uint8_t b = 0;
        if (recv(fd, &b, 1, 0) == 1)
            reply = b;
    }
    close(fd);
    return reply;
}

} // namespace

// Between them, the cases reject input that is empty, not ended by a zero byte, or without an
// absolute document. UTF-8 in a path comes back as UTF-16.
TEST(HandOverMessage, TheDocumentIsTheLastArgumentThatIsNoOption)
{
    const struct Case {
        std::string bytes;
        bool ok;
        std::u16string doc;
    } cases[] = {
        {Bytes({"/home/u/a.kvdwg"}), true, u"/home/u/a.kvdwg"},
        {Bytes({"/P", "/home/u/b.kvdwg", "-quiet"}), true, u"/home/u/b.kvdwg"},
        {Bytes({"-p", "-q"}), false, u""},
        {Bytes({"relative.kvdwg"}), false, u""},
        {std::string("/home/u/a.kvdwg"), false, u""},   // not ended by a zero byte
        {std::string(), false, u""},
        {Bytes({"/d/\xC3\xA9t\xC3\xA9.kvdwg"}), true, u"/d/\u00E9t\u00E9.kvdwg"},
    };
    for (const Case& c : cases) {
        std::u16string doc;
        EXPECT_EQ(HandOverPickDocument(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &doc), c.ok)
            << c.bytes;
        if (c.ok) {
            EXPECT_EQ(doc, c.doc);
        }
    }
    // Apart from its size, the big message would be accepted: it starts with '/' and ends with a
    // zero byte. One byte over kHandOverMaxBytes is enough to reject it.
    std::string big(kHandOverMaxBytes + 1, 'a');
    big.back() = 0;
    big[0] = '/';
    std::u16string doc;
    EXPECT_FALSE(HandOverPickDocument(reinterpret_cast<const uint8_t*>(big.data()), big.size(), &doc));
}

class HandOver : public WinFixture {
protected:
    // Delivers the main queue until the document manager heard of n
    // documents or the patience ends.
    void DeliverUntil(size_t n)
    {
        // The listener's documents arrive through the main queue, so the test has to dispatch it.
        // The ten-second limit turns a lost hand-over into a failed expectation instead of a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (docs->paths.size() < n && std::chrono::steady_clock::now() < until) {
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    DocManager* docs = nullptr;
};

TEST_F(HandOver, ASecondProcessHandsItsDocumentToTheFirst)
{
    if (IMObject* own = pgp[hDocMgr])
        own->Release();   // the window manager's own document manager makes way
    docs = Install(hDocMgr, new DocManager());
    ObjRef<IMObject> listener(StartHandOverListener(u"kvtest"));
    ASSERT_TRUE(listener);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child is the second start. _exit ends it without running the parent's exit handlers or
    // test teardown, and its status tells whether its send was taken.
    if (child == 0) {
        // The second start: its relative document becomes absolute.
        const bool taken = HandOverSend(u"kvtest", {u"-x", u"drawing.kvdwg"});
        _exit(taken ? 0 : 1);
    }
    int status = -1;
    // The child is reaped on another thread so the main thread can keep dispatching the queue the
    // hand-over is delivered through.
    std::thread reap([&] { waitpid(child, &status, 0); });
    DeliverUntil(1);
    reap.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second start saw its document taken";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(docs->paths.size(), 1u);
    // The relative name sent by the child is expected back joined to the working directory.
    const std::string want = std::string(cwd) + "/drawing.kvdwg";   // the test folder's path is ASCII
    EXPECT_EQ(docs->paths[0], std::u16string(want.begin(), want.end()));
    EXPECT_EQ(docs->opens[0], 1);
}

TEST_F(HandOver, JunkIsDroppedAndTheListenerKeepsListening)
{
    if (IMObject* own = pgp[hDocMgr])
        own->Release();   // the window manager's own document manager makes way
    docs = Install(hDocMgr, new DocManager());
    ObjRef<IMObject> listener(StartHandOverListener(u"kvtest"));
    ASSERT_TRUE(listener);
    const std::string path = HandOverSocketPath(u"kvtest");
    // Each malformed message still gets a reply byte of 0. The first declares a length of
    // 0x7FFFFFFF; the second declares 5 bytes but sends only 2.
    EXPECT_EQ(SendRaw(path, std::string("\xFF\xFF\xFF\x7F", 4)), 0) << "a length beyond the bound";
    EXPECT_EQ(SendRaw(path, std::string("\x05\x00\x00\x00" "ab", 6)), 0) << "a message cut short, once its time ran out";
    const std::string relative = Bytes({"x.kvdwg"});
    // The four-byte length prefix is built with its low byte first and the three others zero:
    // "x.kvdwg" plus its zero byte is 8 bytes, so the prefix is 08 00 00 00.
    std::string msg = std::string(1, char(relative.size())) + std::string(3, '\0') + relative;
    EXPECT_EQ(SendRaw(path, msg), 0) << "a relative path";
    // A proper send after the junk is still taken, which shows the listener survived all three.
    EXPECT_TRUE(HandOverSend(u"kvtest", {u"/abs/doc.kvdwg"}));
    DeliverUntil(1);
    ASSERT_EQ(docs->paths.size(), 1u);
    EXPECT_EQ(docs->paths[0], u"/abs/doc.kvdwg");
}

// The session's runtime folder taken away for one test, and what the test
// made in its place removed.
class NoRuntimeFolder : public HandOver {
protected:
    void SetUp() override
    {
        HandOver::SetUp();
        saved = std::getenv("XDG_RUNTIME_DIR");
        // With the runtime folder unset, the hand-over has to fall back on a folder under /tmp,
        // which the tests inspect.
        unsetenv("XDG_RUNTIME_DIR");
        // A name of this process's own: runs side by side do not meet.
        name = u"kvtest" + std::u16string(u"-") + Wide(std::to_string(getpid()));
        folder = "/tmp/" + std::string(name.begin(), name.end()) + "-" + std::to_string(geteuid());
        // Anything left by an earlier run under the same pid is removed, so each case starts
        // without the folder.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        HandOver::TearDown();
    }
    static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
    std::string saved;
    std::u16string name;
    std::string folder;
};

TEST_F(NoRuntimeFolder, ASecondStartStillFindsTheFirstThroughAFolderOfTheUsersOwn)
{
    if (IMObject* own = pgp[hDocMgr])
        own->Release();   // the window manager's own document manager makes way
    docs = Install(hDocMgr, new DocManager());
    ObjRef<IMObject> listener(StartHandOverListener(name.c_str()));
    ASSERT_TRUE(listener);
    // The fallback socket sits in /tmp/<name>-<euid>. lstat checks the folder itself rather than a
    // link target: it must be a directory with mode 0700 that the effective user owns.
    EXPECT_EQ(HandOverSocketPath(name.c_str()), folder + "/handover");
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(HandOverSend(name.c_str(), {u"/abs/second.kvdwg"}) ? 0 : 1);
    int status = -1;
    std::thread reap([&] { waitpid(child, &status, 0); });
    DeliverUntil(1);
    reap.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second start saw its document taken";
    ASSERT_EQ(docs->paths.size(), 1u);
    EXPECT_EQ(docs->paths[0], u"/abs/second.kvdwg");
}

TEST_F(NoRuntimeFolder, AFolderOthersCouldEnterOrALinkIsNotUsed)
{
    const std::string elsewhere = folder + ".target";
    const struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"open to others", [&] { mkdir(folder.c_str(), 0700); chmod(folder.c_str(), 0777); }},
        {"open to the group", [&] { mkdir(folder.c_str(), 0700); chmod(folder.c_str(), 0750); }},
        {"a link to a private folder", [&] {
             mkdir(elsewhere.c_str(), 0700);
             symlink(elsewhere.c_str(), folder.c_str());
         }},
        {"a file", [&] { std::ofstream(folder) << "x"; }},
    };
    // Each case is built from scratch. Both the listener and the sender must refuse the folder,
    // and neither may change its mode or put a socket in a link's target.
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
        c.make();
        struct stat before {};
        ASSERT_EQ(lstat(folder.c_str(), &before), 0) << c.name;
        EXPECT_EQ(StartHandOverListener(name.c_str()), nullptr) << c.name;
        EXPECT_FALSE(HandOverSend(name.c_str(), {u"/a.kvdwg"})) << c.name;
        struct stat after {};
        ASSERT_EQ(lstat(folder.c_str(), &after), 0) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name << ": left as it was";
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/handover")) << c.name;
    }
    std::filesystem::remove_all(elsewhere);
    // Giving a folder to another user needs root, so other runs stop here.
    if (geteuid() != 0)
        return;
    // Another user's folder, even a closed one.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.c_str(), kSomeoneElse, kSomeoneElse), 0);
    EXPECT_EQ(StartHandOverListener(name.c_str()), nullptr) << "another user's folder";
}
