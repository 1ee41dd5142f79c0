// What a drop on a drawing and a paste into it make: the maker the dropped
// formats choose, called with the right fields at the cursor point, the
// object numbered, told it was dropped and drawn, in one undo step; and the
// refusals when a maker is missing or the drop carries nothing.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "document/KvwDropCarry.h"
#include "document/KvwDropMakers.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/xlink/CKvwXLink.h"

namespace {

using Text = std::optional<std::u16string>;

// An object a maker double makes; it keeps the ids it was sent.
class DropObj : public KvwLine {
public:
    using KvwLine::KvwLine;
    // Every message id is recorded before the line handles it, so tests can check what the carrier
    // sent.
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back(id);
        return KvwLine::Msg(id, parm);
    }
    bool Got(uint32_t id) const { return std::find(got.begin(), got.end(), id) != got.end(); }
    std::vector<uint32_t> got;
};

// One call of a maker double, with what it was given.
struct Call {
    // The letter records which of the four makers was called.
    char maker;   // 'L' link, 'I' image, 'T' text, 'F' folder
    GPOINT3D at;
    // nullopt records a null string argument, which differs from an empty one.
    Text title, fileName, url, sourceUrl, imageSource, text;
    bool image;
    GPOINT2D corner;
    GSIZE2 size;
    DropObj* made;
};

// The makers are plain function pointers with no context, so their calls are gathered in this
// global, which SetUp and TearDown empty.
std::vector<Call> g_calls;

Text T(IStr* s)
{
    // Taking the explicit length keeps the exact text; a null string becomes nullopt.
    return s ? Text(std::u16string(s->StrText(), s->StrLength())) : std::nullopt;
}

DropObj* Made(IMObject* doc, bool inList)
{
    // With inList set, the new object goes straight into the document's entity list. Otherwise it
    // stays unparented for the caller to place.
    auto* file = CKvwFile::From(doc);
    return new DropObj(doc, inList ? file->DocGetEntList() : nullptr);
}

// The doubles take over the image as the makers do.
IMObject* LinkDouble(IMObject* doc, const GPOINT3D& at, const KvwLinkData& l)
{
    // Like the real makers, the link maker takes over the image: it is released here and only its
    // presence is recorded.
    Call c{'L', at, T(l.title), T(l.fileName), T(l.url), T(l.sourceUrl), T(l.imageSource), {}, l.image != nullptr,
           {}, {}, Made(doc, true)};
    if (l.image)
        l.image->Release();
    g_calls.push_back(c);
    return c.made;
}

IMObject* ImageDouble(IMObject* doc, const GPOINT3D& at, IStr* fileName, IStr* imageSource, IImage* image)
{
    // The image maker likewise releases the image it is handed after noting that one was given.
    Call c{'I', at, {}, T(fileName), {}, {}, T(imageSource), {}, image != nullptr, {}, {}, Made(doc, true)};
    if (image)
        image->Release();
    g_calls.push_back(c);
    return c.made;
}

IMObject* TextDouble(IMObject* doc, const GPOINT3D& at, IStr* sourceUrl, IStr* text)
{
    Call c{'T', at, {}, {}, {}, T(sourceUrl), {}, T(text), false, {}, {}, Made(doc, true)};
    g_calls.push_back(c);
    return c.made;
}

// As the folder maker: in no list, the caller appends it.
IMObject* FolderDouble(IMObject* doc, const GPOINT2D& corner, const GSIZE2& size)
{
    // The folder maker gets only the corner and size. Its object is made outside any list.
    Call c{'F', {}, {}, {}, {}, {}, {}, {}, false, corner, size, Made(doc, false)};
    g_calls.push_back(c);
    return c.made;
}

// The slots are, in order, link, image, text and folder maker. A test leaves any of them null to
// see the drop refused.
constexpr KvwDropMakers kAll = {LinkDouble, ImageDouble, TextDouble, FolderDouble};

// A drop's formats by slot, and what the window manager reads from its HTML.
struct Formats {
    // This maps each clipboard slot the drop offers to its text.
    std::map<uint32_t, std::u16string> slots{};
    // When set, the drop offers a bitmap, but only through the DIB slot.
    bool dib = false;
    Text sourceUrl{};
    Text imageSource{};
    Text imageAlt{};
};

class KvwDropCarry : public KvwDocFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp so the document comes with an undo list, which ExpectDropped
        // and the step counts need.
        withUndo = true;
        KvwDocFixture::SetUp();
        g_calls.clear();
        pgp[hWinMgr] = &wm;
        pgp[hImageMgr] = &images;
        // The cursor slots hold plain points cast to the pointer type. pCsrPt is where makers
        // place objects; pCsrPt0 is where the folder is centred.
        pgp[pCsrPt] = reinterpret_cast<IMObject*>(&cursor);
        pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&cursor0);
        wm.hook = [this](uint32_t id, void* parm, void** r) { return AnswerDrop(id, parm, r); };
        // Files whose names end in ".png" are pictures.
        images.hook = [](uint32_t id, void* parm, void** r) {
            if (id != MSG_ImgMgrGet)
                return false;
            std::u16string name(static_cast<const char16_t*>(parm));
            *r = name.ends_with(u".png") ? MakeImage(2, 1) : nullptr;
            return true;
        };
    }
    void TearDown() override
    {
        // Every slot pointed at a member or local object, including hMetadata set by single tests,
        // is emptied before the document goes.
        for (GPSlot s : {hWinMgr, hImageMgr, pCsrPt, pCsrPt0, hMetadata})
            pgp[s] = nullptr;
        g_calls.clear();
        KvwDocFixture::TearDown();
    }
    bool AnswerDrop(uint32_t id, void* parm, void** r)
    {
        // An absent text becomes a null string, as when the window manager finds no such piece of
        // HTML.
        auto str = [](const Text& t) { return t ? MakeStr(t->c_str()) : nullptr; };
        switch (id) {
        case MSG_WinMgrDropGetText: {
            auto* get = static_cast<MSGS_WinMgrDropGet*>(parm);
            // The carrier must ask with the drop record's own data object.
            EXPECT_EQ(get->data, &data);
            auto it = drop.slots.find(get->slot);
            *r = it == drop.slots.end() ? nullptr : MakeStr(it->second.c_str());
            return true;
        }
        case MSG_WinMgrDropGetImage: {
            auto* get = static_cast<MSGS_WinMgrDropGet*>(parm);
            *r = drop.dib && get->slot == CLIP_DIB ? MakeImage(4, 2) : nullptr;
            return true;
        }
        case MSG_WinMgrDropGetSourceURL: *r = str(drop.sourceUrl); return true;
        case MSG_WinMgrDropGetImgSrc: *r = str(drop.imageSource); return true;
        case MSG_WinMgrDropGetImgAlt: *r = str(drop.imageAlt); return true;
        }
        // Any other message falls back to the recorder's own handling.
        return false;
    }
    uint32_t Drop(const Formats& f, const KvwDropMakers& makers = kAll)
    {
        drop = f;
        // Every drop is at window point 10,20. The makers are instead given the cursor points set
        // in SetUp.
        MSGS_WinDrop m{10, 20, &data};
        return KvwCarryDrop(doc, &m, makers) ? 1 : 0;
    }
    size_t Objects()
    {
        size_t n = 0;
        auto* list = static_cast<IDbObject*>(Entities());
        // Only the entity list's own objects are counted, not what lies inside them.
        for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNext())
            ++n;
        return n;
    }
    // The object joined the drawing as a dropped one, in the one step that
    // undo takes back.
    void ExpectDropped(DropObj* obj, uint32_t opBefore)
    {
        EXPECT_NE(MsgU32(obj->Msg(MSG_DbId, nullptr)), 0u);
        EXPECT_TRUE(obj->Got(MSG_EntDataChanged));
        EXPECT_TRUE(obj->Got(MSG_EntNewDrop));
        EXPECT_TRUE(obj->Got(MSG_EntChgDraws));
        EXPECT_TRUE(doc->Modified());
        // Exactly one undo step is added for the whole drop.
        EXPECT_EQ(undo->DbMLOpNow(), opBefore + 1);
        undo->DbMLUndo();
        EXPECT_TRUE(obj->DbIsErased());
        undo->DbMLRedo();
        EXPECT_FALSE(obj->DbIsErased());
    }

    KvwRecorder wm;
    KvwRecorder images;
    KvwRecorder data;
    Formats drop;
    GPOINT3D cursor{3, 4, 0};
    GPOINT3D cursor0{5, 6, 0};
};

bool Same(const GPOINT3D& a, const GPOINT3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// One drop case: the formats offered, the maker that must be chosen and the arguments it must
// receive. The last two fields say whether an image is passed and whether the image manager is
// asked once.
struct DropRow {
    const char* what;
    Formats formats;
    char maker;
    Text url, title, fileName, text, sourceUrl;
    bool image;
    bool asksImages;
};

} // namespace

TEST_F(KvwDropCarry, EachDropMakesItsObjectAtTheCursorInOneUndoStep)
{
    const DropRow rows[] = {
        {"a dropped file list", {.slots = {{CLIP_FILENAMEW, u"/home/u/my%20notes.txt"}}}, 'L', {}, {},
         u"/home/u/my notes.txt", {}, {}, false, true},
        {"a narrow file name", {.slots = {{CLIP_FILENAME, u"/d/a.txt"}}}, 'L', {}, {}, u"/d/a.txt", {}, {}, false,
         true},
        {"a picture file", {.slots = {{CLIP_FILENAMEW, u"/d/p.png"}}}, 'I', {}, {}, u"/d/p.png", {}, {}, true, true},
        {"shell characters in a file name stay a name", {.slots = {{CLIP_FILENAMEW, u"/d/x;rm -rf ~|`id`.txt"}}},
         'L', {}, {}, u"/d/x;rm -rf ~|`id`.txt", {}, {}, false, true},
        {"a file name that is an address", {.slots = {{CLIP_FILENAMEW, u"HTTP://ex.org/d"}}}, 'L',
         u"HTTP://ex.org/d", {}, {}, {}, {}, false, false},
        {"a dropped URL with its title", {.slots = {{CLIP_URLW, u"https://ex.org/a\nExample"}}}, 'L',
         u"https://ex.org/a", u"Example", {}, {}, {}, false, false},
        {"a narrow URL", {.slots = {{CLIP_URL, u"https://ex.org/n"}}}, 'L', u"https://ex.org/n", {}, {}, {}, {},
         false, false},
        {"a picture with its address and source",
         {.slots = {{CLIP_URLW, u"https://ex.org/pic.jpg"}}, .dib = true, .sourceUrl = u"https://ex.org/"}, 'L',
         u"https://ex.org/pic.jpg", {}, {}, {}, u"https://ex.org/", true, false},
        {"a bitmap alone", {.dib = true}, 'I', {}, {}, {}, {}, {}, true, false},
        {"dropped text with its page",
         {.slots = {{CLIP_UNICODETEXT, u"some words"}}, .sourceUrl = u"https://ex.org/page"}, 'T', {}, {}, {},
         u"some words", u"https://ex.org/page", false, false},
        {"narrow text", {.slots = {{CLIP_TEXT, u"narrow"}}}, 'T', {}, {}, {}, u"narrow", {}, false, false},
        {"nothing usable asks for a text of nothing", {}, 'T', {}, {}, {}, {}, {}, false, false},
    };
    for (const DropRow& r : rows) {
        SCOPED_TRACE(r.what);
        g_calls.clear();
        // The modified flag is cleared per row, so the check in ExpectDropped sees this drop's
        // effect alone.
        doc->ClearModified();
        images.got.clear();
        const uint32_t op = undo->DbMLOpNow();
        ASSERT_EQ(Drop(r.formats), 1u);
        ASSERT_EQ(g_calls.size(), 1u);
        const Call& c = g_calls[0];
        EXPECT_EQ(c.maker, r.maker);
        EXPECT_TRUE(Same(c.at, cursor));
        EXPECT_EQ(c.url, r.url);
        EXPECT_EQ(c.title, r.title);
        EXPECT_EQ(c.fileName, r.fileName);
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(c.sourceUrl, r.sourceUrl);
        EXPECT_EQ(c.image, r.image);
        // Only file-name drops ask the image manager, once each.
        EXPECT_EQ(images.Count(MSG_ImgMgrGet), r.asksImages ? 1 : 0);
        ExpectDropped(c.made, op);
    }
}

TEST_F(KvwDropCarry, AMailMessageMakesNothingButMarksTheDrawingModified)
{
    const uint32_t op = undo->DbMLOpNow();
    // The mail slot wins over the text slot offered with it. The drawing is marked modified, yet
    // no object and no undo step are made.
    EXPECT_EQ(Drop({.slots = {{CLIP_MOZMESSAGE, u"mailbox://x"}, {CLIP_UNICODETEXT, u"Subject"}}}), 1u);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(undo->DbMLOpNow(), op);
    EXPECT_EQ(images.Count(MSG_ImgMgrGet), 0);
}

TEST_F(KvwDropCarry, ADropWhoseMakerIsMissingIsRefusedAndChangesNothing)
{
    struct Row {
        const char* what;
        Formats formats;
        KvwDropMakers makers;
    };
    const std::u16string three =
        u"<DL><DT>F</DT><A HREF=\"http://a\">a</A><A HREF=\"http://b\">b</A><A HREF=\"http://c\">c</A>";
    const Row rows[] = {
        {"a link without the link maker", {.slots = {{CLIP_URLW, u"https://ex.org"}}},
         {nullptr, ImageDouble, TextDouble, FolderDouble}},
        {"a picture without the image maker", {.dib = true}, {LinkDouble, nullptr, TextDouble, FolderDouble}},
        {"text without the text maker", {.slots = {{CLIP_UNICODETEXT, u"t"}}},
         {LinkDouble, ImageDouble, nullptr, FolderDouble}},
        {"a folder of three without the folder maker",
         {.slots = {{CLIP_TEXTHTML, three}, {CLIP_MOZPLACE, u"x"}}}, {LinkDouble, ImageDouble, TextDouble, nullptr}},
        {"a folder without the link maker", {.slots = {{CLIP_TEXTHTML, three}, {CLIP_MOZPLACE, u"x"}}},
         {nullptr, ImageDouble, TextDouble, FolderDouble}},
        {"nothing at all", {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const uint32_t op = undo->DbMLOpNow();
        // A refusal leaves no call, no modified flag, no undo step and no object.
        EXPECT_EQ(Drop(r.formats, r.makers), 0u);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_FALSE(doc->Modified());
        EXPECT_EQ(undo->DbMLOpNow(), op);
        EXPECT_EQ(Objects(), 0u);
    }
    // No drop record, or one without data: refused.
    EXPECT_FALSE(KvwCarryDrop(doc, nullptr, kAll));
    MSGS_WinDrop empty{0, 0, nullptr};
    EXPECT_FALSE(KvwCarryDrop(doc, &empty, kAll));
    // The document answers the same through its messages.
    EXPECT_EQ(doc->Msg(MSG_WinDrop, &empty), nullptr);
    GPOINT3D at{0, 0, 0};
    MSGS_DocPasteObj unknown{&at, MakeStr(u"x"), 5};
    EXPECT_EQ(doc->Msg(MSG_DocPasteObj, &unknown), nullptr);
    EXPECT_FALSE(doc->Modified());
}

TEST_F(KvwDropCarry, ABookmarkFolderBecomesAFolderCentredOnTheCursor)
{
    KvwRecorder md;
    pgp[hMetadata] = &md;
    struct Field {
        IMObject* object;
        std::u16string key;
        uint32_t type;
        double a, b;
        Text text;
    };
    std::vector<Field> fields;
    // The hook records each metadata write, decoding the value by its type, and answers 1 as a
    // successful write.
    md.hook = [&fields](uint32_t id, void* parm, void** r) {
        if (id != MSG_MDMObjSetData)
            return false;
        auto* m = static_cast<MSGS_MDMObjData*>(parm);
        Field f{m->object, m->key, m->type, 0, 0, {}};
        if (m->type == MDT_SIZE2) {
            f.a = static_cast<const GSIZE2*>(m->value)->cx;
            f.b = static_cast<const GSIZE2*>(m->value)->cy;
        } else if (m->type == MDT_LENGTH) {
            f.a = *static_cast<const double*>(m->value);
        } else if (m->type == MDT_STR) {
            // As the metadata manager reads it: the address of the string.
            f.text = T(*static_cast<IStr* const*>(m->value));
        }
        fields.push_back(f);
        *r = MsgParm(1);
        return true;
    };
    // The first recorded write of that key on that object is returned, or null.
    auto field = [&fields](IMObject* o, const char16_t* key) -> const Field* {
        for (const Field& f : fields)
            if (f.object == o && f.key == key)
                return &f;
        return nullptr;
    };

    const uint32_t op = undo->DbMLOpNow();
    // The HTML holds a folder title and three anchors. The ADD_DATE attribute must not disturb the
    // reading of the first one.
    const std::u16string html = u"<DL><DT>Reading &amp; more</DT>"
                                u"<A HREF=\"http://a.example/x%20y\" ADD_DATE=\"1\">First%20one</A>"
                                u"<A HREF=\"http://b.example/\">Caf&amp;e</A>"
                                u"<A HREF=\"http://c.example/\">Third</A>";
    ASSERT_EQ(Drop({.slots = {{CLIP_TEXTHTML, html}, {CLIP_MOZPLACE, u"place"}}}), 1u);
    // The folder is made first and then one link per anchor, in document order.
    ASSERT_EQ(g_calls.size(), 4u);
    const Call& folder = g_calls[0];
    ASSERT_EQ(folder.maker, 'F');
    // The maker takes the lower-right corner: the box is centred on the
    // unprojected cursor point.
    EXPECT_DOUBLE_EQ(folder.corner.x - folder.size.cx / 2, cursor0.x);
    EXPECT_DOUBLE_EQ(folder.corner.y + folder.size.cy / 2, cursor0.y);
    // A 1.0 by 0.7 box centred on 5,6 puts the corner handed to the maker at 5.5,5.65.
    EXPECT_DOUBLE_EQ(folder.size.cx, 1.0);
    EXPECT_DOUBLE_EQ(folder.size.cy, 0.7);
    // The carrier appends the folder to the entity list itself.
    EXPECT_EQ(folder.made->Msg(MSG_DbParent, nullptr), Entities());
    ASSERT_NE(field(folder.made, u"label"), nullptr);
    // The folder's label keeps the title as written, entity and all, while link titles below are
    // decoded.
    EXPECT_EQ(field(folder.made, u"label")->text, u"Reading &amp; more");

    // Anchor text is decoded: "%20" becomes a space and "&amp;" becomes "&". The addresses are
    // percent-decoded too.
    const std::u16string titles[] = {u"First one", u"Caf&e", u"Third"};
    const std::u16string urls[] = {u"http://a.example/x y", u"http://b.example/", u"http://c.example/"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Call& link = g_calls[size_t(i) + 1];
        EXPECT_EQ(link.maker, 'L');
        EXPECT_DOUBLE_EQ(link.at.x, cursor.x);
        // Links stack downward from the cursor in steps of 0.6: y = 3.4, 2.8 and 2.2 for the
        // cursor's 4.
        EXPECT_DOUBLE_EQ(link.at.y, cursor.y - 0.6 * (i + 1));
        EXPECT_EQ(link.title, titles[i]);
        EXPECT_EQ(link.url, urls[i]);
        // Each link is moved into the folder and numbered there.
        EXPECT_EQ(link.made->Msg(MSG_DbParent, nullptr), folder.made);
        EXPECT_NE(MsgU32(link.made->Msg(MSG_DbId, nullptr)), 0u);
        const Field* size = field(link.made, u"size");
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->type, uint32_t(MDT_SIZE2));
        // Each link is sized 5 by 0.504, with a text height of 0.12 and an image height of 0.504.
        EXPECT_DOUBLE_EQ(size->a, 5.0);
        EXPECT_DOUBLE_EQ(size->b, 0.504);
        ASSERT_NE(field(link.made, u"txheight"), nullptr);
        EXPECT_DOUBLE_EQ(field(link.made, u"txheight")->a, 0.12);
        ASSERT_NE(field(link.made, u"image_height"), nullptr);
        EXPECT_DOUBLE_EQ(field(link.made, u"image_height")->a, 0.504);
        // Only the folder is the dropped object.
        EXPECT_FALSE(link.made->Got(MSG_EntNewDrop));
    }
    ExpectDropped(folder.made, op);
}

// The same drop through the plug-in's own makers and the real metadata
// manager: a folder shape labelled with the folder's title holds one link
// object per bookmark, titled and sized as the carrier set them, and one
// undo step takes the folder with its links back.
TEST_F(KvwDropCarry, ABookmarkFolderThroughTheRealMakersIsAFolderShapeHoldingItsLinks)
{
    ObjRef<IMetadata> md(MakeMetadata());
    pgp[hMetadata] = md.Get();
    auto text = [&md](IMObject* o, const char16_t* key) {
        IStr* s = nullptr;
        return md->MDMObjGetData(o, key, &s, MDT_STR) && s ? std::u16string(s->StrText(), s->StrLength())
                                                          : std::u16string(u"<none>");
    };
    const uint32_t op = undo->DbMLOpNow();
    const std::u16string html = u"<DL><DT>Reading</DT>"
                                u"<A HREF=\"http://a.example/x%20y\">First%20one</A>"
                                u"<A HREF=\"http://b.example/\">Second</A>";
    // KvwDropMakerTable is the plug-in's real table of makers.
    ASSERT_EQ(Drop({.slots = {{CLIP_TEXTHTML, html}, {CLIP_MOZPLACE, u"place"}}}, KvwDropMakerTable()), 1u);
    // The drawing's new objects: the folder alone, its links inside it.
    auto* list = static_cast<IDbObject*>(Entities());
    std::vector<IDbObject*> shapes;
    // The walk steps with MSG_DbNextMain rather than DbNext.
    auto next = [](IMObject* o) { return static_cast<IDbObject*>(o->Msg(MSG_DbNextMain, nullptr)); };
    for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = next(o)) {
        // No link object may stand directly in the entity list; all belong inside the folder.
        EXPECT_EQ(CKvwXLink::From(o), nullptr) << "a link outside the folder";
        if (dynamic_cast<CKvwGShape*>(o))
            shapes.push_back(o);
    }
    ASSERT_EQ(shapes.size(), 1u) << "one folder shape";
    IDbObject* folder = shapes[0];
    EXPECT_EQ(text(folder, u"label"), u"Reading");
    GSIZE2 size{};
    ASSERT_TRUE(md->MDMObjGetData(folder, u"size", &size, MDT_SIZE2));
    EXPECT_DOUBLE_EQ(size.cx, 1.0);
    EXPECT_DOUBLE_EQ(size.cy, 0.7);

    std::vector<std::u16string> titles;
    for (IDbObject* o = folder->DbFirstSL(); o && o != folder->DbSLEnd(); o = next(o)) {
        // The folder's own event objects stand beside its links.
        CKvwXLink* link = CKvwXLink::From(o);
        if (!link)
            continue;
        titles.push_back(text(o, u"text"));
        EXPECT_NE(MsgU32(o->Msg(MSG_DbId, nullptr)), 0u);
        EXPECT_DOUBLE_EQ(link->Size().cx, 5.0);
        EXPECT_DOUBLE_EQ(link->TextHeight(), 0.12);
    }
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"First one", u"Second"}));

    EXPECT_EQ(undo->DbMLOpNow(), op + 1);
    undo->DbMLUndo();
    EXPECT_TRUE(folder->DbIsErased());
    undo->DbMLRedo();
    EXPECT_FALSE(folder->DbIsErased());
    // The metadata object is released when md leaves scope, so the slot is emptied first.
    pgp[hMetadata] = nullptr;
}

TEST_F(KvwDropCarry, OneBookmarkIsALinkAloneAndNoneIsNothing)
{
    struct Row {
        const char* what;
        std::u16string html;
        size_t links;
    };
    const Row rows[] = {
        {"one link", u"<DL><DT>F</DT><A HREF=\"http://one/\">One</A>", 1},
        {"no link", u"<DL><DT>F</DT>no links here", 0},
        {"a link cut short", u"<DL><DT>F</DT><A HREF=\"http://one/", 0},
        {"a quote never closed", u"<A HREF=\"http://one/>One</A>", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_calls.clear();
        const uint32_t op = undo->DbMLOpNow();
        // Even with nothing to make, the drop is accepted.
        EXPECT_EQ(Drop({.slots = {{CLIP_TEXTHTML, r.html}, {CLIP_MOZPLACE, u"p"}}}), 1u);
        ASSERT_EQ(g_calls.size(), r.links);
        if (r.links == 1) {
            EXPECT_EQ(g_calls[0].maker, 'L');
            EXPECT_EQ(g_calls[0].made->Msg(MSG_DbParent, nullptr), Entities());
            // ExpectDropped runs only for the single-link case; in the others no maker was called.
            ExpectDropped(g_calls[0].made, op);
        }
    }
}

TEST_F(KvwDropCarry, APasteMakesItsKindAtThePointForTheCallersUndoStep)
{
    struct Row {
        const char* what;
        uint32_t kind;
        bool image;
        char maker;
    };
    const Row rows[] = {
        {"text", 0, false, 'T'},
        {"an image", 1, true, 'I'},
        {"a link", 2, false, 'L'},
        {"an unknown kind", 7, false, 0},
    };
    GPOINT3D at{7, 8, 1};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_calls.clear();
        // The pasting command opens the step; the paste adds none.
        undo->DbMLMarkUndo();
        const uint32_t op = undo->DbMLOpNow();
        // The data object is handed over to the carrier with the message.
        IMObject* data = r.image ? static_cast<IMObject*>(MakeImage(3, 3)) : MakeStr(u"https://ex.org/p");
        MSGS_DocPasteObj m{&at, data, r.kind};
        IMObject* made = KvwCarryPaste(doc, &m, kAll);
        // The paste adds no step of its own, so undo below takes back the caller's step with the
        // object.
        EXPECT_EQ(undo->DbMLOpNow(), op);
        if (!r.maker) {
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(g_calls.empty());
            continue;
        }
        ASSERT_EQ(g_calls.size(), 1u);
        const Call& c = g_calls[0];
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(c.maker, r.maker);
        EXPECT_TRUE(Same(c.at, at));
        EXPECT_EQ(c.image, r.image);
        EXPECT_FALSE(c.fileName);
        EXPECT_FALSE(c.sourceUrl);
        EXPECT_FALSE(c.imageSource);
        if (r.kind == 0) {
            EXPECT_EQ(c.text, u"https://ex.org/p");
        }
        if (r.kind == 2) {
            // A pasted link uses the pasted string both as its address and as its title.
            EXPECT_EQ(c.url, u"https://ex.org/p");
            EXPECT_EQ(c.title, u"https://ex.org/p");
        }
        // Drawn and marked by the caller, not here.
        EXPECT_FALSE(c.made->Got(MSG_EntNewDrop));
        undo->DbMLUndo();
        EXPECT_TRUE(c.made->DbIsErased());
        undo->DbMLRedo();
    }
}

TEST_F(KvwDropCarry, APasteWithoutItsMakerOrPointGivesNullAndLetsTheDataGo)
{
    GPOINT3D at{1, 2, 0};
    // Every slot of this table is null.
    const KvwDropMakers none{};
    for (uint32_t kind : {0u, 1u, 2u, 9u}) {
        SCOPED_TRACE(kind);
        IMObject* data = kind == 1 ? static_cast<IMObject*>(MakeImage(1, 1)) : MakeStr(u"x");
        MSGS_DocPasteObj m{&at, data, kind};
        EXPECT_EQ(KvwCarryPaste(doc, &m, none), nullptr);
        // Without a point nothing is made, even with every maker present. The string is still
        // handed over.
        MSGS_DocPasteObj noPoint{nullptr, MakeStr(u"y"), kind};
        EXPECT_EQ(KvwCarryPaste(doc, &noPoint, kAll), nullptr);
    }
    // A null message is refused too.
    EXPECT_EQ(KvwCarryPaste(doc, nullptr, kAll), nullptr);
    EXPECT_TRUE(g_calls.empty());
    // Leaks of the handed-over data show under the leak checker.
}
