// XML export and import of entity trees: the text the export writes, reading
// it back onto a document's entities by id, texts that need references, the
// older entity line, failures, and the trust an import takes from events.
#include "DocDouble.h"

#include <KvCoreFixture.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kXmlEntityKind = 0x60000 | 0xF1;

// A drawing object that reports its fields through the metadata manager as
// entity types do: the base class's part first, then a label, a width and a
// count.
class XmlEntity : public CDbEntity {
public:
    XmlEntity(IMObject* doc, IEntity* parent, uint32_t id, const char16_t* text)
        : CDbEntity(doc, parent), label(MakeStr(text))
    {
        m_id = id;
    }
    ~XmlEntity() override { label->Release(); }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(kXmlEntityKind);
        case MSG_EntGetId: return MRTNVAL(m_id);
        case MSG_MDMEnumObjData: return OnEnum(MPPTR);
        case MSG_EntDataChanged: ++changed; break;
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    std::u16string Label() const { return label->StrText(); }

    IStr* label;
    double width = 2.5;
    uint32_t count = 3;
    int changed = 0;

private:
    void* OnEnum(MSGP)
    {
        MPARMPTR(MSGS_MDMEnumObjData*, m);
        auto* mdm = AsView<IMetadata>(m->metadata);
        EnumDataStart(m->parm, mdm, u"xmltest");
        Report(m, u"label", &label, MDT_STR);
        Report(m, u"width", &width, MDT_DOUBLE);
        Report(m, u"count", &count, MDT_UINT32);
        Report(m, nullptr, nullptr, MDT_MARK4);
        return IM_RTN_NOTHING;
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
};

// An attribute child of a kind the test chooses; events keep what they
// were last told about their trust.
class TrustDouble : public CDbObject {
public:
    TrustDouble(IMObject* owner, uint32_t kind) : CDbObject(owner, 0) { m_atrType = kind; }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_AtrSetTrusted) {
            trusted = MsgU32(MPPTR);
            ++told;
            return IM_RTN_NOTHING;
        }
        return CDbObject::Msg(MSGID, MPPTR);
    }
    uint32_t trusted = 1;
    int told = 0;
};

// The window manager's clipboard: the last text copied, pasted back as a new
// string.
class ClipboardDouble : public IWinMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinMgrCopyText:
            text = static_cast<IStr*>(parm)->StrText();
            held = true;
            return nullptr;
        case MSG_WinMgrPasteText: return held ? MakeStr(text.c_str()) : nullptr;
        }
        return nullptr;
    }
    std::u16string text;
    bool held = false;
};

class XmlExchangeTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        mdm = MakeMetadata();
        ASSERT_NE(mdm, nullptr);
        pgp[hWinMgr] = &clipboard;
        entity = Add(doc, nullptr, 5, u"wall");
    }
    void TearDown() override
    {
        // Children go with their parents.
        for (XmlEntity* e : tops)
            e->Release();
        pgp[hWinMgr] = nullptr;
        mdm->Release();
        KvCoreFixture::TearDown();
    }

    XmlEntity* Add(DocDouble& d, XmlEntity* parent, uint32_t id, const char16_t* text)
    {
        auto* e = new XmlEntity(&d, parent, id, text);
        d.Hold(id, e);
        if (!parent)
            tops.push_back(e);
        return e;
    }
    uint32_t Import(const std::u16string& text, IEntity* onto = nullptr)
    {
        clipboard.text = text;
        clipboard.held = true;
        return ImportXML(onto ? onto : entity, nullptr);
    }
    static size_t Occurrences(const std::u16string& text, const std::u16string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    IMetadata* mdm = nullptr;
    ClipboardDouble clipboard;
    DocDouble doc;
    DocDouble other;   // a second document, with ids of its own
    XmlEntity* entity = nullptr;
    std::vector<XmlEntity*> tops;
};

TEST_F(XmlExchangeTest, AnEntityWithoutChildrenIsOneElementWithALinePerField)
{
    EXPECT_EQ(ExportXML(entity, nullptr), 0u);
    // The id and type are the element's attributes, the property block's
    // fields come as the metadata expands them, and the marker that ends the
    // report writes nothing.
    EXPECT_EQ(clipboard.text, u"<?xml version=\"1.0\"?>\r\n"
                              u"<document docname = \"/tmp/drawing.kvd\">\r\n"
                              u"\r\n"
                              u"  <entity entid=\"5\" enttype=\"xmltest\">\r\n"
                              u"    <lcolor> \"0\" </lcolor>\r\n"
                              u"    <lweight> \"0\" </lweight>\r\n"
                              u"    <label> \"wall\" </label>\r\n"
                              u"    <width> \"2.500000\" </width>\r\n"
                              u"    <count> \"3\" </count>\r\n"
                              u"  </entity>\r\n"
                              u"\r\n"
                              u"</document>\r\n");
}

TEST_F(XmlExchangeTest, ChildrenAreWrittenInsideASublistAndReadBackOntoTheirIds)
{
    XmlEntity* child = Add(doc, entity, 8, u"door");
    XmlEntity* grandchild = Add(doc, child, 9, u"knob");
    ExportXML(entity, nullptr);
    const std::u16string t = clipboard.text;
    EXPECT_NE(t.find(u"\r\n    <sublist>\r\n\r\n      <entity entid=\"8\" enttype=\"xmltest\">\r\n"), std::u16string::npos);
    EXPECT_NE(t.find(u"          <entity entid=\"9\""), std::u16string::npos);
    EXPECT_EQ(Occurrences(t, u"<sublist>"), 2u);
    EXPECT_EQ(Occurrences(t, u"</sublist>"), 2u);

    child->label->StrSet(u"gate");
    grandchild->width = 7;
    entity->count = 11;
    EXPECT_EQ(Import(t), 0u);
    EXPECT_EQ(child->Label(), u"door");
    EXPECT_EQ(grandchild->width, 2.5);
    EXPECT_EQ(entity->count, 3u);
}

TEST_F(XmlExchangeTest, ExportThenImportLeavesTheFieldsAsTheyWereAndRedraws)
{
    ExportXML(entity, nullptr);
    const std::u16string exported = clipboard.text;
    const uint32_t props = entity->EntGetProps()[0];

    EXPECT_EQ(Import(exported), 0u);
    EXPECT_EQ(entity->Label(), u"wall");
    EXPECT_EQ(entity->width, 2.5);
    EXPECT_EQ(entity->count, 3u);
    EXPECT_EQ(entity->EntGetProps()[0], props);
    EXPECT_EQ(doc.redraws, 1);
    EXPECT_GE(entity->changed, 1);
    // A second export of the imported entity is the same text.
    ExportXML(entity, nullptr);
    EXPECT_EQ(clipboard.text, exported);

    // Fields changed since the export are put back.
    entity->label->StrSet(u"fence");
    entity->width = 0.5;
    EXPECT_EQ(Import(exported), 0u);
    EXPECT_EQ(entity->Label(), u"wall");
    EXPECT_EQ(entity->width, 2.5);
    EXPECT_EQ(doc.redraws, 2);
}

TEST_F(XmlExchangeTest, AnotherDocumentsIdsSetNothing)
{
    ExportXML(entity, nullptr);
    XmlEntity* stranger = Add(other, nullptr, 6, u"roof");
    stranger->width = 4;

    EXPECT_EQ(Import(clipboard.text, stranger), 0u);
    EXPECT_EQ(stranger->Label(), u"roof");
    EXPECT_EQ(stranger->width, 4);
    EXPECT_EQ(stranger->changed, 0);
    // The text was read without error, so the other document still redraws.
    EXPECT_EQ(other.redraws, 1);
    EXPECT_EQ(doc.redraws, 0);
    EXPECT_EQ(other.allowanceSets, 0);
}

TEST_F(XmlExchangeTest, TheOlderEntityLineWithoutABlankStillReads)
{
    const std::u16string old = u"<?xml version=\"1.0\"?>\r\n<document docname = \"x\">\r\n"
                               u"\r\n  <entity entid=\"5\"enttype=\"xmltest\">\r\n"
                               u"    <label> \"old\" </label>\r\n  </entity>\r\n\r\n</document>\r\n";
    EXPECT_EQ(Import(old), 0u);
    EXPECT_EQ(entity->Label(), u"old");
}

TEST_F(XmlExchangeTest, TextsWithQuotesAndMarkupReadBackAsTheyWere)
{
    struct Case {
        const char16_t* text;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"\"a\" & <b>", u"&quot;a&quot; &amp; &lt;b&gt;"},
        {u"&lt;", u"&amp;lt;"},
        {u"x > y", u"x &gt; y"},
        {u"it's", u"it's"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        entity->label->StrSet(c.text);
        ExportXML(entity, nullptr);
        const std::u16string line = u"<label> \"" + std::u16string(c.written) + u"\" </label>";
        EXPECT_NE(clipboard.text.find(line), std::u16string::npos);
        entity->label->StrSet(u"changed");
        EXPECT_EQ(Import(clipboard.text), 0u);
        EXPECT_EQ(entity->Label(), c.text);
    }
}

TEST_F(XmlExchangeTest, AParseErrorKeepsTheFieldsSetBeforeItAndDoesNotRedraw)
{
    const std::u16string broken = u"<document docname = \"x\">\r\n  <entity entid=\"5\" enttype=\"xmltest\">\r\n"
                                  u"    <label> \"new\" </label>\r\n    <count> \"8\" </cont>\r\n"
                                  u"    <width> \"9\" </width>\r\n  </entity>\r\n</document>\r\n";
    EXPECT_EQ(Import(broken), uint32_t{XMLERR_END_MISMATCH});
    EXPECT_EQ(entity->Label(), u"new");
    EXPECT_EQ(entity->count, 8u);
    EXPECT_EQ(entity->width, 2.5);
    EXPECT_EQ(doc.redraws, 0);
}

TEST_F(XmlExchangeTest, NothingToReadGivesNoTextAndChangesNothing)
{
    // An empty clipboard.
    clipboard.held = false;
    EXPECT_EQ(ImportXML(entity, nullptr), uint32_t{XMLERR_NO_TEXT});
    // A file that is not there, and a path that is a folder.
    for (const char16_t* path : {u"/nonexistent-folder/none.xml", u"/tmp"})
        EXPECT_EQ(ImportXML(entity, path), uint32_t{XMLERR_NO_TEXT});
    EXPECT_EQ(entity->Label(), u"wall");
    EXPECT_EQ(doc.redraws, 0);
    EXPECT_EQ(doc.allowanceSets, 0);
}

TEST_F(XmlExchangeTest, AFileRoundTripsAndAnEmptyPathMeansTheClipboard)
{
    char dir[] = "/tmp/kvxmlXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/entity.xml";
    const std::u16string path(file.begin(), file.end());

    EXPECT_EQ(ExportXML(entity, path.c_str()), 0u);
    EXPECT_FALSE(clipboard.held);
    entity->label->StrSet(u"changed");
    entity->count = 0;
    EXPECT_EQ(ImportXML(entity, path.c_str()), 0u);
    EXPECT_EQ(entity->Label(), u"wall");
    EXPECT_EQ(entity->count, 3u);

    ExportXML(entity, u"");
    EXPECT_TRUE(clipboard.held);
    ::unlink(file.c_str());
    ::rmdir(dir);
}

TEST_F(XmlExchangeTest, TheObjectCommandsExportAndImportThroughTheClipboard)
{
    entity->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"EXPORT;"));
    ASSERT_TRUE(clipboard.held);
    EXPECT_NE(clipboard.text.find(u"<label> \"wall\" </label>"), std::u16string::npos);
    entity->label->StrSet(u"changed");
    entity->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"IMPORT;"));
    EXPECT_EQ(entity->Label(), u"wall");
    EXPECT_GE(doc.redraws, 1);
}

TEST_F(XmlExchangeTest, AnImportMarksTheEventsOfTheEntitiesItSetsAndWithdrawsTheAllowance)
{
    XmlEntity* child = Add(doc, entity, 8, u"door");
    auto* first = new TrustDouble(entity, ATRTYPE_EVENT);
    auto* tag = new TrustDouble(entity, ATRTYPE_TAG);
    auto* second = new TrustDouble(entity, ATRTYPE_EVENT);
    auto* untouched = new TrustDouble(child, ATRTYPE_EVENT);

    const std::u16string text = u"<document docname = \"x\">\r\n  <entity entid=\"5\" enttype=\"xmltest\">\r\n"
                                u"    <label> \"new\" </label>\r\n  </entity>\r\n</document>\r\n";
    EXPECT_EQ(Import(text), 0u);
    EXPECT_EQ(first->trusted, 0u);
    EXPECT_EQ(second->trusted, 0u);
    EXPECT_EQ(tag->told, 0);
    // The child got no field: its events keep their trust.
    EXPECT_EQ(untouched->told, 0);
    EXPECT_EQ(doc.allowed, 0u);
    EXPECT_EQ(doc.allowanceSets, 1);
}

TEST_F(XmlExchangeTest, AnImportThatSetsNothingLeavesTrustAlone)
{
    auto* event = new TrustDouble(entity, ATRTYPE_EVENT);
    const std::u16string text = u"<document docname = \"x\">\r\n  <entity entid=\"77\" enttype=\"xmltest\">\r\n"
                                u"    <label> \"new\" </label>\r\n  </entity>\r\n</document>\r\n";
    EXPECT_EQ(Import(text), 0u);
    EXPECT_EQ(entity->Label(), u"wall");
    EXPECT_EQ(event->told, 0);
    EXPECT_EQ(doc.allowanceSets, 0);
}

} // namespace
