// The updater message's road: only an updater that passes the plug-in file
// rule starts, with exactly its path and "-update", and only then does the
// program end; otherwise the user is told why.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ShellFixture.h"
#include "basekit/system/ISystem.h"
#include "hostkit/Utf.h"
#include "update/Updater.h"

namespace {

// The system object in front of the real one: it starts programs through
// the real one but waits for them, and keeps the quit it is asked for.
class SystemRecorder : public ISystem {
public:
    explicit SystemRecorder(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysRunProgram) {
            MSGS_SysRunProgram waited = *static_cast<MSGS_SysRunProgram*>(parm);
            ++runs;
            waitFlag = waited.wait;
            waited.wait = 1;
            return m_real->Msg(id, &waited);
        }
        if (id == MSG_SysQuit) {
            ++quits;
            return nullptr;
        }
        return m_real->Msg(id, parm);
    }
    int runs = 0;
    int quits = 0;
    uint8_t waitFlag = 1;

private:
    IMObject* m_real;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

class Updater : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        char folder[] = "/tmp/kvupdater-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        m_real = pgp[hSystem];
        system = std::make_unique<SystemRecorder>(m_real);
        pgp[hSystem] = system.get();
    }
    void TearDown() override
    {
        pgp[hSystem] = m_real;
        for (const char* name : {"/update", "/argv"})
            unlink((m_folder + name).c_str());
        rmdir(m_folder.c_str());
        ShellFixture::TearDown();
    }
    // An updater that writes its argument vector, one per line, beside itself.
    std::u16string WriteUpdater(mode_t mode)
    {
        const std::string path = m_folder + "/update";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/argv\"\n";
        }
        chmod(path.c_str(), mode);
        return hk::Utf8ToUtf16(path);
    }

    std::string m_folder;
    IMObject* m_real = nullptr;
    std::unique_ptr<SystemRecorder> system;
};

const std::u16string kNoneText = u"Korvane is updated through your system's software packages.";
const std::u16string kRefusedText =
    u"The updater in the resource folder was not started: it must belong to you or to the system, "
    u"and nobody else may change it.";

TEST_F(Updater, ATrustedUpdaterStartsWithExactlyItsPathAndUpdateAndTheProgramEnds)
{
    const std::u16string path = WriteUpdater(0700);
    EXPECT_TRUE(RunUpdater(path));
    EXPECT_EQ(system->runs, 1);
    EXPECT_EQ(system->waitFlag, 0);
    EXPECT_EQ(system->quits, 1);
    EXPECT_EQ(ReadAll(m_folder + "/argv"), m_folder + "/update\n-update\n");
    EXPECT_TRUE(LabelsShowing(kNoneText).empty());
}

TEST_F(Updater, NoUpdaterShowsAnAlertAndTheProgramGoesOn)
{
    EXPECT_FALSE(RunUpdater(hk::Utf8ToUtf16(m_folder + "/update")));
    EXPECT_FALSE(RunUpdater(u""));
    EXPECT_EQ(LabelsShowing(kNoneText).size(), 2u);
    EXPECT_EQ(system->runs, 0);
    EXPECT_EQ(system->quits, 0);
}

TEST_F(Updater, AnUpdaterOthersMayChangeDoesNotStart)
{
    for (mode_t mode : {mode_t(0770), mode_t(0707)}) {
        const std::u16string path = WriteUpdater(mode);
        EXPECT_FALSE(RunUpdater(path)) << std::oct << mode;
    }
    EXPECT_EQ(StartUpdater(hk::Utf8ToUtf16(m_folder)), UpdaterStart::kRefused);
    EXPECT_EQ(LabelsShowing(kRefusedText).size(), 2u);
    EXPECT_EQ(system->runs, 0);
    EXPECT_EQ(system->quits, 0);
    EXPECT_EQ(ReadAll(m_folder + "/argv"), "");
}
