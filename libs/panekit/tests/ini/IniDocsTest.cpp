// The start-up script with the real document manager and a plug-in that
// brings a document type: the script loads the plug-in and opens a
// document of its type in a window; the document set written back opens
// that document again at the next start.

#include <KvTestText.h>

#include <filesystem>
#include <string>

#include "../window/WinFixture.h"
#include "panekit/docs/IDocMgr.h"
#include "panekit/ini/IIniMgr.h"

class IniDocs : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        char tmpl[] = "/tmp/kvinidocs.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override
    {
        WinFixture::TearDown();
        std::filesystem::remove_all(m_dir);
    }
    bool Run(const std::string& script)
    {
        const std::string path = m_dir + "/korvane.ini";
        KvWriteBytes(path, script);
        return ProcessIniFile(KvWide(path).c_str());
    }
    static IMObject* Find(const std::string& path)
    {
        const std::u16string wide = KvWide(path);
        return static_cast<IMObject*>(pgp[hDocMgr]->Msg(MSG_DMgrFindDoc, const_cast<char16_t*>(wide.c_str())));
    }
    static int32_t ViewedDocs() { return MsgI32(pgp[hDocMgr]->Msg(MSG_DMgrCountViewedDocs, nullptr)); }

    std::string m_dir;
};

TEST_F(IniDocs, AScriptLoadsTheTypesPlugInOpensItsDocumentAndTheSetReopensIt)
{
    const std::filesystem::path plugin(KV_TESTDOCXP_PATH);
    const std::string doc = m_dir + "/plan.kvtest";
    const std::string set = m_dir + "/docset.ini";
    KvWriteBytes(doc, "test document\n");
    const std::string load = "LOADXP \"" + plugin.parent_path().string() + "/" + plugin.filename().string() + "\"\n";
    ASSERT_TRUE(Run(load + "LOADDOC \"" + doc + "\" 120 80 500 400 0\nLOADDOCSET \"" + set + "\"\nEND\n"));
    ASSERT_NE(Find(doc), nullptr);
    EXPECT_EQ(ViewedDocs(), 1);

    AsView<IIniMgr>(pgp[hIniMgr])->IniSaveDocSet();
    const std::string written = KvReadBytes(set);
    EXPECT_EQ(written, "LOADDOC \"" + doc + "\"\nVIEW 1\n");

    // The next start: the script names no document, the set brings it back.
    WinFixture::TearDown();
    WinFixture::SetUp();
    ASSERT_TRUE(Run(load + "LOADDOCSET \"" + set + "\"\nEND\n"));
    EXPECT_NE(Find(doc), nullptr);
    EXPECT_EQ(ViewedDocs(), 1);
}
