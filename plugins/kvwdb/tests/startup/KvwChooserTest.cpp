// The choosers of a drawing document's entries on a real new drawing that
// the program's own start-up script made possible: each table opens its
// chooser for the document, a pick answers once with an entry the
// document knows by that name, the close box answers once with nothing,
// and a chooser told that its asker is gone answers nothing.
#include <gtest/gtest.h>

#include <drawkit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "basekit/queue/IMsgQueue.h"
#include "panekit/window/WinApp.h"

namespace {

struct ChooserAnswer {
    uint32_t msg;
    std::u16string name;
    uint32_t id;
    void* data;
};

class ChooserAsker : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_LayerSelected:
        case MSG_LStyleSelected:
        case MSG_FStyleSelected:
        case MSG_FontSelected: {
            const auto* r = static_cast<const MSGS_SelResult*>(parm);
            heard.push_back({id, r->name ? r->name : u"", r->id, r->data});
            break;
        }
        }
        return nullptr;
    }
    std::vector<ChooserAnswer> heard;
};

// One table's chooser: how the document is asked for it, how it answers and
// how the document finds an entry by name.
struct TableChooser {
    const char* what;
    uint32_t open;
    uint32_t answer;
    uint32_t findByName;
    uint32_t curId;       // the document's current entry's id
    bool samples;         // a strip of samples, else a grid of names
};

const TableChooser kTableChoosers[] = {
    {"layers", MSG_LayerSelectDlg, MSG_LayerSelected, MSG_LayerFindByName, MSG_LayerGetCurId, false},
    {"line styles", MSG_LStyleSelectDlg, MSG_LStyleSelected, MSG_LStyleFindByName, MSG_LStyleGetCurId, true},
    {"fill styles", MSG_FStyleSelectDlg, MSG_FStyleSelected, MSG_FStyleFindByName, MSG_FStyleGetCurId, true},
    {"fonts", MSG_FontSelectDlg, MSG_FontSelected, MSG_FontFindByName, MSG_FontGetCurId, false},
};

int kChooserData = 0;   // its address is the caller's data

class KvwChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        ASSERT_EQ(InitWinLib(0, nullptr, nullptr, 0, u"kvtest"), 0);
        // The strip of the sample choosers, as the command manager brings
        // it in the program.
        auto* makers = GPObj<IMakeMgr>(hMakeMgr);
        ASSERT_NE(makers, nullptr);
        makers->MakeMgrAddKeyword(CTLTYPE_GTHUMBNAILS, u"GTHUMBNAILS",
                                  static_cast<IMObject* (*)(const char16_t**, IMObject**)>(&MakeGThumbnails));
        const std::string share = KV_BUILD_SHARE_DIR;
        const std::u16string script = std::u16string(share.begin(), share.end()) + u"/korvane.ini";
        ASSERT_TRUE(ProcessIniFile(script.c_str()));
        doc = static_cast<IMObject*>(
            pgp[hDocMgr]->Msg(MSG_DMgrMakeHiddenDoc, const_cast<char16_t*>(u"/tmp/kvchooser.kvw")));
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        Drain();
        if (doc)
            doc->Release();
        EndWinLib();
        InitGPPtrs();
    }
    void Drain()
    {
        for (int i = 0; i < 10; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    IDialog* Open(const TableChooser& c)
    {
        const uint32_t current = MsgU32(doc->Msg(c.curId, nullptr));
        MSGS_SelectDlg ask{nullptr, 0, 0, current, &asker, &kChooserData};
        return static_cast<IDialog*>(doc->Msg(c.open, &ask));
    }

    IMObject* doc = nullptr;
    ChooserAsker asker;
};

} // namespace

TEST_F(KvwChooser, APickAnswersOnceWithAnEntryTheDocumentKnowsByThatName)
{
    for (const TableChooser& c : kTableChoosers) {
        SCOPED_TRACE(c.what);
        asker.heard.clear();
        IDialog* dlg = Open(c);
        ASSERT_NE(dlg, nullptr);
        // The first name, or the sample shown as chosen; twice, as a
        // second click before the end arrives.
        for (int click = 0; click < 2; ++click) {
            if (c.samples) {
                IMObject* strip = static_cast<IMObject*>(dlg->DlgGetCtl()->Msg(MSG_DbFindChildId, MsgParm(1710)));
                ASSERT_NE(strip, nullptr);
                dlg->Msg(MSG_GCtlItemPicked, strip->Msg(MSG_GCtlGetSel, nullptr));
            } else {
                MSGS_GridNotify pick{nullptr, 1, 0};
                dlg->Msg(MSG_GridCellChanged, &pick);
            }
        }
        Drain();
        ASSERT_EQ(asker.heard.size(), 1u);
        const ChooserAnswer& a = asker.heard[0];
        EXPECT_EQ(a.msg, c.answer);
        EXPECT_EQ(a.data, &kChooserData);
        EXPECT_FALSE(a.name.empty());
        EXPECT_NE(a.id, 0u);
        EXPECT_EQ(MsgU32(doc->Msg(c.findByName, const_cast<char16_t*>(a.name.c_str()))), a.id);
        if (c.samples) {   // the current sample was shown chosen
            EXPECT_EQ(a.id, MsgU32(doc->Msg(c.curId, nullptr)));
        }
    }
}

TEST_F(KvwChooser, TheCloseBoxAnswersNothingChosenAndAForgottenAskerHearsNothing)
{
    for (const TableChooser& c : kTableChoosers) {
        SCOPED_TRACE(c.what);
        asker.heard.clear();
        IDialog* closed = Open(c);
        ASSERT_NE(closed, nullptr);
        closed->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        Drain();
        ASSERT_EQ(asker.heard.size(), 1u);
        EXPECT_EQ(asker.heard[0].msg, c.answer);
        EXPECT_EQ(asker.heard[0].id, 0u);
        EXPECT_EQ(asker.heard[0].data, &kChooserData);

        IDialog* forgotten = Open(c);
        ASSERT_NE(forgotten, nullptr);
        forgotten->Msg(MSG_CtlChildDlgDone, nullptr);
        Drain();
        EXPECT_EQ(asker.heard.size(), 1u);
    }
}
