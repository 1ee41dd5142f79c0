// Paths of any length through every caller that takes one: a spec relative
// to the "@" base folder, set to a folder a thousand units deep, is expanded
// by each caller and must name the file whole. A path cut at the old fixed
// size names no file (or a different text) and the row fails.

#include <KvCoreFixture.h>
#include <KvTestText.h>
#include <drawkit.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "basekit/core/ObjRef.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "basekit/images/IImage.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/settings/ISettingsMgr.h"
#include "basekit/strings/IStr.h"
#include "basekit/protocol/ToolsMsgs.h"
#include "basekit/services/SvcExpandedPath.h"
#include "drawkit/script/IMacroMgr.h"
#include "drawkit/tools/ToolsMgr.h"
#include "panekit/controls/IMakeMgr.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/session/ISessionMgr.h"

namespace {

namespace fs = std::filesystem;

// Folder names as long as most file systems allow, enough of them for a
// path of at least this many units.
constexpr size_t kLongPathUnits = 1000;
// Folders of 200 copies of one letter, a, b, c and so on, are added until the path passes 1000
// units. This stays under the usual 255-byte name limit.
constexpr size_t kFolderNameUnits = 200;

// Stands in for the script manager the macro manager needs.
class LongPathScripts : public IScriptMgr {
public:
    // This manager answers null to every message. The macro case puts it in hScriptMgr for one
    // call only.
    void* Msg(uint32_t, void*) override { return nullptr; }
};

// Stands in for the control maker: keeps the text of a tool file it runs.
class LongPathMakeMgr : public IMObject {
public:
    // The text it records is compared with the tool file's bytes, which shows the file was read
    // whole.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MakeMgrRunScript)
            ran = static_cast<const MSGS_MakeMgrRunScript*>(parm)->text;
        return nullptr;
    }
    std::u16string ran;
};

class LongPathCallers : public KvCoreFixture {
public:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The process id in the root's name keeps test processes that run at the same time apart.
        m_root = fs::temp_directory_path() / ("kvlongpath" + std::to_string(::getpid()));
        fs::path deep = m_root;
        // Under a short temporary folder such as /tmp, five 201-unit steps carry the path past
        // 1000 units.
        for (char c = 'a'; deep.native().size() < kLongPathUnits; ++c)
            deep /= std::string(kFolderNameUnits, c);
        fs::create_directories(deep);
        m_deep = KvWide(deep.string());
        ASSERT_GE(m_deep.size(), kLongPathUnits);
        // The cases expect "@name" to expand to m_deep + "/name", and that expectation rests on
        // this call.
        Services()->Msg(MSG_SvcWCopy2, m_deep.data());
        // The user's settings folder lies in the deep folder too.
        const char* was = std::getenv("XDG_CONFIG_HOME");
        m_savedConfig = was ? was : "";
        setenv("XDG_CONFIG_HOME", (deep / "config").c_str(), 1);
        // The paths are set up again after the variable changes, so that %UserAppData now comes
        // from inside the deep folder. The ASSERT below checks that it lies deeper than m_deep.
        System()->SysInitPaths();
        m_userFolder = SvcExpandedPath(u"%UserAppData");
        ASSERT_GT(m_userFolder.size(), m_deep.size());
        // The session and tools cases write into this folder, so it must exist first.
        fs::create_directories(fs::path(KvNarrow(m_userFolder.c_str())));
    }
    void TearDown() override
    {
        // An empty saved value is treated as unset, so a variable that was set but empty is
        // removed rather than restored.
        if (m_savedConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1);
        // The config folder lies inside the root, so one remove_all deletes everything the test
        // made.
        fs::remove_all(m_root);
        KvCoreFixture::TearDown();
    }

    // Writes the file under the deep folder and answers its whole path.
    std::u16string Write(const std::string& name, const std::string& bytes)
    {
        // Files are written through the narrow full path, and only the callers under test read
        // them through "@".
        KvWriteBytes(fs::path(KvNarrow(m_deep.c_str())) / name, bytes);
        return m_deep + u"/" + KvWide(name);
    }

    fs::path m_root;
    std::u16string m_deep;
    std::u16string m_userFolder;   // %UserAppData, under the deep folder
    std::string m_savedConfig;
};

struct LongPathCase {
    const char* name;
    // This returns true only when the caller reached the file, or the text, by its whole expanded
    // path.
    std::function<bool(LongPathCallers&)> arrivesWhole;
};

TEST_F(LongPathCallers, AThousandUnitPathArrivesWholeThroughEveryCaller)
{
    const LongPathCase cases[] = {
        {"a string expands its path",
         [](LongPathCallers& t) {
             ObjRef<IStr> s(MakeStr(u"@plan.kv"));
             s->StrExpandPath();
             return s->StrText() == t.m_deep + u"/plan.kv";
         }},
        {"a string scans a path",
         [](LongPathCallers& t) {
             ObjRef<IStr> s(MakeStr(u"\"@plan.kv\" rest"));
             ObjRef<IStr> out(MakeStr());
             IStr* into = out.Get();
             return s->StrScanPath(&into) && out->StrText() == t.m_deep + u"/plan.kv";
         }},
        {"the settings manager reads its file",
         [](LongPathCallers& t) {
             t.Write("app.ini", "[Main]\nColour=blue\n");
             ObjRef<ISettingsMgr> settings(MakeSettingsMgr(u"@app.ini"));
             // The fallback "none" means that a file which was not found yields "none" instead of
             // "blue".
             const char16_t* got = settings ? settings->StgGetText(u"Main", u"Colour", u"none") : nullptr;
             return got && std::u16string(got) == u"blue";
         }},
        {"an image file loads",
         [](LongPathCallers& t) {
             ObjRef<IImage> pic(MakeImage(3, 2));
             // The picture is saved by its full path, so only the load goes through the "@" spec.
             if (!pic || !SaveBmpFile(pic.Get(), (t.m_deep + u"/pic.bmp").c_str()))
                 return false;
             ObjRef<IImage> read(LoadImgFile(u"@pic.bmp"));
             // A width of 3 confirms that the image read back is the one written.
             return read && read->ImgGetBits()->width == 3u;
         }},
        {"the resource manager loads a file and keeps its folder",
         [](LongPathCallers& t) {
             t.Write("main.rsc", "XPID 0\n*1 from file\nEND\n");
             ObjRef<IRscMgr> rsc(MakeRscMgr());
             // Index 0 is expected to hold the loaded file's folder with a trailing slash.
             return rsc && rsc->RscLoadFile(u"@main.rsc") && rsc->RscText(0) == t.m_deep + u"/";
         }},
        {"the menu manager loads a found file",
         [](LongPathCallers& t) {
             t.Write("disk.mnu", "7 disk menus\r\n2,1,0,Disk,,d;\r\n");
             ObjRef<IMenuMgr> menus(MakeMenuMgr());
             const MSGS_SysFileFound found{u"@disk.mnu", SYSFILE_FILE, 0};
             return menus && menus->MenuMgrLoadFile(&found);
         }},
        {"the macro manager loads a file",
         [](LongPathCallers& t) {
             t.Write("long.mac", "MACRO D\nX\nENDM\n");
             LongPathScripts scripts;
             // The stub lives on the stack, so its slot is cleared before the lambda returns.
             pgp[hScriptMgr] = &scripts;
             IMacroMgr* macros = MakeMacroMgr();
             const bool loaded = macros && macros->MacroLoadFile(u"@long.mac") && macros->MacroRun(u"D");
             if (macros)
                 macros->Release();
             pgp[hScriptMgr] = nullptr;
             return loaded;
         }},
        {"the session manager writes its file in the user's folder",
         [](LongPathCallers& t) {
             IMObject* session = MakeSessionMgr();
             if (!session)
                 return false;
             // The file is checked only after Release, so the save counted here happens in that
             // call or before it.
             session->Msg(MSG_SessAllowSave, nullptr);
             session->Release();
             return fs::exists(fs::path(KvNarrow((t.m_userFolder + u"/session.ini").c_str())));
         }},
        {"the tools manager reads a tool file from the user's folder",
         [](LongPathCallers& t) {
             const fs::path file(KvNarrow((t.m_userFolder + u"/tools.ini").c_str()));
             KvWriteBytes(file, "TOOLS\n");
             ::chmod(file.c_str(), 0644);
             LongPathMakeMgr makeMgr;
             pgp[hMakeMgr] = &makeMgr;
             IMObject* tools = MakeToolsMgr();
             // Only the bare name is given, so finding the file depends on the tools manager
             // looking in the user's folder.
             MSGS_ToolsLoadRsc load{u"tools.ini", nullptr};
             const bool loaded = tools && MsgBool(tools->Msg(MSG_ToolsLoadRsc, &load));
             if (tools)
                 tools->Release();
             pgp[hMakeMgr] = nullptr;
             return loaded && makeMgr.ran == u"TOOLS\n";
         }},
    };
    for (const LongPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.arrivesWhole(*this));
    }
}

}  // namespace
