// The palette editor on the headless display, with drawing documents that
// keep a colour table of their own in the document list and a list double
// in place of the combo box: which table it shows and writes, and what
// each change writes into the edited entry.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

namespace {

// A drawing document in the document list with a colour table that serves
// palette pages 16 and up.
class TableDoc : public CDbObject {
public:
    // Entry i starts as 0xFF000000 | i; for example, entry 5 reads 0xFF000005, so the entries can
    // be told apart by their low byte.
    TableDoc(IMObject* list, const char16_t* name) : CDbObject(list, 0), m_name(name)
    {
        for (uint32_t i = 0; i < 256; ++i)
            defs[i] = 0xFF000000u | i;
    }
    // Answers its kind, its name and the colour-table messages. Both get and set mask the index
    // with 0xFF, so a ref of 0x1005 lands on entry 5 of the 256.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(kDocKind);
        case MSG_DocGetName: return const_cast<char16_t*>(m_name.c_str());
        case MSG_ColorHasDefs: return reinterpret_cast<void*>(1);
        case MSG_ColorGetDef: return MsgParm(defs[MsgU32(parm) & 0xFF]);
        case MSG_ColorSetDef: {
            auto* d = static_cast<MSGS_ColorSetDef*>(parm);
            defs[d->ref & 0xFF] = d->color;
            // Counts every write, so tests can tell which document's table was changed.
            ++writes;
            return reinterpret_cast<void*>(1);
        }
        }
        // Every other message goes to CDbObject.
        return CDbObject::Msg(id, parm);
    }
    // The tree walks only objects of a kind, as documents are.
    static constexpr uint32_t kDocKind = 0x40001;
    uint32_t defs[256];
    int writes = 0;

private:
    // The document owns the name string, so the pointer handed out for MSG_DocGetName stays valid
    // for the document's lifetime.
    std::u16string m_name;
};

// Stands in for the combo box: the tree messages the editor sends.
class ListDouble : public ITreeCtl {
public:
    ListDouble(IMObject* parent, uint32_t id, const CTRLLOC& loc) : ITreeCtl(parent, id) { m_loc = loc; }
    // Keeps the items and the selection as plain members that the tests read directly, and passes
    // unhandled messages to CControl.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TreeClear: items.clear(); sel = -1; return nullptr;
        case MSG_TreeAddItem: {
            auto* m = static_cast<MSGS_TreeItem*>(parm);
            items.push_back(Item{m->text, m->data});
            return nullptr;
        }
        // Compares item texts and returns the index of the first match, or -1 when none matches.
        case MSG_TreeFindText:
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].text == static_cast<const char16_t*>(parm))
                    return MsgResult(int32_t(i));
            return MsgResult(-1);
        case MSG_TreeSetCurSel: sel = MsgI32(parm); return nullptr;
        case MSG_TreeGetCurSel: return MsgResult(sel);
        case MSG_TreeGetItemData: {
            const uint32_t i = MsgU32(parm);
            // An index past the end yields data 0 instead of a read out of range.
            return MsgParm(i < items.size() ? items[i].data : 0);
        }
        // Records the editor's editable setting; the first test expects it to be false.
        case MSG_EditSetEditable: editable = MsgBool(parm); return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    struct Item {
        std::u16string text;
        uintptr_t data;
    };
    std::vector<Item> items;
    int32_t sel = -1;
    bool editable = true;
};

// Parses the id, the location and a drop value from the layout line, and advances the cursor only
// when all three parse. The drop value is read just to move past it. It returns null when there is
// no parent.
IMObject* MakeListDouble(const char16_t** cursor, IMObject** parentTop)
{
    const char16_t* c = *cursor;
    int32_t id = 0, drop = 0;
    CTRLLOC loc{};
    if (!parentTop || !*parentTop || !TplInt(&c, &id) || !TplLoc(&c, &loc) || !TplInt(&c, &drop))
        return nullptr;
    *cursor = c;
    return new ListDouble(*parentTop, uint32_t(id), loc);
}

// The palette manager, keeping what the editor writes.
class EntryPal : public IPaletteMgr {
public:
    explicit EntryPal(IMObject* real) : m_real(real) {}
    ~EntryPal() override { m_real->Release(); }
    // Keeps a copy of each MSG_PalSetEntry and the last table set, then forwards every message,
    // recorded or not, to the wrapped manager so the palette keeps working.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_PalSetEntry)
            entries.push_back(*static_cast<MSGS_PalSetEntry*>(parm));
        if (id == MSG_PalSetColorTable)
            table = static_cast<IMObject*>(parm);
        return m_real->Msg(id, parm);
    }
    std::vector<MSGS_PalSetEntry> entries;
    IMObject* table = nullptr;

private:
    IMObject* m_real;
};

IMObject* PalChild(IDialog* owner, uint32_t id)
{
    IMObject* dlg = owner->DlgGetCtl();
    return dlg ? static_cast<IMObject*>(dlg->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

std::u16string PalTextOf(IDialog* owner, uint32_t id)
{
    IMObject* edit = PalChild(owner, id);
    const auto* t = edit ? static_cast<const char16_t*>(edit->Msg(MSG_EditGetText, nullptr)) : nullptr;
    return t ? t : u"<none>";
}

void PalClick(IMObject* control)
{
    ASSERT_NE(control, nullptr);
    for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
        MOUSEPKT p{code, 0, 0, 0, control, nullptr, 0, 0, 0};
        control->Msg(MSG_CtlMouse, &p);
    }
}

// Sets the slider's position, then sends MSG_SliderChanged with the slider's own id to its notify
// target itself, the way a user's drag would be reported.
void PalSlide(IMObject* slider, uint32_t value)
{
    ASSERT_NE(slider, nullptr);
    slider->Msg(MSG_SliderSetPos, MsgParm(value));
    auto* target = static_cast<IMObject*>(slider->Msg(MSG_CtlGetNotify, nullptr));
    ASSERT_NE(target, nullptr);
    MSGS_CtlNotify n{MsgU32(slider->Msg(MSG_DbId, nullptr)), slider, 0};
    target->Msg(MSG_SliderChanged, &n);
}

} // namespace

class PalEditor : public WinFixture {
protected:
    // The keyword is registered before any dialog is made, so the editor's COMBOBOX line builds a
    // ListDouble. Swapping the hPaletteMgr slot routes every later palette call through EntryPal.
    void SetUp() override
    {
        WinFixture::SetUp();
        GPObj<IMakeMgr>(hMakeMgr)->MakeMgrAddKeyword(CTLTYPE_COMBOBOX, u"COMBOBOX", MakeListDouble);
        // The run's end releases the wrapper with the manager it wraps.
        pal = new EntryPal(pgp[hPaletteMgr]);
        pgp[hPaletteMgr] = pal;
        // The documents are created in this order, and the list test expects them in this order.
        first = new TableDoc(pgp[hDocList], u"first.kvdwg");
        second = new TableDoc(pgp[hDocList], u"second.kvdwg");
    }
    // The documents go before the run ends: the palette forgets the table first.
    void TearDown() override
    {
        // The current document is cleared as well, so the slot does not point at a released
        // document.
        pgp[hCurDoc] = nullptr;
        GPObj<IPaletteMgr>(hPaletteMgr)->PalSetColorTable(nullptr);
        first->Release();
        second->Release();
        WinFixture::TearDown();
    }
    IDialog* Open()
    {
        IDialog* dlg = MakeDlgEditPalColor();
        EXPECT_NE(dlg, nullptr);
        // Writes made while the dialog opens are discarded, so each test sees only the writes its
        // own changes cause.
        pal->entries.clear();
        return dlg;
    }
    ListDouble* List(IDialog* dlg) { return AsView<ListDouble>(PalChild(dlg, 3010)); }

    EntryPal* pal = nullptr;
    TableDoc* first = nullptr;
    TableDoc* second = nullptr;
};

TEST_F(PalEditor, ItOpensOnceOnTheCurrentDocumentsTableAndListsEveryDocument)
{
    pgp[hCurDoc] = second;
    IDialog* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // A second call returns the open dialog instead of making a new one.
    EXPECT_EQ(MakeDlgEditPalColor(), dlg);
    EXPECT_EQ(pal->table, second);
    ListDouble* list = List(dlg);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0].text, u"first.kvdwg");
    EXPECT_EQ(list->items[1].text, u"second.kvdwg");
    // The selection is 1 because the current document, second, is the second item in the list.
    EXPECT_EQ(list->sel, 1);
    EXPECT_FALSE(list->editable);
    // The grid shows page 16, whose first entry is edited.
    EXPECT_EQ(PalTextOf(dlg, 3110), u"0x00001000");
    EXPECT_EQ(PalTextOf(dlg, 3040), u"0x00");
    EXPECT_EQ(PalTextOf(dlg, 3070), u"0xff");
    auto* grid = PalChild(dlg, 3030);
    EXPECT_EQ(grid->Msg(MSG_ColorCtlSetTable, nullptr), pal->PalPageTable(0x1000));
    dlg->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    EXPECT_TRUE(pal->entries.empty());   // nothing is written at the end
}

TEST_F(PalEditor, EachChangeWritesTheEditedEntryOfTheDocumentsTable)
{
    pgp[hCurDoc] = first;
    IDialog* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // The cases run in order on the same entry, so each one starts from the colour the previous
    // case left.
    const struct Case {
        const char* name;
        uint32_t control;     // a button clicked, or a slider moved to value
        uint32_t value;
        uint32_t written;
    } cases[] = {
        {"Undefined", 3170, 0, 0x80},
        {"red slid to 16 from the undefined grey", 3130, 16, 0},
        {"alpha slid to 0 writes no colour", 3160, 0, 0},
        {"Transparent", 3180, 0, 0},
    };
    for (const Case& c : cases) {
        pal->entries.clear();
        // Ids 3130 and 3160 are moved as sliders; the others are clicked as buttons.
        if (c.control == 3130 || c.control == 3160)
            PalSlide(PalChild(dlg, c.control), c.value);
        else
            PalClick(PalChild(dlg, c.control));
        ASSERT_FALSE(pal->entries.empty()) << c.name;
        for (const MSGS_PalSetEntry& e : pal->entries)
            EXPECT_EQ(e.ref, 0x1000u) << c.name;
        if (c.control == 3130) {
            // (x & 0xFFFFFF00) | 16 keeps the top three bytes of the resolved colour of ref 0x80
            // and sets its low byte to 16.
            EXPECT_EQ(pal->entries.back().color, (pal->PalResolve(0x80) & 0xFFFFFF00u) | 16u) << c.name;
        } else {
            EXPECT_EQ(pal->entries.back().color, c.written) << c.name;
        }
    }
    // Only the current document, first, is written.
    EXPECT_EQ(second->writes, 0);
    EXPECT_GT(first->writes, 0);
    // Entry 0 of first is where ref 0x1000 lands after & 0xFF.
    EXPECT_EQ(first->defs[0], 0u);
    // After alpha 0 the field shows 1, as the slider does.
    PalSlide(PalChild(dlg, 3130), 5);
    EXPECT_EQ(PalTextOf(dlg, 3070), u"0x01");
}

TEST_F(PalEditor, AGridClickEditsThatCellOfTheShownPageAndTheListSwitchesDocuments)
{
    pgp[hCurDoc] = first;
    GPObj<IPaletteMgr>(hPaletteMgr)->PalSetCurPage(0x100);
    IDialog* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    auto* grid = PalChild(dlg, 3030);
    const RECT r = *static_cast<RECT*>(grid->Msg(MSG_CtlGetRect, nullptr));
    // Cells of 20 x 21 pixels: row 0, column 5.
    MOUSEPKT p{int32_t(MC_LDOWN), r.left + 5 * 20 + 3, r.top + 3, 0, grid, nullptr, 0, 0, 0};
    grid->Msg(MSG_CtlMouse, &p);
    EXPECT_EQ(PalTextOf(dlg, 3110), u"0x00001005");
    EXPECT_EQ(PalTextOf(dlg, 3040), u"0x05");   // the document's entry 5
    PalSlide(PalChild(dlg, 3150), 0x42);
    // Slider 3150 at 0x42 changes only bits 16–23 of the entry, turning 0xFF000005 into
    // 0xFF420005.
    EXPECT_EQ(first->defs[5], 0xFF420005u);

    // The second document chosen in the list: its table is written now.
    ListDouble* list = List(dlg);
    // Index 1 is sent straight to the list's notify target, just as a selection change in the
    // combo would be.
    MSGS_CtlNotify n{3010, list, 1};
    static_cast<IMObject*>(list->Msg(MSG_CtlGetNotify, nullptr))->Msg(MSG_TreeSelChanged, &n);
    EXPECT_EQ(pal->table, second);
    PalSlide(PalChild(dlg, 3150), 0x43);
    EXPECT_EQ(second->defs[5], 0xFF430005u);
    // The earlier write to first stays as it was after the switch.
    EXPECT_EQ(first->defs[5], 0xFF420005u);
    // An index past the list changes nothing.
    MSGS_CtlNotify past{3010, list, 9};
    static_cast<IMObject*>(list->Msg(MSG_CtlGetNotify, nullptr))->Msg(MSG_TreeSelChanged, &past);
    EXPECT_EQ(pal->table, second);
}

TEST_F(PalEditor, FieldsTakeNumbersAndWithoutADocumentNothingIsWrittenAnywhere)
{
    IDialog* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(pal->table, nullptr);
    // Sets the text, then presses Enter to commit it.
    auto type = [&](uint32_t id, const char16_t* text) {
        IMObject* edit = PalChild(dlg, id);
        edit->Msg(MSG_EditSetText, const_cast<char16_t*>(text));
        edit->Msg(MSG_CtlKey, MsgParm(KEY_ENTER));
    };
    type(3040, u"0x7f");
    ASSERT_FALSE(pal->entries.empty());
    // "0x7f" is read as hex into the low byte of the colour.
    EXPECT_EQ(pal->entries.back().color & 0xFF, 0x7Fu);
    const size_t writes = pal->entries.size();
    type(3050, u"green");
    // Text that is not a number writes nothing.
    EXPECT_EQ(pal->entries.size(), writes);
    // With no current document there is no table, so neither document is written.
    EXPECT_EQ(first->writes + second->writes, 0);
}

// With the framework's own combo box the layout opens and the documents'
// names fill its list.
class PalEditorRealCombo : public WinFixture {};

TEST_F(PalEditorRealCombo, ThePaletteEditorFillsTheComboBoxWithTheDocuments)
{
    auto* doc = new TableDoc(pgp[hDocList], u"plan.kvdwg");
    pgp[hCurDoc] = doc;
    IDialog* dlg = MakeDlgEditPalColor();
    ASSERT_NE(dlg, nullptr);
    auto* combo = AsView<ITreeCtl>(PalChild(dlg, 3010));
    ASSERT_NE(combo, nullptr);
    // This is the framework's own combo, shown by its object type, not the ListDouble.
    EXPECT_EQ(MsgU32(combo->Msg(MSG_DbOType, nullptr)), DBOTYPE_COMBO);
    EXPECT_EQ(std::u16string(combo->TreeGetItemText(0)), u"plan.kvdwg");
    EXPECT_EQ(combo->TreeGetCurSel(), 0);
    // This fixture has no TearDown of its own, so the cleanup runs here in the same order: end the
    // dialog, clear the current document, drop the table, then release the document.
    dlg->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    pgp[hCurDoc] = nullptr;
    GPObj<IPaletteMgr>(hPaletteMgr)->PalSetColorTable(nullptr);
    doc->Release();
}
