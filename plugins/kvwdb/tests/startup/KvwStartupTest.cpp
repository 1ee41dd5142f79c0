// The program's own start-up script, run as the program runs it: it loads
// the plug-in from where the build puts it, the plug-in registers the drawing
// types with the document manager, which then hands every drawing extension
// to it, and the plug-in's resource script gives its texts; on an account
// without a documents folder, the default drawing's automatic save makes
// the folder it is named in.
#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <filesystem>
#include <string>

#include "basekit/services/SvcExpandedPath.h"
#include "drawkit/docsvc/IDocFile.h"
#include "panekit/window/WinApp.h"

namespace {

class KvwStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        ASSERT_EQ(InitWinLib(0, nullptr, nullptr, 0, u"kvtest"), 0);
        ASSERT_NE(pgp[hDocMgr], nullptr);
    }
    void TearDown() override
    {
        EndWinLib();
        InitGPPtrs();
    }
    static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
    // The default script as the build stages it beside the resources.
    static std::u16string DefaultScript() { return Wide(KV_BUILD_SHARE_DIR) + u"/korvane.ini"; }
    static IMObject* PlugIn()
    {
        auto* list = GPObj<IDbObject>(hXPList);
        return list ? list->DbFindChildId(4096) : nullptr;
    }
};

} // namespace

TEST_F(KvwStartup, TheDefaultScriptLoadsThePlugInWhoseTypesAndTextsTheProgramThenHas)
{
    ASSERT_TRUE(ProcessIniFile(DefaultScript().c_str()));
    IMObject* plugIn = PlugIn();
    ASSERT_NE(plugIn, nullptr);
    EXPECT_EQ(MsgU32(plugIn->Msg(MSG_DbOType, nullptr)), 0x10002u);
    for (const char16_t* ext : {u".kv7", u".kt7", u".kg7", u".ks7", u".kvdwg", u".kvtpl", u".kvlib", u".kvcat",
             u".kvw", u".kvt", u".ksc"}) {
        const std::u16string path = u"/tmp/plan" + std::u16string(ext);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        auto* doc = static_cast<IMObject*>(pgp[hDocMgr]->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(path.c_str())));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->Msg(MSG_DocGetDb, nullptr), plugIn);
        EXPECT_EQ(MsgU32(doc->Msg(MSG_DbOType, nullptr)), 0x50002u);
        doc->Release();
    }
    EXPECT_EQ(pgp[hDocMgr]->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(u"/tmp/plan.txt")), nullptr);

    // The plug-in's resource script gives its listing texts. (A library is
    // loaded once per process, so this is the same run.)
    auto* xp = GPObj<IXPMgr>(hXPMgr);
    ASSERT_NE(xp, nullptr);
    int32_t slot = xp->XPSlot(4096);
    ASSERT_GE(slot, 16);
    const uint32_t base = static_cast<uint32_t>(slot) << 16;
    for (uint32_t n : {100u, 193u}) {
        SCOPED_TRACE(n);
        const std::u16string text = RscText(base + n);
        EXPECT_NE(text.find(u"%1"), std::u16string::npos);
        EXPECT_NE(text.find(u"%6"), std::u16string::npos);
    }
    EXPECT_NE(std::u16string(RscText(base + 100)).find(u"%11"), std::u16string::npos);
}

TEST_F(KvwStartup, TheDefaultDrawingsAutomaticSaveMakesTheMissingDocumentsFolder)
{
    namespace fs = std::filesystem;
    // The test program's home is new and empty, as on a fresh account.
    const fs::path documents(SvcExpandedPath(u"%Documents"));
    ASSERT_FALSE(documents.empty());
    ASSERT_FALSE(fs::exists(documents));
    ASSERT_TRUE(ProcessIniFile(DefaultScript().c_str()));
    auto* drawing = GPObj<IDocFile>(hCurDoc);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(fs::path(drawing->DocGetName()), documents / "Untitled.kvdwg");

    drawing->DocSetModified();
    pgp[hDocMgr]->Msg(MSG_DMgrAutoSaveTick, nullptr);
    EXPECT_TRUE(fs::is_directory(documents));
    EXPECT_TRUE(fs::is_regular_file(documents / "Untitled.kvdwg"));
}
