// The text commands working in the drawing plug-in's real document: MTEXT's
// box and its typing, PTEXT's and PTEXTWH's paragraphs and the four field
// items, each read back from the object the document made, and again from
// the drawing saved and read into a new document.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "../support/TextDoubles.h"
#include "RealDocFixture.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "text/CCmdText2.h"

// Named: the tests of this folder share one test program.
namespace text_realdoc {

constexpr uint32_t kMText = 0x6003A;
constexpr uint32_t kPText = 0x60046;
constexpr uint32_t kTxItem = 0x60032;
constexpr uint32_t kSavedVersion = 49;

// A text object as its fields read.
struct TextShape {
    uint32_t kind = 0;
    GPOINT2D origin{};
    GSIZE2 size{};
    std::u16string text;
    int32_t itemType = -1;
    std::u16string tagName;
    uint8_t outline = 0, autosize = 0;
};

class TextRealDoc : public RealDocFixture {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        pgp[hCurDoc] = real;
        pgp[pCsrPt] = reinterpret_cast<IMObject*>(&cursor);
        // The mouse is over the view.
        pgp[hOverGDraw] = drawing->engine.Get();
        pgp[hMsgQueue] = &queue;
        // The texts are drawn into the view: their colours resolve through
        // the real palette manager.
        pgp[hPaletteMgr] = paletteMgr.Get();
        KvwLastTextPoint() = {0, 0};
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        pgp[hMsgQueue] = nullptr;
        pgp[hPaletteMgr] = &palette;
        if (reopened)
            reopened->Release();
        reopened = nullptr;
        delete reopenedHeader;
        RealDocFixture::TearDown();
        pgp[pCsrPt] = nullptr;
    }
    // The mouse moved to a world point over the view and clicked there.
    void ClickAt(double x, double y)
    {
        cursor = {x, y, 0};
        Move(x, y);
        Click(x, y);
    }
    bool CommandRuns() { return pgp[hCurCmd] != pgp[hBaseCmd]; }

    static std::u16string StrField(IMObject* o, const char16_t* key)
    {
        IStr* s = nullptr;
        if (!GPObj<IMetadata>(hMetadata)->MDMObjGetData(o, key, &s, MDT_STR) || !s)
            return u"";
        return std::u16string(s->StrText(), s->StrLength());
    }
    static TextShape Read(IMObject* o)
    {
        auto* md = GPObj<IMetadata>(hMetadata);
        TextShape t;
        t.kind = MsgU32(o->Msg(MSG_DbOType, nullptr));
        md->MDMObjGetData(o, u"origin", &t.origin, MDT_PT2);
        md->MDMObjGetData(o, u"size", &t.size, MDT_SIZE2);
        md->MDMObjGetData(o, u"item_type", &t.itemType, MDT_ENUM);
        md->MDMObjGetData(o, u"outline", &t.outline, MDT_BOOL);
        md->MDMObjGetData(o, u"autosize", &t.autosize, MDT_BOOL);
        // An item's text is what it shows today; its tag is what is kept.
        if (t.kind != kTxItem)
            t.text = StrField(o, u"text");
        t.tagName = StrField(o, u"tag_name");
        return t;
    }
    // The text objects that stand in a document, nested ones too (a drawing
    // read is placed on its COMMON sheet).
    static void Collect(IMObject* list, std::vector<TextShape>* out)
    {
        ForEachStanding(list, [out](IMObject* o) {
            const uint32_t kind = MsgU32(o->Msg(MSG_DbOType, nullptr));
            if (kind == kMText || kind == kPText || kind == kTxItem)
                out->push_back(Read(o));
            Collect(o, out);
        });
    }
    static std::vector<TextShape> Texts(CKvwFile* d)
    {
        std::vector<TextShape> out;
        Collect(d->DocGetEntList(), &out);
        return out;
    }
    static void ExpectSame(const std::vector<TextShape>& got, const std::vector<TextShape>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].kind, want[i].kind);
            EXPECT_EQ(got[i].origin.x, want[i].origin.x);
            EXPECT_EQ(got[i].origin.y, want[i].origin.y);
            if (want[i].kind != kTxItem) {
                EXPECT_EQ(got[i].size.cx, want[i].size.cx);
                EXPECT_EQ(got[i].size.cy, want[i].size.cy);
                EXPECT_EQ(got[i].text, want[i].text);
            }
            if (want[i].kind == kPText) {
                EXPECT_EQ(got[i].outline, want[i].outline);
                EXPECT_EQ(got[i].autosize, want[i].autosize);
            }
            if (want[i].kind == kTxItem) {
                EXPECT_EQ(got[i].itemType, want[i].itemType);
                EXPECT_EQ(got[i].tagName, want[i].tagName);
            }
        }
    }
    // The drawing saved to its file image and read into a new document.
    CKvwFile* SavedAndReopened()
    {
        ObjRef<IArray> image(BuildDrawingImage(real, kSavedVersion));
        if (!image)
            return nullptr;
        reopened = MakeDoc(&reopenedHeader);
        if (!ReadDrawingImage(reopened, static_cast<const uint8_t*>(image->ArrayData()), image->ArrayCount()))
            return nullptr;
        return reopened;
    }

    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
    GPOINT3D cursor{};
    KvQueueDouble queue;
    CKvwFile* reopened = nullptr;
    KvwHeaderDouble* reopenedHeader = nullptr;
};

TEST_F(TextRealDoc, TextBoxesParagraphsAndFieldItemsAreMadeSavedAndReadBack)
{
    // MTEXT from the right-hand corners, its two typed lines ended by Esc.
    Type(u"MTEXT");
    ClickAt(10, 0);
    ClickAt(0, 5);
    ASSERT_TRUE(CommandRuns());
    Type(u"Hi");
    Type(u"X", false);
    Esc();
    EXPECT_FALSE(CommandRuns());
    // PTEXT by its corners; PTEXTWH by width, height and place.
    Type(u"PTEXT");
    ClickAt(30, 0);
    ClickAt(20, 5);
    EXPECT_FALSE(CommandRuns());
    Type(u"PTEXTWH");
    for (const GPOINT2D& p : {GPOINT2D{0, 0}, GPOINT2D{20, 0}, GPOINT2D{0, 0}, GPOINT2D{0, 10}, GPOINT2D{3, 40}})
        ClickAt(p.x, p.y);
    EXPECT_FALSE(CommandRuns());
    // The field items: the kind by the command, the tag as typed.
    const struct {
        const char16_t* command;
        const char16_t* tag;
    } items[] = {{u"TDATE", nullptr}, {u"TTIME", nullptr}, {u"TFILENAME", nullptr}, {u"TXTAG", u"Room_No"}};
    double x = 50;
    for (const auto& item : items) {
        Type(item.command);
        if (item.tag)
            Type(item.tag);
        ClickAt(x, 5);
        EXPECT_FALSE(CommandRuns()) << std::string(item.command, item.command + 5);
        x += 10;
    }

    // What the paragraphs' editors leave when the user has typed: a drawing
    // keeps no empty paragraph.
    const char16_t* typed[] = {u"First paragraph", u"Second"};
    size_t next = 0;
    ForEachStanding(real->DocGetEntList(), [&](IMObject* o) {
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) != kPText || next == std::size(typed))
            return;
        ObjRef<IStr> text(MakeStr(typed[next++]));
        IStr* value = text.Get();
        EXPECT_TRUE(GPObj<IMetadata>(hMetadata)->MDMObjSetData(o, u"text", &value, MDT_STR));
    });
    ASSERT_EQ(next, std::size(typed));

    auto shape = [](uint32_t kind, GPOINT2D origin, GSIZE2 size) {
        TextShape t;
        t.kind = kind;
        t.origin = origin;
        t.size = size;
        return t;
    };
    std::vector<TextShape> want;
    want.push_back(shape(kMText, {0, 5}, {10, 5}));
    want.back().text = u"Hi\nX";
    // PTEXT leaves the paragraph's own outline and sizing; PTEXTWH sets
    // both.
    want.push_back(shape(kPText, {20, 5}, {10, 5}));
    want.back().text = typed[0];
    want.back().outline = 1;
    want.back().autosize = 1;
    want.push_back(shape(kPText, {3, 40}, {20, 10}));
    want.back().text = typed[1];
    want.back().outline = 1;
    want.back().autosize = 0;
    for (int i = 0; i < 4; ++i) {
        want.push_back(shape(kTxItem, {50.0 + 10 * i, 5}, {}));
        want.back().itemType = i;
    }
    want[6].tagName = u"Room_No";
    {
        SCOPED_TRACE("as made");
        ExpectSame(Texts(real), want);
    }
    CKvwFile* back = SavedAndReopened();
    ASSERT_NE(back, nullptr) << "the drawing was not saved and read back";
    SCOPED_TRACE("saved and reopened");
    ExpectSame(Texts(back), want);
}

}  // namespace text_realdoc
