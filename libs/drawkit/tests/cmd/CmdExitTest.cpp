// EXIT typed on the command line: every open document saves itself
// quietly, then the document set is written and the program quits, unless
// a document still holds work it could not save quietly: that one asks,
// and the program stays.

#include "CmdFixture.h"

#include <drawkit/cmd/ExitQuery.h>

namespace {

// The object kind of a document (the drawing document's): the list's walk
// hands out objects of a kind with a high word only.
constexpr uint32_t kExitDocKind = 0x50002;

// A document of the open-document list: its quiet save leaves it changed or
// not, and it asks about unsaved work at the end when still changed.
class ExitDocDouble : public CDbObject {
public:
    ExitDocDouble(IMObject* list, bool savesQuietly) : CDbObject(list, 0), m_savesQuietly(savesQuietly) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(kExitDocKind);
        case MSG_DocSaveIfModified:
            heard.push_back(id);
            if (m_savesQuietly)
                changed = false;
            return nullptr;
        case MSG_DocQueryClose:
            heard.push_back(id);
            queryParm = MsgU32(parm);
            return MsgParm(changed && queryParm == DOCQUERY_EXIT ? 1u : 0u);
        }
        return CDbObject::Msg(id, parm);
    }
    bool changed = true;
    uint32_t queryParm = 0;
    std::vector<uint32_t> heard;

private:
    bool m_savesQuietly;
};

class CmdExit : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        m_realSystem = pgp[hSystem];
        pgp[hSystem] = &system;
        pgp[hIniMgr] = &ini;
        list = DbMakeList(nullptr, 0x20006, u"Documents");
        pgp[hDocList] = list;
    }
    void TearDown() override
    {
        for (ExitDocDouble* d : docs)
            d->Release();
        docs.clear();
        if (list)
            list->Release();
        pgp[hDocList] = nullptr;
        pgp[hIniMgr] = nullptr;
        pgp[hSystem] = m_realSystem;
        CmdFixture::TearDown();
    }
    ExitDocDouble* Doc(bool savesQuietly)
    {
        docs.push_back(new ExitDocDouble(list, savesQuietly));
        return docs.back();
    }

    MsgRecorder system, ini;
    IDbList* list = nullptr;
    std::vector<ExitDocDouble*> docs;

private:
    IMObject* m_realSystem = nullptr;
};

} // namespace

TEST_F(CmdExit, QuitsOnlyWhenNoDocumentKeepsWorkItCouldNotSaveQuietly)
{
    const struct {
        const char* what;
        std::vector<bool> savesQuietly;   // one entry per open document
        bool quits;
    } cases[] = {
        {"no document", {}, true},
        {"every document saved quietly", {true, true}, true},
        {"the second could not be saved", {true, false}, false},
        {"neither could be saved", {false, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        system.got.clear();
        ini.got.clear();
        for (bool saves : c.savesQuietly)
            Doc(saves);
        Type(u"EXIT");
        EXPECT_EQ(system.Count(MSG_SysQuit), c.quits ? 1 : 0);
        EXPECT_EQ(ini.Count(MSG_IniSaveDocSet), c.quits ? 1 : 0);
        int asked = 0;
        for (ExitDocDouble* d : docs) {
            ASSERT_FALSE(d->heard.empty());
            // Every document saves before any is asked.
            EXPECT_EQ(d->heard.front(), uint32_t(MSG_DocSaveIfModified));
            if (d->heard.size() > 1) {
                EXPECT_EQ(d->queryParm, DOCQUERY_EXIT);
                asked += d->changed ? 1 : 0;
            }
        }
        // One question at a time: the first document still changed asks.
        EXPECT_EQ(asked, c.quits ? 0 : 1);
    }
}
