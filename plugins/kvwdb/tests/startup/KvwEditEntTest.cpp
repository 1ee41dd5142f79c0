// Asking a real drawing to edit one of its objects opens the object editor
// on that object, with the document as the editor's asker: the editor's
// start reaches whoever watches the document, and its grid lists the
// object's own fields. Asking with no object opens nothing.
#include <gtest/gtest.h>

#include <drawkit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "basekit/queue/IMsgQueue.h"
#include "basekit/subscribe/ISubscribe.h"
#include "panekit/controls/IDataGrid.h"
#include "panekit/window/WinApp.h"

namespace {

constexpr uint32_t kLineKind = 0x60002;
constexpr uint32_t kEditorGridId = 600;

// Watches the document for the editors that start with it as their asker.
class EditorWatch : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_SubNotify)
            return nullptr;
        const auto* n = static_cast<const MSGS_SubNotify*>(parm);
        if (n->msgId == MSG_DlgInit)
            started.push_back(static_cast<IMObject*>(n->parm));
        return nullptr;
    }
    std::vector<IMObject*> started;   // the editors' dialog controls
};

class KvwEditEnt : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        ASSERT_EQ(InitWinLib(0, nullptr, nullptr, 0, u"kvtest"), 0);
        const std::string share = KV_BUILD_SHARE_DIR;
        const std::u16string script = std::u16string(share.begin(), share.end()) + u"/korvane.ini";
        ASSERT_TRUE(ProcessIniFile(script.c_str()));
        doc = static_cast<IMObject*>(
            pgp[hDocMgr]->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(u"/tmp/kveditent.kvw")));
        ASSERT_NE(doc, nullptr);
        MSGS_SubAdd watch{MSG_DlgInit, &watcher};
        doc->Msg(MSG_SubAdd, &watch);
    }
    void TearDown() override
    {
        for (IMObject* ctl : watcher.started)
            ctl->Msg(MSG_DlgEnd, nullptr);
        Settle();
        if (doc) {
            doc->Msg(MSG_SubRemove, &watcher);
            doc->Release();
        }
        EndWinLib();
        InitGPPtrs();
    }
    void Settle()
    {
        for (int i = 0; i < 10; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    // The texts of a grid's first column below its header.
    static std::vector<std::u16string> Tags(IDataGridCtl* grid)
    {
        std::vector<std::u16string> tags;
        for (uint32_t row = 1; row < grid->GridGetRowCount(); ++row) {
            const char16_t* t = grid->GridGetCellText(row, 0);
            tags.emplace_back(t ? t : u"");
        }
        return tags;
    }

    IMObject* doc = nullptr;
    EditorWatch watcher;
};

} // namespace

TEST_F(KvwEditEnt, TheDocumentOpensTheEditorOnTheObjectItIsAskedToEdit)
{
    MSGS_DocMakeEnt make{kLineKind, nullptr};
    auto* line = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    ASSERT_NE(line, nullptr);
    const GPOINT2D p1{12.5, -3.0};
    ASSERT_TRUE(MDMObjSetData(line, u"p1", &p1, MDT_PT2));

    const struct Case {
        const char* what;
        IMObject* entity;
        size_t editors;   // open after the request
    } cases[] = {
        {"no object", nullptr, 0},
        {"a line", line, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSGS_DocEditEnt edit{0, c.entity};
        EXPECT_EQ(doc->Msg(MSG_DocEditEnt, &edit), nullptr);
        Settle();
        EXPECT_EQ(watcher.started.size(), c.editors);
    }
    ASSERT_EQ(watcher.started.size(), 1u);
    auto* grid = AsView<IDataGridCtl>(
        static_cast<IMObject*>(watcher.started[0]->Msg(MSG_DbFindChildId, MsgParm(kEditorGridId))));
    ASSERT_NE(grid, nullptr);
    // The rows are the line's: both of its ends, the first as it was set.
    const std::vector<std::u16string> tags = Tags(grid);
    bool sawP1 = false, sawP2 = false;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] == u"p1") {
            sawP1 = true;
            const char16_t* value = grid->GridGetCellText(uint32_t(i + 1), 1);
            ASSERT_NE(value, nullptr);
            EXPECT_NE(std::u16string(value).find(u"12.5"), std::u16string::npos);
        }
        sawP2 = sawP2 || tags[i] == u"p2";
    }
    EXPECT_TRUE(sawP1);
    EXPECT_TRUE(sawP2);
    line->Release();
}
