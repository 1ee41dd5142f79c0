// The field-grid page over objects of its own and the managers it serves:
// an object reporting one field of each kind the page treats apart (shown
// and edited through the grid, or refused), the installation manager's
// values and the e-mail account with its masked password.

#include "PagesFixture.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// Describes one field of each kind (the rectangle is a structured value,
// which the page shows with its parts one level in), a group with deeper
// fields, fields without a key and one with a display name; keeps the
// addresses it is told have changed.
class Described : public IMObject {
public:
    // Each instance makes its own two strings and releases both in the destructor, so the label
    // and folder fields always point at a live string that an edit can change.
    Described() : label(MakeStr(u"first label")), folder(MakeStr(u"/srv/drawings")) {}
    ~Described() override
    {
        label->Release();
        folder->Release();
    }
    // The metadata manager's three questions: attribute skipping is answered true, a change notice
    // records the field address it carries, and an enumeration request is answered through Report;
    // any other message gets null.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_MDMSkipAtrs: return IM_RTN_TRUE;
        case MSG_EntDataChanged: changed.push_back(parm); return nullptr;
        case MSG_MDMEnumObjData: Report(static_cast<MSGS_MDMEnumObjData*>(parm)); return nullptr;
        }
        return nullptr;
    }
    void Report(MSGS_MDMEnumObjData* m)
    {
        // Parallel to the enum's texts by position: "Off" is 0, "Low" is 5, "High" is 9, so mode 5
        // shows as "Low" and the third choice stores 9.
        static const int32_t kModeValues[] = {0, 5, 9, -1};
        // Sends one item to the metadata object with the enumeration's own parm, so each item
        // lands at that parm's current depth.
        auto item = [&](const char16_t* key, void* data, uint32_t type, const char16_t* texts = nullptr,
                        const void* table = nullptr, const char16_t* display = nullptr) {
            MSGS_MDMDataItem it{m->parm, key, data, type, texts, table, display, 0};
            m->metadata->Msg(MSG_MDMDataItem, &it);
        };
        item(u"id", &id, MDT_ID);
        // The capacity passed matches the array's 8 units.
        item(u"name", name, MDT_TEXT, nullptr, MdmTextCapacity(8));
        item(u"on", &on, MDT_BOOL);
        item(u"mode", &mode, MDT_ENUM, u"Off\0Low\0High\0", kModeValues);
        item(u"count", &count, MDT_UINT32);
        item(u"scale", &scale, MDT_DOUBLE);
        item(u"label", &label, MDT_STR);
        item(u"folder", &folder, MDT_STR2);
        item(u"arg", arg, MDT_TEXT2);
        // A null array, which the grid shows as an empty value.
        item(u"points", &points, MDT_PTS2);
        // A structured value: the page adds its parts left, top, right and bottom as rows one
        // level in, valued 1 to 4.
        item(u"size", &size, MDT_IRECT);
        // A heading with no data; it shows an empty value, and its rows stay hidden until it is
        // expanded.
        item(u"Group", nullptr, 199);
        // Items reported between this raise and the matching lower are one level deeper, under
        // "Group"; restoring the depth afterwards leaves the parm as the caller passed it.
        ++m->parm->depth;
        // Keyless items take a running number as tag: the tests expect "0" and "1" here, the key
        // or display name for the next two, and "0" again for the last.
        item(nullptr, &extra[0], MDT_UINT32);
        item(nullptr, &extra[1], MDT_UINT32);
        item(u"after", &extra[2], MDT_UINT32);
        item(nullptr, &extra[3], MDT_UINT32, nullptr, nullptr, u"Shown Name");
        item(nullptr, &extra[4], MDT_UINT32);
        --m->parm->depth;
    }

    // Starting values the tests read back through the grid: 7, "abc", "no", "Low", 41, 1.5, and so
    // on.
    uint32_t id = 7;
    char16_t name[8] = u"abc";
    uint8_t on = 0;
    int32_t mode = 5;
    uint32_t count = 41;
    double scale = 1.5;
    IStr* label;
    IStr* folder;
    char16_t arg[8] = u"--x";
    IArray* points = nullptr;
    MDMIRECT size{1, 2, 3, 4};
    uint32_t extra[5] = {10, 11, 12, 13, 14};
    // Field addresses in the order change notices arrived; the tests clear it before each edit
    // they check.
    std::vector<void*> changed;
};

// A mail account as the network service hands it out: seven strings.
class AccountDouble : public IMObject {
public:
    // Reported in this order, so the grid's tag column is "Tag" followed by these seven; index 4
    // is the masked password.
    static constexpr const char16_t* kKeys[] = {u"DisplayName", u"EMailAddress", u"POP3Server", u"POP3UserName",
                                                u"POP3Password", u"SMTPServer", u"SMTPUserName"};
    AccountDouble()
    {
        const char16_t* values[] = {u"Ann", u"ann@example.org", u"pop.example.org", u"ann", u"s3cret-pass",
                                    u"smtp.example.org", u"ann"};
        // The account owns the seven strings and releases them when destroyed.
        for (int i = 0; i < 7; ++i)
            fields[i] = MakeStr(values[i]);
    }
    ~AccountDouble() override
    {
        for (IStr* s : fields)
            s->Release();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMEnumObjData) {
            auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
            for (int i = 0; i < 7; ++i) {
                // The address of the slot is reported, so Text(i) reads whatever string the page
                // leaves in fields[i] after an edit.
                MSGS_MDMDataItem it{m->parm, kKeys[i], &fields[i], MDT_STR, nullptr, nullptr, nullptr, 0};
                m->metadata->Msg(MSG_MDMDataItem, &it);
            }
        }
        return nullptr;
    }
    // Reads the current text of one field, such as index 4 for the password.
    std::u16string Text(int i) const { return fields[i]->StrText(); }
    IStr* fields[7] = {};
};

// The network service: makes the account.
class NetDouble : public IMObject {
public:
    // Only the new-account request is answered; the account pointer is kept so a test can inspect
    // its fields after editing.
    void* Msg(uint32_t id, void*) override
    {
        if (id != MSG_NetEMailAcctNew)
            return nullptr;
        account = new AccountDouble();
        return account;
    }
    AccountDouble* account = nullptr;
};

} // namespace

// Pages over test objects placed directly in the installation manager's slot.
class FieldGridPage : public PagesFixture {
protected:
    // An Installation page over whatever object sits in the installation
    // manager's slot.
    IDataGridCtl* ShowObject(IMObject* object)
    {
        // The slot takes the object; the fixture's TearDown releases whatever sits in
        // hInstallInfoMgr.
        pgp[hInstallInfoMgr] = object;
        page = MakeInstallationPSPage(nullptr, sheet);
        return Show(page);
    }
    IPSPage* page = nullptr;
};

// Covers the order of rows, the text of every kind of value, and the hiding of rows under a
// collapsed heading.
TEST_F(FieldGridPage, EachKindOfFieldIsShownInItsRowWithItsTagAndLevel)
{
    auto* object = new Described();
    IDataGridCtl* grid = ShowObject(object);
    ASSERT_NE(grid, nullptr);
    // Row 0 is the header; the structured size adds four rows right after its own, and the group's
    // five rows follow "Group".
    const std::vector<std::u16string> tags = {u"Tag", u"id", u"name", u"on", u"mode", u"count", u"scale",
                                              u"label", u"folder", u"arg", u"points", u"size", u"left",
                                              u"top", u"right", u"bottom", u"Group", u"0", u"1", u"after",
                                              u"Shown Name", u"0"};
    EXPECT_EQ(Column(grid, 0), tags);
    const std::vector<std::u16string> values = {u"Value", u"7", u"abc", u"no", u"Low", u"41", u"1.5",
                                                u"first label", u"/srv/drawings", u"--x", u"", u"", u"1",
                                                u"2", u"3", u"4", u"", u"10", u"11", u"12", u"13", u"14"};
    EXPECT_EQ(Column(grid, 1), values);
    // The fields under the heading are hidden until it is expanded.
    auto drawn = [&](const char16_t* text) {
        const std::vector<std::u16string> texts = Drawn(grid);
        return std::find(texts.begin(), texts.end(), std::u16string(text)) != texts.end();
    };
    // Rows at depth one under "size" are drawn while the group's rows are not, so only the
    // heading's own rows start hidden.
    EXPECT_TRUE(drawn(u"Group"));
    EXPECT_TRUE(drawn(u"size"));
    EXPECT_FALSE(drawn(u"after"));
    EXPECT_FALSE(drawn(u"Shown Name"));
    grid->GridSetRowExpanded(RowOf(grid, u"Group"), true);
    EXPECT_TRUE(drawn(u"after"));
    EXPECT_TRUE(drawn(u"Shown Name"));
}

TEST_F(FieldGridPage, EditsAreWrittenIntoTheFieldsAndReportedToTheObject)
{
    auto* object = new Described();
    IDataGridCtl* grid = ShowObject(object);
    ASSERT_NE(grid, nullptr);
    // Each case types into a cell and states the text shown afterwards and the one field address
    // the object must be told about.
    const struct Case {
        const char16_t* tag;
        const char16_t* typed;
        const char16_t* shownAfter;   // the cell after the edit
        void* field;                  // told to the object, or null when nothing changes
    } cases[] = {
        {u"count", u"42", u"42", &object->count},
        {u"scale", u"2.25", u"2.25", &object->scale},
        {u"label", u"a \"new\" label", u"a \"new\" label", &object->label},
        {u"folder", u"/srv/other", u"/srv/other", &object->folder},
        {u"after", u"99", u"99", &object->extra[2]},
        {u"right", u"9", u"9", &object->size.right},   // a part of a structured value
        // Cells that take no edits keep their text and tell nothing.
        {u"id", u"8", u"7", nullptr},
        {u"name", u"overwritten", u"abc", nullptr},
        {u"arg", u"--something-much-longer", u"--x", nullptr},
        {u"points", u"1,2", u"", nullptr},
        {u"size", u"0 0 9 9", u"", nullptr},
        {u"Group", u"5", u"", nullptr},
    };
    // Clearing the record before each case means a case sees only the notice its own edit caused.
    for (const Case& c : cases) {
        object->changed.clear();
        const uint32_t row = RowOf(grid, c.tag);
        Type(grid, row, c.typed);
        EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), c.shownAfter) << row;
        // A refused edit must tell the object nothing at all, not even a notice for an unchanged
        // field.
        EXPECT_EQ(object->changed, c.field ? std::vector<void*>{c.field} : std::vector<void*>{}) << row;
    }
    // After all cases the stored values match the accepted edits, and refused cells kept their
    // fields; size.left stays 1 while only its right part became 9.
    EXPECT_EQ(object->count, 42u);
    EXPECT_EQ(object->scale, 2.25);
    EXPECT_EQ(std::u16string(object->label->StrText()), u"a \"new\" label");
    EXPECT_EQ(std::u16string(object->folder->StrText()), u"/srv/other");
    EXPECT_EQ(object->extra[2], 99u);
    EXPECT_EQ(object->id, 7u);
    EXPECT_EQ(std::u16string(object->name), u"abc");
    EXPECT_EQ(std::u16string(object->arg), u"--x");
    EXPECT_EQ(object->size.right, 9);
    EXPECT_EQ(object->size.left, 1);

    // A flag toggles on a click; a choice takes the value of its text.
    object->changed.clear();
    // A flag takes no typing; a click on its value cell turns 0 into 1 and the cell reads "yes".
    Click(grid, RowOf(grid, u"on"));
    EXPECT_EQ(object->on, 1);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, u"on"), 1)), u"yes");
    // Choice 3 is the third text "High", whose value in the table is 9.
    Choose(page, RowOf(grid, u"mode"), 3);
    EXPECT_EQ(object->mode, 9);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, u"mode"), 1)), u"High");
    // Both changes are reported, flag first, in the order they were made.
    EXPECT_EQ(object->changed, (std::vector<void*>{&object->on, &object->mode}));
}

TEST_F(FieldGridPage, ANumberThatDoesNotParseLeavesWhatTheParserStores)
{
    auto* object = new Described();
    IDataGridCtl* grid = ShowObject(object);
    ASSERT_NE(grid, nullptr);
    // The same text through the formatter's parser into a copy of the field.
    IStr* parsed = MakeStr(u"twelve");
    uint32_t expected = object->count;
    parsed->StrScanTyped(MDT_UINT32, &expected, nullptr, nullptr);
    parsed->Release();
    Type(grid, RowOf(grid, u"count"), u"twelve");
    EXPECT_EQ(object->count, expected);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, u"count"), 1)), u"twelve")
        << "the cell keeps the typed text until the next fill";
}

TEST_F(FieldGridPage, AnObjectWithoutFieldsOrNoObjectGivesTheHeaderAlone)
{
    // Once without and once with an e-mail account manager; no network service is placed in its
    // slot in this test, and each pass yields the header row alone.
    for (bool withManager : {false, true}) {
        if (withManager) {
            ASSERT_NE(MakeEMAcctMgr(), nullptr);
        }
        IPSPage* mail = MakeEMAcctPSPage(nullptr, sheet);
        IDataGridCtl* grid = Show(mail);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(Column(grid, 0), std::vector<std::u16string>{u"Tag"});
        EXPECT_EQ(Column(grid, 1), std::vector<std::u16string>{u"Value"});
        // The title does not depend on whether any account exists.
        EXPECT_EQ(std::u16string(mail->PSPageGetTitle()->title), u"EMail Account");
    }
}

TEST_F(FieldGridPage, TheMailPasswordIsMaskedAndTakesATypedReplacementOnly)
{
    // The double lives on the stack, so its slot is cleared at the end before the double goes out
    // of scope.
    NetDouble net;
    pgp[hWirehub] = &net;
    ASSERT_NE(MakeEMAcctMgr(), nullptr);
    IPSPage* mail = MakeEMAcctPSPage(nullptr, sheet);
    IDataGridCtl* grid = Show(mail);
    ASSERT_NE(grid, nullptr);
    // Making the manager and showing the page made the account through the network service.
    ASSERT_NE(net.account, nullptr);
    AccountDouble* account = net.account;
    std::vector<std::u16string> keys = {u"Tag"};
    keys.insert(keys.end(), std::begin(AccountDouble::kKeys), std::end(AccountDouble::kKeys));
    EXPECT_EQ(Column(grid, 0), keys);
    const uint32_t row = RowOf(grid, u"POP3Password");
    const std::u16string mask = u"********";
    // Eight asterisks, however long the stored password is.
    EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), mask);

    // Typing the mask back keeps the stored password, other text replaces it and is masked, and an
    // emptied cell stores and shows empty.
    const struct Case {
        const char16_t* typed;
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {u"********", u"s3cret-pass", u"********"},   // the mask left alone changes nothing
        {u"n3w", u"n3w", u"********"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        Type(grid, row, c.typed);
        EXPECT_EQ(account->Text(4), c.stored);
        EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), c.shown);
        // No value cell may contain the stored password; an empty password is skipped, since every
        // text contains the empty string.
        for (const std::u16string& text : Column(grid, 1))
            EXPECT_TRUE(std::u16string(c.stored).empty() || text.find(c.stored) == std::u16string::npos)
                << "the password is shown";
    }
    // The other fields are plain strings.
    Type(grid, RowOf(grid, u"POP3Server"), u"mail.example.org");
    EXPECT_EQ(account->Text(2), u"mail.example.org");
    // The manager is released while the network service it used is still alive; the nulled slot is
    // then skipped by the fixture's TearDown.
    if (pgp[hEMAcctMgr])
        pgp[hEMAcctMgr]->Release();
    pgp[hEMAcctMgr] = nullptr;
    pgp[hWirehub] = nullptr;
}

class InstallationPage : public FieldGridPage {
protected:
    // Restores the zone that was set before the first SetZone, or removes TZ if there was none,
    // and reloads it before the rest of the fixture is torn down.
    void TearDown() override
    {
        if (m_tz)
            setenv("TZ", m_tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        FieldGridPage::TearDown();
    }
    void SetZone(const char* tz)
    {
        // Only the first call records the original zone, so later calls in one test do not
        // overwrite it.
        if (!m_saved) {
            m_saved = true;
            if (const char* now = std::getenv("TZ"))
                m_tz = now;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    // A value of the installation manager as the metadata manager finds it.
    std::u16string ManagerText(const char16_t* key)
    {
        // Reads the installation manager's fields through the metadata manager rather than the
        // grid, so a value is checked where the edit was stored.
        auto* mdm = GPObj<IMetadata>(hMetadata);
        IArray* fields = mdm->MDMObjGetFields(pgp[hInstallInfoMgr], true, false, false, false);
        std::u16string out;
        // If several fields share the key the last one wins; a missing key gives an empty text.
        for (uint32_t i = 0; fields && i < fields->ArrayCount(); ++i) {
            auto* f = static_cast<MDMFIELD*>(fields->ArrayAt(i));
            if (std::u16string(f->key) == key)
                out = (*static_cast<IStr**>(f->data))->StrText();
        }
        if (fields)
            fields->Release();
        return out;
    }

private:
    bool m_saved = false;
    std::optional<std::string> m_tz;
};

TEST_F(InstallationPage, TheTimeZoneDeltaIsTheOffsetInHoursEast)
{
    const struct Case {
        const char* tz;
        const char16_t* shown;
    } cases[] = {
        {"CET-1", u"1"},          // a bias of -60 minutes
        {"ABC5:30", u"-5.5"},     // a bias of 330 minutes
        {"UTC0", u"0"},
    };
    for (const Case& c : cases) {
        SetZone(c.tz);
        // Each pass releases the old manager and makes a new one after the zone is set, so the
        // delta is computed under the new zone.
        if (pgp[hInstallInfoMgr])
            pgp[hInstallInfoMgr]->Release();
        ASSERT_NE(MakeInstMgr(), nullptr);
        IPSPage* install = MakeInstallationPSPage(nullptr, sheet);
        IDataGridCtl* grid = Show(install);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, u"time zone delta"), 1)), c.shown) << c.tz;
        // Removing the page lets the next pass add a fresh one over the new manager.
        sheet->PSRemovePage(install->PSPageGetTitle());
    }
}

TEST_F(InstallationPage, TheInstalledAtRowAndAHostNameEdit)
{
    ASSERT_NE(MakeInstMgr(), nullptr);
    IPSPage* install = MakeInstallationPSPage(nullptr, sheet);
    IDataGridCtl* grid = Show(install);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(std::u16string(install->PSPageGetTitle()->title), u"Installation");
    const std::vector<std::u16string> tags = {u"Tag", u"Version", u"BuildDate", u"Install Path", u"Host Name",
                                              u"ipadr", u"time zone delta", u"%AppData", u"%UserAppData",
                                              u"%Documents", u"%InstalledAt", u"%RscPath", u"Cmd Parm"};
    EXPECT_EQ(Column(grid, 0), tags);
    // The expected text comes from the same path expansion service, so the test does not depend on
    // where it runs.
    char16_t expanded[kSvcMaxPath] = {};
    MSGS_SvcExpandPath m{expanded, u"%InstalledAt"};
    Services()->Msg(MSG_SvcExpandPath, &m);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(RowOf(grid, u"%InstalledAt"), 1)), expanded);

    // The edit is checked in the manager's own field, read back through the metadata manager.
    Type(grid, RowOf(grid, u"Host Name"), u"renamed-host");
    EXPECT_EQ(ManagerText(u"Host Name"), u"renamed-host");
}

// The page any caller makes over an object of its own: its title, every row
// expanded, one filling at the first showing, and the object held by the
// page rather than by the caller.
TEST_F(FieldGridPage, ThePageOverAnObjectOfTheCallersHoldsItAndFillsOnceWithRowsExpanded)
{
    auto* object = new Described();
    page = MakeFieldGridPSPage(nullptr, sheet, u"Own Fields", object, kFieldGridLayout);
    ASSERT_NE(page, nullptr);
    // After this release only the page keeps the object alive; reading it later shows the page
    // still holds it.
    object->Release();   // the page's reference keeps it
    EXPECT_EQ(std::u16string(page->PSPageGetTitle()->title), u"Own Fields");
    IDataGridCtl* grid = Show(page);
    ASSERT_NE(grid, nullptr);
    const std::vector<std::u16string> texts = Drawn(grid);
    // These rows sit one or two levels deep, and this page shows them without any expanding.
    for (const char16_t* deep : {u"left", u"after", u"Shown Name"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(deep)), texts.end()) << "hidden";
    // A value changed behind the page stays as first shown on a later
    // showing; an edit still reaches the held object.
    object->count = 77;
    // A second activation does not fill the grid again: it still shows 41 and keeps the same 22
    // rows, header included.
    page->PSPageActivate(static_cast<IDraw*>(page->Msg(MSG_CtlGetDraw, nullptr)));
    const uint32_t row = RowOf(grid, u"count");
    EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), u"41");
    EXPECT_EQ(grid->GridGetRowCount(), 22u);
    // An edit still writes into the object and reports only the count field.
    Type(grid, row, u"5");
    EXPECT_EQ(object->count, 5u);
    EXPECT_EQ(object->changed, std::vector<void*>{&object->count});
}
