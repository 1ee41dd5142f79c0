// The object editor over a test object whose fields cover the types the
// editor treats apart (toggles, flag bits, an enumeration, strings, inline
// text with and without a stated capacity, a colour, table references,
// read-only and unnamed fields, an attribute's deletion row), on the real
// grid, the real popups and the real choosers of a document double; and
// how it follows the document and the object through the notices.

#include "SelectFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr char16_t kEditModes[] = u"Off\0Snap\0Grid\0";
constexpr int32_t kEditModeValues[] = {0, 4, 9, -1};
constexpr uint32_t kEditTextUnits = 5;   // four units and the terminator

// A child whose last release the test can see, standing in for an
// attribute: its owner's field list stops naming it once it has gone.
class EditChild : public CDbObject {
public:
    explicit EditChild(bool* gone) : CDbObject(nullptr, 0), m_gone(gone) {}
    ~EditChild() override { *m_gone = true; }

private:
    bool* m_gone;
};

class EditObject : public CDbEntity {
public:
    EditObject(IMObject* doc, uint32_t id) : CDbEntity(nullptr, nullptr), m_doc(doc), m_id(id)
    {
        name = MakeStr(u"first");
        child = new EditChild(&childGone);
    }
    ~EditObject() override
    {
        if (name)
            name->Release();
        if (note)
            note->Release();
        if (!childGone)
            child->Release();
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntGetDoc: return m_doc;
        case MSG_DbId: return MsgParm(m_id);
        case MSG_EntDataChanged: changed.push_back(MPPTR); return nullptr;
        case MSG_MDMEnumObjData: return OnEnum(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    enum Row : uint32_t {
        kRowVisible = 1, kRowBits, kRowMode, kRowName, kRowNote, kRowCode, kRowFixed, kRowColor, kRowLayer,
        kRowFont, kRowLocked, kRowPoints, kRowFirst, kRowSecond, kRowThird, kRowAfter, kRowAgain, kRowAtr,
    };

    uint8_t visible = 0;
    uint32_t bits = 0x10;
    int32_t mode = 4;
    IStr* name = nullptr;
    IStr* note = nullptr;                 // none until typed
    char16_t code[kEditTextUnits] = u"ab";
    char16_t fixed[8] = u"keep";          // states no capacity
    uint32_t color = 0xFF00FF00;
    uint32_t layer = 11;
    uint32_t font = 12;
    uint32_t locked = 7;
    int32_t list[4] = {1, 2, 3, 4};
    EditChild* child;
    bool childGone = false;
    std::vector<void*> changed;

private:
    void* OnEnum(MSGS_MDMEnumObjData* m)
    {
        Report(m, u"visible", &visible, MDT_BOOL, nullptr, nullptr, u"Visible", 0);
        Report(m, u"bits", &bits, MDT_FLAG, nullptr, reinterpret_cast<const void*>(uintptr_t{0x3}), nullptr, 0);
        Report(m, u"mode", &mode, MDT_ENUM, kEditModes, kEditModeValues, nullptr, 0);
        Report(m, u"name", &name, MDT_STR, nullptr, nullptr, nullptr, 0);
        Report(m, u"note", &note, MDT_STR, nullptr, nullptr, nullptr, 0);
        Report(m, u"code", code, MDT_TEXT2, nullptr, MdmTextCapacity(kEditTextUnits), nullptr, 0);
        Report(m, u"fixed", fixed, MDT_TEXT2, nullptr, nullptr, nullptr, 0);
        Report(m, u"color", &color, MDT_COLOR, nullptr, nullptr, nullptr, 0);
        Report(m, u"layer", &layer, MDT_LAYER, nullptr, nullptr, nullptr, 0);
        Report(m, u"font", &font, MDT_REF66, nullptr, nullptr, nullptr, 0);
        Report(m, u"locked", &locked, MDT_UINT32, nullptr, nullptr, nullptr, MDF_READONLY);
        Report(m, u"points", nullptr, MDT_PTS2, nullptr, nullptr, nullptr, 0);
        Report(m, nullptr, &list[0], MDT_INT32, nullptr, nullptr, nullptr, 0);
        Report(m, nullptr, &list[1], MDT_INT32, nullptr, nullptr, nullptr, 0);
        Report(m, nullptr, &list[2], MDT_INT32, nullptr, nullptr, nullptr, 0);
        Report(m, u"after", &list[3], MDT_INT32, nullptr, nullptr, nullptr, 0);
        Report(m, nullptr, &list[0], MDT_INT32, nullptr, nullptr, nullptr, 0);
        if (!childGone)
            Report(m, u"Tag", nullptr, MDT_TEXT2, reinterpret_cast<const char16_t*>(static_cast<IMObject*>(child)),
                   nullptr, nullptr, MDF_DELATR);
        return nullptr;
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type, const char16_t* texts,
                       const void* table, const char16_t* display, uint32_t flags)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, texts, table, display, flags};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }

    IMObject* m_doc;
    uint32_t m_id;
};

// The document double with a name, a modified count, entry names by id, the
// real choosers (each request kept), and objects by id for a replacement.
class EditDoc : public SelDoc {
public:
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DocGetName: return const_cast<char16_t*>(u"plan.kvw");
        case MSG_DocSetModified: ++modified; return nullptr;
        case MSG_IndexSend: return OnIndexSend(static_cast<MSGS_IndexSend*>(MPPTR));
        case MSG_IndexGet: return MsgU32(MPPTR) == objectId ? object : SelDoc::Msg(MSGID, MPPTR);
        case MSG_LayerSelectDlg: return Open(MPPTR, &MakeDlgLayerSelect);
        case MSG_FontSelectDlg: return Open(MPPTR, &MakeDlgFontSelect);
        }
        return SelDoc::Msg(MSGID, MPPTR);
    }

    int modified = 0;
    uint32_t objectId = 0;
    IMObject* object = nullptr;          // what the id index holds under objectId
    std::vector<MSGS_SelectDlg> asked;
    std::vector<IDialog*> opened;        // valid until each ends

private:
    void* OnIndexSend(MSGS_IndexSend* m)
    {
        auto* entry = static_cast<IMObject*>(SelDoc::Msg(MSG_IndexGet, MsgParm(m->slot)));
        return entry ? entry->Msg(m->msg, m->parm) : nullptr;
    }
    void* Open(void* parm, IDialog* (*make)(IDocFile*, IMObject*, unsigned int, void*))
    {
        auto* m = static_cast<MSGS_SelectDlg*>(parm);
        asked.push_back(*m);
        IDialog* made = make(this, m->owner, m->curId, m->data);
        opened.push_back(made);
        return made;
    }
};

// What the editor told its asker.
class EditAsker : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DlgInit || id == MSG_DlgEditRedraw || id == MSG_DlgEnd)
            heard.push_back(id);
        return nullptr;
    }
    int Count(uint32_t id) const { return int(std::count(heard.begin(), heard.end(), id)); }
    std::vector<uint32_t> heard;
};

// An asker of choosers that only counts their answers.
class AnswerCounter : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_LayerSelected || id == MSG_FontSelected || id == MSG_DlgColorResult)
            ++answers;
        return nullptr;
    }
    int answers = 0;
};

constexpr uint32_t kObjectId = 77;

} // namespace

class EntEditDlgTest : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        ASSERT_NE(pgp[hSubscribe], nullptr);
        doc = new EditDoc();
        doc->Add(u"Walls", 11);
        doc->Add(u"Doors", 12);
        doc->Add(u"Roman", 13);
        object = new EditObject(doc, kObjectId);
        doc->objectId = kObjectId;
        doc->object = object;
        dlg = MakeDlgEntEdit(object, &asker);
        ASSERT_NE(dlg, nullptr);
        grid = AsView<IDataGridCtl>(static_cast<IMObject*>(dlg->DlgGetCtl()->Msg(MSG_DbFindChildId, MsgParm(600))));
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        if (!ended)
            End();
        object->Release();
        doc->Release();
        WinFixture::TearDown();
    }

    void End()
    {
        dlg->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        ended = true;
    }
    std::u16string Cell(uint32_t row, uint32_t col)
    {
        const char16_t* t = grid->GridGetCellText(row, col);
        return t ? t : u"";
    }
    // The user typed text into a value cell, or clicked a clickable one.
    void Type(uint32_t row, const char16_t* text)
    {
        grid->GridSetCellText(row, 1, text);
        Change(row);
    }
    void Change(uint32_t row)
    {
        MSGS_GridNotify n{grid, row, 1};
        dlg->Msg(MSG_GridCellChanged, &n);
    }
    void ClickChooser(uint32_t row)
    {
        MSGS_GridClick c{grid, row, 1, 20, 20};
        dlg->Msg(MSG_GridCellClick, &c);
    }
    void Choose(uint32_t row, int32_t choice)
    {
        MSGS_CtlSelectorNotify n{choice, reinterpret_cast<void*>(uintptr_t(row - 1)),
                                 reinterpret_cast<void*>(uintptr_t(row)), 999};
        dlg->Msg(MSG_CtlSelectorNotify, &n);
    }
    void Notice(uint32_t id, void* parm) { GPObj<ISubscribe>(hSubscribe)->SubNotice(id, parm); }
    void Drain()
    {
        for (int i = 0; i < 10; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }

    EditDoc* doc = nullptr;
    EditObject* object = nullptr;
    EditAsker asker;
    IDialog* dlg = nullptr;
    IDataGridCtl* grid = nullptr;
    bool ended = false;
    using Row = EditObject::Row;
};

TEST_F(EntEditDlgTest, EveryFieldShowsItsLabelAndValue)
{
    const struct {
        uint32_t row;
        const char16_t* tag;
        const char16_t* value;
    } rows[] = {
        {0, u"Tag", u"Value"},
        {Row::kRowVisible, u"Visible", u"no"},
        {Row::kRowName, u"name", u"first"},
        {Row::kRowNote, u"note", u""},
        {Row::kRowLayer, u"layer", u"Walls"},
        {Row::kRowFont, u"font", u"Doors"},
        {Row::kRowPoints, u"points", u""},
        {Row::kRowFirst, u"0", u"1"},
        {Row::kRowSecond, u"1", u"2"},
        {Row::kRowThird, u"2", u"3"},
        {Row::kRowAfter, u"after", u"4"},
        {Row::kRowAgain, u"0", u"1"},
        {Row::kRowAtr, u"Tag", u""},
    };
    ASSERT_EQ(grid->GridGetRowCount(), uint32_t(Row::kRowAtr) + 1);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Cell(r.row, 0), r.tag);
        EXPECT_EQ(Cell(r.row, 1), r.value);
    }
    EXPECT_EQ(Cell(Row::kRowMode, 1), u"Snap");
    // Opening marked the document modified once and told the asker.
    EXPECT_EQ(doc->modified, 1);
    EXPECT_EQ(asker.Count(MSG_DlgInit), 1);
}

TEST_F(EntEditDlgTest, TogglesAndFlagBitsChangeOnlyTheirBits)
{
    Change(Row::kRowVisible);
    EXPECT_EQ(object->visible, 1);
    Change(Row::kRowVisible);
    EXPECT_EQ(object->visible, 0);
    EXPECT_EQ(Cell(Row::kRowVisible, 1), u"no");
    Change(Row::kRowBits);
    EXPECT_EQ(object->bits, 0x13u);
    Change(Row::kRowBits);
    EXPECT_EQ(object->bits, 0x10u);
    const std::vector<void*> told = {&object->visible, &object->visible, &object->bits, &object->bits};
    EXPECT_EQ(object->changed, told);
    EXPECT_EQ(asker.Count(MSG_DlgEditRedraw), 4);
}

TEST_F(EntEditDlgTest, TypedTextIsWrittenByTheFieldsType)
{
    Type(Row::kRowName, u"second");
    EXPECT_EQ(std::u16string(object->name->StrText()), u"second");
    // An empty string slot gets a string of its own.
    Type(Row::kRowNote, u"a note");
    ASSERT_NE(object->note, nullptr);
    EXPECT_EQ(std::u16string(object->note->StrText()), u"a note");
    // Inline text is cut to its stated capacity; without one it is kept.
    Type(Row::kRowCode, u"abcdefgh");
    EXPECT_EQ(std::u16string(object->code), u"abcd");
    Type(Row::kRowFixed, u"changed");
    EXPECT_EQ(std::u16string(object->fixed), u"keep");
    Type(Row::kRowAfter, u"42");
    EXPECT_EQ(object->list[3], 42);
    EXPECT_EQ(object->changed.size(), 5u);
    // A read-only field takes nothing and tells nobody.
    Type(Row::kRowLocked, u"9");
    EXPECT_EQ(object->locked, 7u);
    EXPECT_EQ(object->changed.size(), 5u);
    EXPECT_EQ(asker.Count(MSG_DlgEditRedraw), 5);
}

TEST_F(EntEditDlgTest, ATableNameIsLookedUpAndAnUnknownOneRestoresTheOld)
{
    const struct {
        const char16_t* typed;
        uint32_t id;
        const char16_t* shown;
    } cases[] = {
        {u"Roman", 13, u"Roman"},
        {u"Nowhere", 13, u"Roman"},
        {u"Walls", 11, u"Walls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        Type(Row::kRowLayer, c.typed);
        EXPECT_EQ(object->layer, c.id);
        EXPECT_EQ(Cell(Row::kRowLayer, 1), c.shown);
    }
}

TEST_F(EntEditDlgTest, AnEnumerationChangesWhenThePopupReportsAChoice)
{
    Change(Row::kRowMode);
    EXPECT_EQ(object->mode, 4);   // the popup is open, nothing chosen yet
    Choose(Row::kRowMode, 0);     // dismissed
    EXPECT_EQ(object->mode, 4);
    Choose(Row::kRowMode, 3);
    EXPECT_EQ(object->mode, 9);
    EXPECT_EQ(Cell(Row::kRowMode, 1), u"Grid");
    // The opening and the choice each told the object, the choice with no
    // field address.
    const std::vector<void*> told = {&object->mode, nullptr};
    EXPECT_EQ(object->changed, told);
    // A popup answer naming a row of another field changes nothing.
    MSGS_CtlSelectorNotify stale{1, reinterpret_cast<void*>(uintptr_t(Row::kRowMode - 1)),
                                 reinterpret_cast<void*>(uintptr_t(Row::kRowName)), 999};
    dlg->Msg(MSG_CtlSelectorNotify, &stale);
    EXPECT_EQ(object->mode, 9);
    Drain();
}

TEST_F(EntEditDlgTest, TheDeletionRowKeepsOrRemovesTheAttribute)
{
    Change(Row::kRowAtr);
    EXPECT_TRUE(object->changed.empty());
    Choose(Row::kRowAtr, 2);   // "Do NOT Delete Attribute"
    Choose(Row::kRowAtr, 0);   // dismissed
    EXPECT_FALSE(object->childGone);
    EXPECT_EQ(grid->GridGetRowCount(), uint32_t(Row::kRowAtr) + 1);
    Choose(Row::kRowAtr, 1);
    EXPECT_TRUE(object->childGone);
    // Its row went at once and the asker heard the new fill.
    EXPECT_EQ(grid->GridGetRowCount(), uint32_t(Row::kRowAtr));
    EXPECT_EQ(asker.Count(MSG_DlgInit), 2);
    EXPECT_EQ(Cell(Row::kRowAgain, 0), u"0");
    Drain();
}

TEST_F(EntEditDlgTest, AChooserAnswerIsWrittenOnceAndACancelChangesNothing)
{
    ClickChooser(Row::kRowLayer);
    ASSERT_EQ(doc->asked.size(), 1u);
    const MSGS_SelectDlg first = doc->asked[0];
    EXPECT_EQ(first.owner, dlg);
    EXPECT_EQ(first.curId, 11u);
    // The user picks the third row of the real chooser.
    MSGS_GridNotify pick{nullptr, 3, 0};
    doc->opened[0]->Msg(MSG_GridCellChanged, &pick);
    EXPECT_EQ(object->layer, 13u);
    EXPECT_EQ(Cell(Row::kRowLayer, 1), u"Roman");
    Drain();
    // The same answer again belongs to no open chooser.
    MSGS_SelResult again{u"Walls", 11, first.data};
    dlg->Msg(MSG_LayerSelected, &again);
    EXPECT_EQ(object->layer, 13u);
    Drain();

    // A chooser that ends without a choice answers nothing chosen.
    ClickChooser(Row::kRowFont);
    ASSERT_EQ(doc->asked.size(), 2u);
    doc->opened[1]->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    EXPECT_EQ(object->font, 12u);
    EXPECT_EQ(Cell(Row::kRowFont, 1), u"Doors");
    const std::vector<void*> told = {&object->layer};
    EXPECT_EQ(object->changed, told);
    Drain();
}

TEST_F(EntEditDlgTest, ASecondChooserDetachesTheFirst)
{
    ClickChooser(Row::kRowLayer);
    ASSERT_EQ(doc->asked.size(), 1u);
    void* firstData = doc->asked[0].data;
    ClickChooser(Row::kRowColor);   // the colour chooser; the layer one is told to forget
    Drain();
    MSGS_SelResult late{u"Roman", 13, firstData};
    dlg->Msg(MSG_LayerSelected, &late);
    EXPECT_EQ(object->layer, 11u);
    // Another click replaces the open colour chooser; the editor's end
    // tells the last one to forget it, so nothing answers a gone editor.
    ClickChooser(Row::kRowColor);
    Drain();
    End();
    Drain();
    EXPECT_EQ(object->color, 0xFF00FF00u);
    EXPECT_TRUE(object->changed.empty());
}

TEST_F(EntEditDlgTest, TheDocumentClosingOrTheObjectErasedEndsTheEditor)
{
    EditDoc other;
    Notice(MSG_NtfDocClosed, &other);
    Notice(MSG_NtfEntErased, doc);
    EXPECT_EQ(asker.Count(MSG_DlgEnd), 0);
    Notice(MSG_NtfEntErased, object);
    EXPECT_EQ(asker.Count(MSG_DlgEnd), 1);
    ended = true;
    // Gone: the notices reach it no more.
    Notice(MSG_NtfDocClosed, doc);
    EXPECT_EQ(asker.Count(MSG_DlgEnd), 1);
    Drain();
}

TEST_F(EntEditDlgTest, AReplacingCopyIsFollowedAndShownWhenTheCommandEnds)
{
    auto* copy = new EditObject(doc, kObjectId);
    copy->layer = 12;
    doc->object = copy;
    MSGS_NtfEntReplaced other{doc, kObjectId + 1};
    Notice(MSG_NtfEntReplaced, &other);
    Notice(MSG_NtfCmdEnded, nullptr);
    EXPECT_EQ(Cell(Row::kRowLayer, 1), u"Walls");
    MSGS_NtfEntReplaced same{doc, kObjectId};
    Notice(MSG_NtfEntReplaced, &same);
    EXPECT_EQ(Cell(Row::kRowLayer, 1), u"Walls");   // rebuilt when the command ends
    Notice(MSG_NtfCmdEnded, nullptr);
    EXPECT_EQ(Cell(Row::kRowLayer, 1), u"Doors");
    EXPECT_EQ(asker.Count(MSG_DlgInit), 2);
    Change(Row::kRowVisible);
    EXPECT_EQ(copy->visible, 1);
    EXPECT_EQ(object->visible, 0);
    // A replacement the index cannot find closes the editor.
    doc->object = nullptr;
    Notice(MSG_NtfEntReplaced, &same);
    EXPECT_EQ(asker.Count(MSG_DlgEnd), 1);
    ended = true;
    copy->Release();
    Drain();
}

TEST_F(EntEditDlgTest, AnObjectWithoutFieldsShowsTheHeaderAndTellsTheAsker)
{
    End();
    EditAsker quiet;
    CDbEntity bare(nullptr, nullptr);
    bare.AddRef();   // held by the test's stack
    IDialog* d = MakeDlgEntQuickEdit(&bare, &quiet);
    ASSERT_NE(d, nullptr);
    auto* g = AsView<IDataGridCtl>(static_cast<IMObject*>(d->DlgGetCtl()->Msg(MSG_DbFindChildId, MsgParm(600))));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GridGetRowCount(), 1u);
    EXPECT_EQ(quiet.Count(MSG_DlgInit), 1);
    d->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    EXPECT_EQ(quiet.Count(MSG_DlgEnd), 1);
}

// The object command "TOOLTIP;" finds or makes the object's tooltip and
// opens the editor on it through the maker the real command manager
// registers: the editor marks the document modified as it opens (a second
// time for the second command, on the same tooltip), and the tooltip's
// erasure closes it.
TEST_F(EntEditDlgTest, TheTooltipKeywordOpensTheEditorOnTheTooltip)
{
    ASSERT_NE(MakeCmdMgr(), nullptr);
    const int modified = doc->modified;
    object->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"TOOLTIP;"));
    MSGS_DbFindAtr find{ATRTYPE_TOOLTIP, nullptr};
    auto* tip = static_cast<IMObject*>(object->Msg(MSG_DbFindAtr, &find));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(doc->modified, modified + 1);
    object->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"tooltip;"));
    EXPECT_EQ(doc->modified, modified + 2);
    MSGS_DbFindAtr again{ATRTYPE_TOOLTIP, nullptr};
    EXPECT_EQ(object->Msg(MSG_DbFindAtr, &again), tip);
    Notice(MSG_NtfEntErased, tip);
    Drain();
    pgp[hCmdMgr]->Release();
}
