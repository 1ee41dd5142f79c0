// The metadata viewer over an object whose fields cover what the viewer
// tells apart: flags, type codes with and without a name, an enumeration
// with its entries, a display label; and the source line a click makes, in
// the edit field and, ended by CR LF, on the clipboard.

#include "../../../panekit/tests/window/WinFixture.h"
#include "basekit/core/GPShared.h"

#include <drawkit.h>

#include <string>
#include <vector>

#include "../../src/dialogs/CDlgMetadata.h"

namespace {

constexpr char16_t kModeTexts[] = u"Nothing\0Erase\0";
constexpr int32_t kModeValues[] = {0, 1, -1};

class DescribedObject : public CDbEntity {
public:
    DescribedObject() : CDbEntity(nullptr, nullptr) {}
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_MDMEnumObjData) {
            auto* m = static_cast<MSGS_MDMEnumObjData*>(MPPTR);
            Report(m, u"radius", &radius, MDT_LENGTH, nullptr, nullptr, u"Radius", 0);
            Report(m, u"locked", &flag, MDT_BOOL, nullptr, nullptr, nullptr, MDF_READONLY | MDF_DELATR);
            Report(m, u"alias", &radius, MDT_DOUBLE, nullptr, nullptr, nullptr, MDF_HIDDEN);
            Report(m, u"bits", &word, MDT_FLAG, nullptr, reinterpret_cast<const void*>(uintptr_t{4}), nullptr, 0);
            Report(m, u"odd100", &word, 100, nullptr, nullptr, nullptr, 0);
            Report(m, u"odd300", &word, 300, nullptr, nullptr, nullptr, 0);
            Report(m, u"mode", &mode, MDT_ENUM, kModeTexts, kModeValues, nullptr, 0);
            return nullptr;
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type, const char16_t* texts,
                       const void* table, const char16_t* display, uint32_t flags)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, texts, table, display, flags};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    double radius = 2.5;
    uint8_t flag = 0;
    uint32_t word = 0;
    int32_t mode = 0;
};

// Stands in the window manager's slot while a click is made: keeps the
// texts put on the clipboard and hands everything else on.
class ClipboardTap : public IMObject {
public:
    explicit ClipboardTap(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_WinMgrCopyText) {
            copied.push_back(static_cast<IStr*>(parm)->StrText());
            return nullptr;
        }
        return m_real->Msg(id, parm);
    }
    std::vector<std::u16string> copied;

private:
    IMObject* m_real;
};

} // namespace

class MetadataDlgTest : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        object = new DescribedObject();
        dlg = MakeDlgMetadata(object);
        ASSERT_NE(dlg, nullptr);
        IMObject* ctl = dlg->DlgGetCtl();
        grid = AsView<IDataGridCtl>(static_cast<IMObject*>(ctl->Msg(MSG_DbFindChildId, MsgParm(600))));
        edit = static_cast<IMObject*>(ctl->Msg(MSG_DbFindChildId, MsgParm(601)));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override
    {
        object->Release();
        WinFixture::TearDown();
    }
    std::vector<std::u16string> Row(uint32_t row)
    {
        std::vector<std::u16string> cells;
        for (uint32_t c = 0; c < 5; ++c) {
            const char16_t* t = grid->GridGetCellText(row, c);
            cells.push_back(t ? t : u"");
        }
        return cells;
    }
    // A click on a cell, as the grid reports a clickable one; what went to
    // the clipboard.
    std::vector<std::u16string> Click(uint32_t row)
    {
        // The timer thread's clock posts read the window manager's slot to
        // wake it: the tap is swapped in as the program swaps the slot, and
        // waited for, before it goes, by a wake-up that read it.
        IMObject* real = GPAcquire(hWinMgr);
        ClipboardTap tap(real);
        GPPublish(hWinMgr, &tap);
        MSGS_GridNotify n{grid, row, 1};
        dlg->Msg(MSG_GridCellChanged, &n);
        GPPublish(hWinMgr, real);
        if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
            mq->MQCancel(&tap, 0);
        return tap.copied;
    }
    std::u16string EditText()
    {
        const auto* t = static_cast<const char16_t*>(edit->Msg(MSG_EditGetText, nullptr));
        return t ? t : u"";
    }

    DescribedObject* object = nullptr;
    IDialog* dlg = nullptr;
    IDataGridCtl* grid = nullptr;
    IMObject* edit = nullptr;
};

TEST_F(MetadataDlgTest, EveryFieldAndEnumerationEntryHasItsRow)
{
    using Cells = std::vector<std::u16string>;
    const Cells rows[] = {
        {u"Label", u"DataType", u"TypeNr", u"Flags", u"DisplayLabel"},
        {u"radius", u"ENTDATA_DIST", u"34", u"", u"Radius"},
        {u"locked", u"ENTDATA_BOOL", u"10", u"MDF_RO MDF_DELATR ", u""},
        {u"alias", u"ENTDATA_DBL", u"31", u"MDF_ALIAS ", u""},
        {u"bits", u"*Unknown*", u"23", u"", u""},
        {u"odd100", u"*Unknown*", u"100", u"", u""},
        {u"odd300", u"*Unknown*", u"300", u"", u""},
        {u"mode", u"ENTDATA_ENUM", u"19", u"", u""},
        {u"", u"Nothing", u"0", u"", u""},
        {u"", u"Erase", u"1", u"", u""},
    };
    ASSERT_EQ(grid->GridGetRowCount(), std::size(rows));
    for (uint32_t r = 0; r < std::size(rows); ++r)
        EXPECT_EQ(Row(r), rows[r]) << "row " << r;
    EXPECT_EQ(EditText(), u"(click on item to generate code)");
}

TEST_F(MetadataDlgTest, AClickMakesTheSourceLineInTheFieldAndOnTheClipboard)
{
    const struct {
        uint32_t row;
        const char16_t* line;
    } cases[] = {
        {1, u"hMetadata->MDMObjSetData(hOBJECT,L\"radius\",&VARIABLE,ENTDATA_DIST);"},
        {9, u"hMetadata->MDMObjSetData(hOBJECT,L\"\",&VARIABLE,Erase);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::vector<std::u16string> copied = Click(c.row);
        EXPECT_EQ(EditText(), c.line);
        ASSERT_EQ(copied.size(), 1u);
        EXPECT_EQ(copied[0], std::u16string(c.line) + u"\r\n");
    }
    // The header row makes nothing.
    EXPECT_TRUE(Click(0).empty());
}

TEST_F(MetadataDlgTest, TheViewerStaysUsableAfterTheObjectWent)
{
    object->Release();
    object = new DescribedObject();   // released by the fixture
    const std::vector<std::u16string> copied = Click(2);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(EditText(), u"hMetadata->MDMObjSetData(hOBJECT,L\"locked\",&VARIABLE,ENTDATA_BOOL);");
}
