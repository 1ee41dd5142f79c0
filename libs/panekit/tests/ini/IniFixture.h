#pragma once
// The start-up script processor among doubles: a document manager that
// records what it is asked, a window manager whose Shift key the test holds,
// a system object that gives the test's command line and passes everything
// else to the real one, and recorders in the resource, menu and plug-in
// slots. Scripts and document sets are files in a scratch folder.

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <panekit.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "panekit/docs/IDocMgr.h"
#include "panekit/ini/IIniMgr.h"

// One load request as the document manager saw it.
struct IniLoadSeen {
    uint32_t id;             // MSG_DMgrLoadDoc or MSG_DMgrLoadDocCopy
    std::u16string path;
    bool placed;
    WINPLACE place;
    uint8_t open;
};

class IniDocMgr : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DMgrLoadDoc:
        case MSG_DMgrLoadDocCopy: {
            const auto* m = static_cast<const MSGS_DMgrLoadDoc*>(parm);
            loads.push_back({id, m->path, m->placement != nullptr, m->placement ? *m->placement : WINPLACE{}, m->open});
            return nullptr;
        }
        case MSG_DMgrIniLoadDoc:
            sets.push_back(KvNarrow(static_cast<IStr*>(parm)->StrText()));
            return reinterpret_cast<void*>(setAnswer);
        case MSG_DMgrWriteDocSet:
            static_cast<IStr*>(parm)->StrAppend(written.c_str());
            return nullptr;
        case MSG_DMgrSetCurDoc: ++curDocResets; return nullptr;
        case MSG_DMgrLoadDataDoc: ++dataDocLoads; return nullptr;
        }
        return nullptr;
    }
    std::vector<IniLoadSeen> loads;
    std::vector<std::string> sets;
    intptr_t setAnswer = 1;
    std::u16string written = u"LOADDOC \"/d/one.kvdwg\"\n";
    int curDocResets = 0;
    int dataDocLoads = 0;
};

class IniWinMgr : public IWinMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_WinMgrIsShiftDown ? MsgParmBool(shift) : nullptr; }
    bool shift = false;
};

// The real system object with the test's own argument list.
class IniSystem : public ISystem {
public:
    explicit IniSystem(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_SysArgv)
            return m_real->Msg(id, parm);
        if (parm)
            *static_cast<int*>(parm) = static_cast<int>(m_argv.size());
        return m_argv.data();
    }
    void SetArgs(const std::vector<std::u16string>& args)
    {
        m_args = args;
        m_argv.clear();
        for (std::u16string& a : m_args)
            m_argv.push_back(a.data());
    }

private:
    IMObject* m_real;
    std::vector<std::u16string> m_args;
    std::vector<char16_t*> m_argv;
};

// Keeps the id and the path of every message it gets.
class IniRecorder : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        if (id == MSG_RscLoadFile)
            paths.push_back(KvNarrow(static_cast<const char16_t*>(parm)));
        else if (id == MSG_MenuMgrLoadFile || id == MSG_XPLoad) {
            const auto* found = static_cast<const MSGS_SysFileFound*>(parm);
            if (found->bits & SYSFILE_FILE)
                paths.push_back(KvNarrow(found->path));
        }
        return nullptr;
    }
    size_t Count(uint32_t id) const
    {
        size_t n = 0;
        for (uint32_t i : ids)
            n += i == id;
        return n;
    }
    std::vector<uint32_t> ids;
    std::vector<std::string> paths;
};

class IniFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        char tmpl[] = "/tmp/kvini.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_realSystem = pgp[hSystem];
        m_system = new IniSystem(m_realSystem);
        m_system->SetArgs({u"korvane"});
        pgp[hSystem] = m_system;
        pgp[hDocMgr] = m_docs = new IniDocMgr();
        pgp[hWinMgr] = m_wm = new IniWinMgr();
        pgp[hRscMgr] = m_rsc = new IniRecorder();
        pgp[hMenuMgr] = m_menus = new IniRecorder();
        pgp[hXPMgr] = m_xp = new IniRecorder();
    }

    void TearDown() override
    {
        for (size_t slot : {hIniMgr, hDocMgr, hWinMgr, hRscMgr, hMenuMgr, hXPMgr}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        pgp[hSystem] = m_realSystem;
        m_system->Release();
        std::filesystem::remove_all(m_dir);
        KvCoreFixture::TearDown();
    }

    // Writes a file of the scratch folder, readable and writable by the user
    // alone unless a mode is given; answers its path.
    std::string Put(const std::string& name, const std::string& text, mode_t mode = 0600)
    {
        const std::string path = m_dir + "/" + name;
        KvWriteBytes(path, text);
        chmod(path.c_str(), mode);
        return path;
    }

    bool RunScript(const std::string& text, mode_t mode = 0600)
    {
        return ProcessIniFile(KvWide(Put("korvane.ini", text, mode)).c_str());
    }

    IIniMgr* Ini() { return AsView<IIniMgr>(pgp[hIniMgr]); }

    std::string m_dir;
    IMObject* m_realSystem = nullptr;
    IniSystem* m_system = nullptr;
    IniDocMgr* m_docs = nullptr;
    IniWinMgr* m_wm = nullptr;
    IniRecorder* m_rsc = nullptr;
    IniRecorder* m_menus = nullptr;
    IniRecorder* m_xp = nullptr;
};
