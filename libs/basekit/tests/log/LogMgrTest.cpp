// The log manager: line forms, the switch, the log file chosen by a
// "log.ini" on the desktop, and the care taken with that file.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Keeps the MSG_LogToObj record it is handed, so the test can check that the caller's own record
// arrives.
class Receiver : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Every other message id is ignored.
        if (id == MSG_LogToObj)
            got = static_cast<MSGS_LogToObj*>(parm);
        return nullptr;
    }
    MSGS_LogToObj* got = nullptr;
};

class LogTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The desktop comes from the system's named-path lookup. It is created because log.ini and
        // the trace file both live there.
        m_desktop = KvNarrow(System()->SysNamedPath(u"%Desktop"));
        fs::create_directories(m_desktop);
        m_trace = m_desktop + "/trace.txt";
    }
    void TearDown() override
    {
        // Tests leave their manager in its slot, and TearDown releases it so the next test starts
        // without one.
        if (pgp[hLogMgr])
            pgp[hLogMgr]->Release();
        KvCoreFixture::TearDown();
    }
    // A log manager, made after the desktop's log.ini holds the log path.
    void Start(const std::string& spec)
    {
        // log.ini has to be written before MakeLogMgr, because the manager reads it when made;
        // NoLogIniMeansNoFile shows that without it no file appears.
        KvWriteBytes(m_desktop + "/log.ini", spec);
        pgp[hLogMgr] = MakeLogMgr();
    }
    void Str(const char16_t* label, const char16_t* text)
    {
        MSGS_LogStr m{label, text};
        // Lines are sent through the system object, not to the manager directly.
        System()->Msg(MSG_LogStr, &m);
    }
    std::string m_desktop;
    std::string m_trace;
};

} // namespace

TEST_F(LogTest, EachKindOfLineHasItsForm)
{
    Start("%Desktop/trace.txt");
    MSGS_LogText t1{u"a"};
    MSGS_LogText t2{u"b"};
    MSGS_LogInt i{u"n=", -12};
    MSGS_LogDbl d{u"d=", 0.5};
    MSGS_LogDbl big{u"e=", 1e20};
    MSGS_LogLine h{u"x=", 255};
    System()->Msg(MSG_LogText, &t1);
    System()->Msg(MSG_LogText, &t2);
    System()->Msg(MSG_LogInt, &i);
    System()->Msg(MSG_LogDbl, &d);
    System()->Msg(MSG_LogDbl, &big);
    System()->Msg(MSG_LogLine, &h);
    Str(u"s: ", u"text");
    const std::string log = KvReadBytes(m_trace);
    // Text lines carry no line end, so "a" and "b" run into "n=-12". Ints print in signed decimal,
    // and 1e20 prints with an exponent. MSG_LogLine prints eight hex digits after 0x, so 255 gives
    // 0x000000ff.
    EXPECT_NE(log.find("abn=-12\r\nd=0.5\r\ne=1e+20\r\nx=0x000000ff\r\ns: text\r\n"), std::string::npos) << log;
}

TEST_F(LogTest, TheFileStartsWithTheDumpAndIsOnlyTheUsers)
{
    Start("%Desktop/trace.txt\n");   // a line end after the path is forgiven
    // Starting the manager creates no file; the first line does.
    EXPECT_FALSE(fs::exists(m_trace));
    Str(u"first", nullptr);
    const std::string log = KvReadBytes(m_trace);
    IStr* dump = MakeStr();
    System()->SysDumpInfo(dump);
    // The file must hold the system's dump info followed by the first line, and nothing else.
    const std::string expected = KvNarrow(dump->StrText()) + "first\r\n";
    dump->Release();
    EXPECT_EQ(log, expected);
    struct stat st {};
    ASSERT_EQ(stat(m_trace.c_str(), &st), 0);
    // Only the owner may read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogTest, AnExistingTargetIsEmptiedMadePrivateAndEachLineAppendedOnce)
{
    // A file from an earlier run, with the wider 0644 permissions.
    KvWriteBytes(m_trace, "an older run\r\n");
    ASSERT_EQ(chmod(m_trace.c_str(), 0644), 0);
    Start("%Desktop/trace.txt");
    for (const char16_t* line : {u"one", u"two", u"three"})
        Str(line, nullptr);
    const std::string log = KvReadBytes(m_trace);
    EXPECT_EQ(log.find("an older run"), std::string::npos);
    for (const char* line : {"one\r\n", "two\r\n", "three\r\n"}) {
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        // Searching again from just past the first match catches a line written twice.
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line << " written twice";
    }
    // The last seven bytes are "three\r\n", so nothing follows the final line.
    EXPECT_EQ(log.substr(log.size() - 7), "three\r\n");
    struct stat st {};
    ASSERT_EQ(stat(m_trace.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogTest, SwitchedOffLinesLeaveNoTrace)
{
    Start("%Desktop/trace.txt");
    Str(u"one", nullptr);
    // Lines sent while the log is switched off are dropped, not held for later.
    System()->Msg(MSG_LogOff, nullptr);
    Str(u"two", nullptr);
    System()->Msg(MSG_LogOn, nullptr);
    Str(u"three", nullptr);
    const std::string log = KvReadBytes(m_trace);
    EXPECT_NE(log.find("one\r\nthree\r\n"), std::string::npos);
    EXPECT_EQ(log.find("two"), std::string::npos);
}

TEST_F(LogTest, NoLogIniMeansNoFile)
{
    pgp[hLogMgr] = MakeLogMgr();
    Str(u"line", nullptr);
    EXPECT_FALSE(fs::exists(m_trace));
}

TEST_F(LogTest, ALinkAtTheTargetIsNotFollowed)
{
    // The link points outside the desktop. Its target must stay unchanged, and the link must not
    // be replaced by a regular file.
    const std::string victim = std::string(std::getenv("HOME")) + "/victim.txt";
    KvWriteBytes(victim, "keep");
    fs::create_symlink(victim, m_trace);
    Start("%Desktop/trace.txt");
    Str(u"line", nullptr);
    EXPECT_EQ(KvReadBytes(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(m_trace));
}

TEST_F(LogTest, ALogIniThatIsALinkOrSomebodyElsesIsIgnored)
{
    const std::string elsewhere = std::string(std::getenv("HOME")) + "/spec.txt";
    KvWriteBytes(elsewhere, "%Desktop/trace.txt");
    // A log.ini that is a symbolic link is ignored, so no trace file appears.
    fs::create_symlink(elsewhere, m_desktop + "/log.ini");
    pgp[hLogMgr] = MakeLogMgr();
    Str(u"line", nullptr);
    EXPECT_FALSE(fs::exists(m_trace));
    pgp[hLogMgr]->Release();
    pgp[hLogMgr] = nullptr;

    // Giving a file to another user needs root, so the second half is skipped without it.
    if (geteuid() != 0)
        GTEST_SKIP() << "giving the file to another user needs root";
    fs::remove(m_desktop + "/log.ini");
    KvWriteBytes(m_desktop + "/log.ini", "%Desktop/trace.txt");
    // Gives log.ini to uid and gid 12345 instead of the running user.
    ASSERT_EQ(chown((m_desktop + "/log.ini").c_str(), 12345, 12345), 0);
    pgp[hLogMgr] = MakeLogMgr();
    Str(u"line", nullptr);
    EXPECT_FALSE(fs::exists(m_trace));
}

TEST_F(LogTest, LogToObjHandsTheRecordToTheReceiver)
{
    pgp[hLogMgr] = MakeLogMgr();
    Receiver r;
    MSGS_LogToObj m{u"hello", &r};
    System()->Msg(MSG_LogToObj, &m);
    // The receiver must get the very record that was sent, compared by address.
    EXPECT_EQ(r.got, &m);
}
