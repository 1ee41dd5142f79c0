// The external link: the addresses it fetches and shows, what it is made
// from, its record in both body versions, and its site icon fetched once,
// only over the web schemes and, for a link read from a file, only once
// its drawing is trusted.
#include "../support/KvwDocFixture.h"
#include "../support/KvwRecordBytes.h"

#include <DrawGen.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "basekit/attributes/IRefList.h"
#include "basekit/protocol/NetMsgs.h"
#include "entities/image/CKvwImageObj.h"
#include "entities/xlink/CKvwXLink.h"
#include "entities/xlink/KvwLinkAddress.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kvrecordbytes::Written;

TEST(LinkAddress, IconAddressKeepsTheSchemeAndOnlyTheHost)
{
    const struct {
        const char16_t* url;
        const char16_t* icon;
    } cases[] = {
        {u"https://host", u"https://host/favicon.ico"},
        {u"http://host/a/b?c", u"http://host/favicon.ico"},
        {u"HTTPS://Host:8443/x", u"https://Host:8443/favicon.ico"},
        {u"https://user:secret@host/p", u"https://host/favicon.ico"},
        {u"https://a@b@host#frag", u"https://host/favicon.ico"},
        {u"ftp://host/", u""},
        {u"file:///etc/passwd", u""},
        {u"javascript:alert(1)", u""},
        {u" http://host", u""},
        {u"see http://host", u""},
        {u"https://", u""},
        {u"https://user@/x", u""},
        {u"http://ho st/", u""},
        {u"/home/me/plan.kvw", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvwLinkIconAddress(c.url), std::u16string(c.icon)) << std::string(c.url, c.url + 1);
    EXPECT_EQ(KvwLinkIconAddress(nullptr), u"");
}

TEST(LinkAddress, ShownAddressLosesUserAndPassword)
{
    const struct {
        const char16_t* url;
        const char16_t* shown;
    } cases[] = {
        {u"https://user:pw@host/a@b", u"https://host/a@b"},
        {u"http://host/path", u"http://host/path"},
        {u"mailto:me@host", u"mailto:me@host"},
        {u"/tmp/a@b", u"/tmp/a@b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvwShownAddress(c.url), std::u16string(c.shown));
}

// A network service that keeps the requests it is sent.
class NetDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetHTTPGet) {
            auto* m = static_cast<MSGS_NetHTTPGet*>(parm);
            gets.push_back({m->url, m->replyRef});
            results.push_back(m->result);
            return IM_RTN_TRUE;
        }
        return nullptr;
    }
    // The service's part of each request: the results it was handed.
    void Drop()
    {
        for (IData* r : results)
            r->Release();
        results.clear();
    }
    struct Get {
        std::u16string url;
        uint32_t ref;
    };
    std::vector<Get> gets;
    std::vector<IData*> results;
};

class XLinks : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        pgp[hRefList] = MakeRefList(64);
        pgp[hWirehub] = &net;
        pgp[hWinMgr] = &winMgr;
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_WinMgrGetFileIcon)
                return false;
            iconAskedFor.emplace_back(static_cast<const char16_t*>(parm));
            *r = fileIcons ? MakeImage(32, 16) : nullptr;
            return true;
        };
    }
    void TearDown() override
    {
        net.Drop();
        // The links give their numbers back as the drawing goes.
        if (doc)
            doc->Release();
        doc = nullptr;
        pgp[hWirehub] = nullptr;
        pgp[hWinMgr] = nullptr;
        for (size_t slot : {size_t{hMetadata}, size_t{hRefList}}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvwDocFixture::TearDown();
    }
    CKvwXLink* FromUrl(const char16_t* label, const char16_t* url, const char16_t* path = nullptr,
                       IImage* image = nullptr, const char16_t* imageName = nullptr)
    {
        auto str = [](const char16_t* t) { return t ? MakeStr(t) : nullptr; };
        ObjRef<IStr> l(str(label)), u(str(url)), p(str(path)), n(str(imageName));
        GPOINT2D at{1, 2};
        return CKvwXLink::From(MakeXLinkFromUrl(doc, &at, l.Get(), u.Get(), p.Get(), nullptr, image, n.Get()));
    }
    static std::vector<std::pair<uint32_t, std::u16string>> Events(CKvwXLink* link)
    {
        std::vector<std::pair<uint32_t, std::u16string>> out;
        for (uint32_t type : {EVT_DBLCLICK, EVT_DROPRCV}) {
            IAttribute* after = nullptr;
            while (IAttribute* e = link->DbFindEvent(type, after)) {
                const char16_t* t = e->AtrGetText();
                out.push_back({type, t ? t : u""});
                after = e;
            }
        }
        return out;
    }
    static Bytes Framed(uint32_t version, const Bytes& body)
    {
        kvdrawgen::DrawingGen g(version);
        g.FilledObject(kvdrawgen::kXLinkType, 5, body, kvdrawgen::FillFields{});
        return kvrecordbytes::OnlyRecord(g);
    }
    // A link read from a record, numbered as the reader numbers it.
    CKvwXLink* Read(uint32_t version, const kvdrawgen::XLinkFields& f, const std::string& text,
                    const std::string& name)
    {
        auto* link = CKvwXLink::From(MakeKvwXLink(doc, Entities()));
        doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(link));
        EXPECT_TRUE(kvrecordbytes::Read(link, Framed(version, kvdrawgen::XLinkBody(version, f, text, name)), version));
        return link;
    }
    // The reply the network service would post for request i.
    void Reply(size_t i, IData* result)
    {
        auto* to = static_cast<IMObject*>(pgp[hRefList]->Msg(MSG_RefListGet, MsgParm(net.gets[i].ref)));
        if (to)
            to->Msg(MSG_NetReply, result);
        else
            result->Release();
    }

    NetDouble net;
    KvwRecorder winMgr;
    bool fileIcons = true;
    std::vector<std::u16string> iconAskedFor;
};

} // namespace

TEST_F(XLinks, MadeByKindAnswersKindTypeAndMenu)
{
    MSGS_DocMakeEnt make{0x60047, nullptr};
    auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), 71u);
    EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), 112u);
    EXPECT_TRUE(MsgBool(o->Msg(MSG_EntCanRcvDrop, nullptr)));
    auto* link = CKvwXLink::From(o);
    ASSERT_NE(link, nullptr);
    EXPECT_DOUBLE_EQ(link->TextHeight(), 0.138);
    EXPECT_DOUBLE_EQ(link->ImageHeight(), 0.276);
}

// What each combination of arguments makes: size, text height, mode, the
// label, the events and the tooltip.
TEST_F(XLinks, MadeFromWhatWasGiven)
{
    const struct {
        const char* name;
        const char16_t *label, *url, *path;
        bool image;
        const char16_t* imageName;
        GSIZE2 size;
        double txHeight;
        uint32_t mode;
        const char16_t* text;
        std::vector<std::pair<uint32_t, std::u16string>> events;
    } cases[] = {
        {"url only", nullptr, u"https://u:p@host/x", nullptr, false, nullptr, {6, 0.5}, 0.22, kXLinkBoxed,
         u"https://host/x", {{EVT_DBLCLICK, u"https://u:p@host/x"}}},
        {"label and url", u"Home", u"http://host/", nullptr, false, nullptr, {6, 0.5}, 0.22, kXLinkBoxed, u"Home",
         {{EVT_DBLCLICK, u"http://host/"}}},
        {"file path only", nullptr, nullptr, u"/tmp/plans/site.kvw", false, nullptr, {0.8, 0.4}, 0.18,
         kXLinkIconLabel, u"site", {{EVT_DBLCLICK, u"/tmp/plans/site.kvw"}, {EVT_DBLCLICK, u""}, {EVT_DROPRCV, u""}}},
        {"image named as the url", nullptr, u"http://host/a.png", nullptr, true, u"HTTP://HOST/A.PNG", {2, 1}, 0.22,
         kXLinkImageOnly, u"http://host/a.png", {{EVT_DBLCLICK, u""}, {EVT_DROPRCV, u""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwXLink* link = FromUrl(c.label, c.url, c.path, c.image ? MakeImage(4, 2) : nullptr, c.imageName);
        ASSERT_NE(link, nullptr);
        EXPECT_NE(link->DbId(), 0u);
        EXPECT_DOUBLE_EQ(link->Size().cx, c.size.cx);
        EXPECT_DOUBLE_EQ(link->Size().cy, c.size.cy);
        EXPECT_DOUBLE_EQ(link->TextHeight(), c.txHeight);
        EXPECT_EQ(link->Mode(), c.mode);
        EXPECT_EQ(std::u16string(link->Text()->StrText()), c.text);
        EXPECT_EQ(Events(link), c.events);
    }
    // The labels of the url's event: the given one, else "Follow Link".
    CKvwXLink* plain = FromUrl(nullptr, u"http://host/");
    IAttribute* e = plain->DbFindEvent(EVT_DBLCLICK, nullptr);
    ASSERT_NE(e, nullptr);
    auto* label = static_cast<const char16_t*>(e->Msg(MSG_AtrGetLabel, nullptr));
    EXPECT_EQ(std::u16string(label ? label : u""), u"Follow Link");
}

// Corners given in any order give the same box, origin top-left.
TEST_F(XLinks, NegativeSizeIsPutInOrder)
{
    auto* link = CKvwXLink::From(MakeKvwXLink(doc, Entities()));
    GPOINT2D origin{5, 1};
    GSIZE2 size{-2, -3};
    ASSERT_TRUE(MDMObjSetData(link, u"origin", &origin, MDT_PT2));
    ASSERT_TRUE(MDMObjSetData(link, u"size", &size, MDT_SIZE2));
    EXPECT_DOUBLE_EQ(link->Origin().x, 3);
    EXPECT_DOUBLE_EQ(link->Origin().y, 4);
    EXPECT_DOUBLE_EQ(link->Size().cx, 2);
    EXPECT_DOUBLE_EQ(link->Size().cy, 3);
}

// Both body versions read; the writer writes version 1 and reads it back.
TEST_F(XLinks, RecordsOfBothBodyVersionsRead)
{
    const struct {
        uint32_t file;
        uint16_t body;
    } cases[] = {{39, 0}, {49, 0}, {39, 1}, {49, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + " v" + std::to_string(c.body));
        kvdrawgen::XLinkFields f;
        f.bodyVersion = c.body;
        f.x = 2;
        f.width = 3;
        f.flags = kXLinkIconAsked | kXLinkShadowBit | 0x40;
        f.mode = 2;
        f.cacheIndex = 7;   // names no item of the cache
        CKvwXLink* link = Read(c.file, f, "Plan", "");
        EXPECT_EQ(std::u16string(link->Text()->StrText()), u"Plan");
        EXPECT_EQ(link->ImageName(), nullptr);
        EXPECT_DOUBLE_EQ(link->Origin().x, 2);
        EXPECT_EQ(link->Flags() & kXLinkIconAsked, 0u) << "cleared when read";
        EXPECT_TRUE(link->Shadow());
        EXPECT_EQ(link->Mode(), c.body ? 2u : 0u);
        EXPECT_EQ(link->CacheIndex(), c.body ? 7u : 0u) << "kept until the drawing is in";
        link->Msg(MSG_DocPostLoad, nullptr);
        EXPECT_EQ(link->CacheIndex(), 0u) << "an index out of range reads as none";
        EXPECT_EQ(link->Image(), nullptr);
        const Bytes out = Written(link, c.file);
        auto* again = CKvwXLink::From(MakeKvwXLink(doc, Entities()));
        ASSERT_TRUE(kvrecordbytes::Read(again, out, c.file));
        EXPECT_EQ(std::u16string(again->Text()->StrText()), u"Plan");
        EXPECT_EQ(again->Mode(), link->Mode());
        EXPECT_TRUE(again->Shadow());
        EXPECT_EQ(again->Flags() & 0x40u, 0x40u);
    }
    // Cut inside the image name: refused.
    Bytes full = Framed(49, kvdrawgen::XLinkBody(49, {}, "A", "B"));
    Bytes cut(full.begin(), full.end() - 2);
    cut[0] = static_cast<uint8_t>(cut.size());
    cut[1] = static_cast<uint8_t>(cut.size() >> 8);
    EXPECT_FALSE(kvrecordbytes::Read(MakeKvwXLink(doc, Entities()), cut, 49));
}

// The factory flag travels in the property block, not in the body.
TEST_F(XLinks, FactoryFlagTravelsInThePropertyBlock)
{
    auto* link = CKvwXLink::From(MakeKvwXLink(doc, Entities()));
    link->Msg(MSG_EntSetFactory, MsgParm(1));
    const Bytes rec = Written(link, 49);
    auto* again = CKvwXLink::From(MakeKvwXLink(doc, Entities()));
    ASSERT_TRUE(kvrecordbytes::Read(again, rec, 49));
    EXPECT_TRUE(MsgBool(again->Msg(MSG_EntIsFactory, nullptr)));
    EXPECT_FALSE(MsgBool(again->Msg(MSG_EntDblClick, nullptr))) << "a factory ignores double clicks";
}

// A new web link asks for its icon once, over its own scheme, however
// often it changes while the request is out; the reply is cached.
TEST_F(XLinks, NewLinkAsksOnceAndCachesTheIcon)
{
    CKvwXLink* link = FromUrl(nullptr, u"https://user:pw@host/page");
    ASSERT_EQ(net.gets.size(), 1u);
    EXPECT_EQ(net.gets[0].url, u"https://host/favicon.ico");
    EXPECT_NE(link->PendingRef(), 0u);
    for (int i = 0; i < 100; ++i) {
        GPOINT2D at{double(i), 0};
        MDMObjSetData(link, u"origin", &at, MDT_PT2);
    }
    EXPECT_EQ(net.gets.size(), 1u) << "a drag starts no further request";
    IData* result = MakeData();
    result->Msg(MSG_DataSetImage, MakeImage(16, 16));
    Reply(0, result);
    EXPECT_EQ(link->PendingRef(), 0u);
    ASSERT_NE(link->Image(), nullptr);
    EXPECT_NE(link->CacheIndex(), 0u);
    EXPECT_EQ(link->Flags() & kXLinkIconAsked, 0u);
    EXPECT_EQ(static_cast<IMObject*>(doc->Msg(MSG_ObjCacheGet, MsgParm(link->CacheIndex()))), link->Image());
}

// A failed or non-image reply is not retried; a reply after the link is
// gone finds nobody.
TEST_F(XLinks, FailedReplyIsNotRetriedAndLateReplyFindsNobody)
{
    CKvwXLink* link = FromUrl(nullptr, u"http://host/");
    ASSERT_EQ(net.gets.size(), 1u);
    IData* failed = MakeData();
    failed->Msg(MSG_DataSetCode, MsgParm(404));
    Reply(0, failed);
    link->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_EQ(net.gets.size(), 1u);
    EXPECT_EQ(link->Image(), nullptr);

    CKvwXLink* other = FromUrl(nullptr, u"http://other/");
    ASSERT_EQ(net.gets.size(), 2u);
    const uint32_t ref = other->PendingRef();
    other->Msg(MSG_DbRemove, nullptr);
    other->Release();
    EXPECT_EQ(pgp[hRefList]->Msg(MSG_RefListGet, MsgParm(ref)), nullptr);
    IData* late = MakeData();
    late->Msg(MSG_DataSetImage, MakeImage(2, 2));
    Reply(1, late);
}

// Only web addresses are fetched; files give their shell icon.
TEST_F(XLinks, OnlyWebAddressesAreFetched)
{
    for (const char16_t* url : {u"ftp://host/x", u"javascript:alert(1)", u"file:///etc/hosts"}) {
        FromUrl(nullptr, url);
        EXPECT_TRUE(net.gets.empty());
    }
}

// A link read from a file sends nothing until its drawing is allowed to
// run events; then it asks once.
TEST_F(XLinks, LinkFromFileWaitsForTheAllowance)
{
    kvdrawgen::XLinkFields f;
    CKvwXLink* link = Read(49, f, "Home", "");
    MakeAtrEvent(link, EVT_DBLCLICK, ACT_OPENURL, u"https://host/", u"Follow Link");
    link->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_TRUE(net.gets.empty());
    kvdrawgen::XLinkFields only;
    only.mode = kXLinkImageOnly;
    CKvwXLink* picture = Read(49, only, "", "https://host/pic.png");
    EXPECT_TRUE(net.gets.empty());
    doc->Msg(MSG_DocAllowEvents, MsgParm(1));
    link->Msg(MSG_EntDataChanged, nullptr);
    picture->Msg(MSG_EntDataChanged, nullptr);
    ASSERT_EQ(net.gets.size(), 2u);
    EXPECT_EQ(net.gets[0].url, u"https://host/favicon.ico");
    EXPECT_EQ(net.gets[1].url, u"https://host/pic.png");
}

// An image named by a file is read only when it is a plain file: a device
// or a pipe never blocks the reader.
TEST_F(XLinks, NamedImageNeverBlocks)
{
    char dir[] = "/tmp/kvxlinkXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::u16string fifo16(fifo.begin(), fifo.end());
    for (const std::u16string& name : {std::u16string(u"/dev/zero"), fifo16}) {
        kvdrawgen::XLinkFields f;
        f.mode = kXLinkImageOnly;
        CKvwXLink* link = Read(49, f, "", std::string(name.begin(), name.end()));
        EXPECT_EQ(link->Image(), nullptr);
        EXPECT_TRUE(net.gets.empty());
    }
    unlink(fifo.c_str());
    rmdir(dir);
}

// The four link points are the middles of the edges.
TEST_F(XLinks, LinkPointsAreTheEdgeMiddles)
{
    auto* link = CKvwXLink::From(MakeKvwXLink(doc, Entities()));
    const struct {
        int32_t index;
        bool given;
        GPOINT3D pt;
    } cases[] = {{0, true, {1, 0, 0}}, {1, true, {1, -1, 0}}, {2, true, {0, -0.5, 0}}, {3, true, {2, -0.5, 0}},
                 {4, false, {9, 9, 9}}, {-1, false, {9, 9, 9}}};
    for (const auto& c : cases) {
        GPOINT3D pt{9, 9, 9};
        MSGS_EntGetLinkPt q{c.index, &pt};
        EXPECT_EQ(MsgBool(link->Msg(MSG_EntGetLinkPt, &q)), c.given) << c.index;
        EXPECT_DOUBLE_EQ(pt.x, c.pt.x) << c.index;
        EXPECT_DOUBLE_EQ(pt.y, c.pt.y) << c.index;
    }
}

// Dragged by its centre handle, a picture keeps its proportions and its
// centre; a boxed link grows on both sides freely.
TEST_F(XLinks, CentreDragKeepsThePicturesAspect)
{
    const struct {
        const char* name;
        bool picture;
        GPOINT2D step;
        GSIZE2 size;
    } cases[] = {
        {"picture, mostly up", true, {0.1, 0.5}, {4, 2}},
        {"picture, mostly right", true, {1, 0.2}, {4, 2}},
        {"boxed", false, {1, 0.5}, {8, 1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKvwXLink* link = c.picture ? FromUrl(nullptr, nullptr, nullptr, MakeImage(4, 2), u"/nowhere/pic.png")
                                    : FromUrl(u"Site", u"http://host/");
        ASSERT_NE(link, nullptr);
        const GPOINT2D centre{link->Origin().x + link->Size().cx / 2, link->Origin().y - link->Size().cy / 2};
        KvwBoxDrag& drag = KvwBoxDragOf<CKvwXLink>();
        drag.handle = 0x100;
        drag.last = {0, 0};
        GPOINT2D to = c.step;
        link->Msg(MSG_EntPrepResize, &to);
        EXPECT_NEAR(link->Size().cx, c.size.cx, 1e-9);
        EXPECT_NEAR(link->Size().cy, c.size.cy, 1e-9);
        if (c.picture) {
            EXPECT_NEAR(link->Origin().x + link->Size().cx / 2, centre.x, 1e-9);
            EXPECT_NEAR(link->Origin().y - link->Size().cy / 2, centre.y, 1e-9);
        }
    }
}

namespace {

// The objects of a list, erased ones too, and the kinds of the live ones.
std::vector<IMObject*> Members(IMObject* list)
{
    std::vector<IMObject*> out;
    auto* l = static_cast<IDbObject*>(list);
    for (IDbObject* o = l->DbFirstSL(); o && o != l->DbSLEnd(); o = o->DbNextMain())
        out.push_back(o);
    return out;
}

std::vector<uint32_t> LiveKinds(IMObject* list)
{
    std::vector<uint32_t> kinds;
    for (IMObject* o : Members(list))
        if (!static_cast<IDbObject*>(o)->DbIsErased())
            kinds.push_back(MsgU32(o->Msg(MSG_DbOType, nullptr)) | (MsgBool(o->Msg(MSG_DbIsAtr, nullptr)) ? 1u << 31 : 0));
    return kinds;
}

// The drawing's current sheet, where new objects go.
IMObject* Sheet(CKvwFile* d)
{
    auto* sheet = static_cast<IMObject*>(d->Msg(MSG_DocGetCurSheetObj, nullptr));
    return sheet ? sheet : d->DocGetEntList();
}

class XLinkToImage : public XLinks {
protected:
    XLinkToImage() { withUndo = true; }
    void SetUp() override
    {
        XLinks::SetUp();
        savedRegistry = pgp[hAtrMgr];
        registry = MakeAtrMgr();
        AtrRegisterMakers(registry);
        pgp[hAtrMgr] = registry;
    }
    void TearDown() override
    {
        if (reopened)
            reopened->Release();
        if (pgp[hCurDoc] == reopened)
            pgp[hCurDoc] = nullptr;
        pgp[hAtrMgr] = savedRegistry;
        registry->Release();
        XLinks::TearDown();
    }
    // A picture link at (1, 2), 2 by 1, with its events and a line of its
    // own inside.
    CKvwXLink* PictureLink(const char16_t* imageName)
    {
        CKvwXLink* link = FromUrl(nullptr, u"http://host/a.png", nullptr, MakeImage(4, 2), imageName);
        EXPECT_NE(link, nullptr);
        MSGS_DocMakeEnt line{OBJKIND_LINE2, link};
        EXPECT_NE(doc->Msg(MSG_DocMakeEnt, &line), nullptr);
        return link;
    }
    IMObject* savedRegistry = nullptr;
    IAtrMgr* registry = nullptr;
    CKvwFile* reopened = nullptr;
};

} // namespace

// The link gives its place to an image object of a copy of its picture,
// centred in its box and as wide, which holds copies of its children; the
// drawing saved and reopened keeps the image and no link.
TEST_F(XLinkToImage, ALinkWithAPictureBecomesAnImageObjectThatIsSavedWithTheLinksChildren)
{
    ASSERT_NE(undo, nullptr);
    CKvwXLink* link = PictureLink(u"http://host/a.png");
    ASSERT_NE(link, nullptr);
    const uint32_t linkId = link->DbId();
    const std::vector<uint32_t> children = LiveKinds(link);
    ASSERT_GE(children.size(), 2u) << "its events and the line";
    EXPECT_EQ(std::count(children.begin(), children.end(), OBJKIND_LINE2), 1);
    undo->DbMLMarkUndo();
    doc->ClearModified();

    EXPECT_TRUE(MsgBool(link->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"cvt2image;"))));

    EXPECT_TRUE(link->DbIsErased());
    EXPECT_EQ(Lookup(linkId), nullptr);
    EXPECT_TRUE(doc->Modified());
    const std::vector<IMObject*> members = Members(Sheet(doc));
    auto at = std::find(members.begin(), members.end(), static_cast<IMObject*>(link));
    ASSERT_NE(at, members.end());
    ASSERT_NE(at + 1, members.end()) << "the image comes right after the link";
    auto* image = dynamic_cast<CKvwImageObj*>(static_cast<IMObject*>(*(at + 1)));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->DbId(), 0u);
    EXPECT_EQ(Lookup(image->DbId()), static_cast<IMObject*>(image));
    ASSERT_NE(image->Image(), nullptr);
    EXPECT_NE(image->Image(), link->Image()) << "a copy of the picture";
    EXPECT_TRUE(image->LocalCopy());
    ASSERT_NE(image->FileName(), nullptr);
    EXPECT_EQ(std::u16string(image->FileName()->StrText()), u"http://host/a.png");
    EXPECT_DOUBLE_EQ(image->Width(), 2.0);
    EXPECT_DOUBLE_EQ(image->Height(), 1.0);
    EXPECT_DOUBLE_EQ(image->Corners()[0].x, 1.0);
    EXPECT_DOUBLE_EQ(image->Corners()[0].y, 1.0);
    EXPECT_EQ(static_cast<uint32_t*>(image->Msg(MSG_EntGetProps, nullptr))[ENTPROP_COLOR], 0u);
    EXPECT_EQ(LiveKinds(image), children);

    ObjRef<IArray> file(BuildDrawingImage(doc, 49));
    ASSERT_TRUE(file);
    reopened = new CKvwFile();
    ASSERT_TRUE(ReadDrawingImage(reopened, static_cast<const uint8_t*>(file->ArrayData()), file->ArrayCount()));
    const std::vector<uint32_t> kinds = LiveKinds(Sheet(reopened));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), OBJKIND_XLINK), 0);
    ASSERT_EQ(std::count(kinds.begin(), kinds.end(), OBJKIND_IMAGE), 1);
    for (IMObject* o : Members(Sheet(reopened))) {
        auto* again = dynamic_cast<CKvwImageObj*>(o);
        if (!again)
            continue;
        EXPECT_EQ(LiveKinds(again), children);
        ASSERT_NE(again->Image(), nullptr);
        IMGBITS* bits = again->Image()->ImgGetBits();
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(bits->width, 4u);
        EXPECT_EQ(bits->height, 2u);
    }
}

// One UNDO brings the link back into its place and the id index and takes
// the image object away.
TEST_F(XLinkToImage, UndoBringsTheLinkBack)
{
    ASSERT_NE(undo, nullptr);
    CKvwXLink* link = PictureLink(nullptr);
    ASSERT_NE(link, nullptr);
    const uint32_t linkId = link->DbId();
    undo->DbMLMarkUndo();
    link->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"CVT2IMAGE;"));
    const std::vector<IMObject*> members = Members(Sheet(doc));
    auto at = std::find(members.begin(), members.end(), static_cast<IMObject*>(link));
    ASSERT_TRUE(at != members.end());
    ASSERT_TRUE(at + 1 != members.end()) << LiveKinds(Sheet(doc)).size();
    auto* image = dynamic_cast<CKvwImageObj*>(static_cast<IMObject*>(*(at + 1)));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->FileName(), nullptr);
    EXPECT_EQ(std::u16string(image->FileName()->StrText()), u"$image.png") << "a picture without a name";

    undo->DbMLUndo();
    EXPECT_FALSE(link->DbIsErased());
    EXPECT_EQ(Lookup(linkId), static_cast<IMObject*>(link));
    EXPECT_TRUE(image->DbIsErased());
    EXPECT_EQ(LiveKinds(Sheet(doc)), std::vector<uint32_t>{OBJKIND_XLINK});
}

// A link without a picture is left as it is, and so is the drawing.
TEST_F(XLinkToImage, ALinkWithoutAPictureStays)
{
    ASSERT_NE(undo, nullptr);
    CKvwXLink* link = FromUrl(u"Site", u"http://host/");
    ASSERT_NE(link, nullptr);
    undo->DbMLMarkUndo();
    doc->ClearModified();
    const uint32_t opBefore = undo->DbMLOpNow();
    EXPECT_TRUE(MsgBool(link->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"CVT2IMAGE;"))));
    EXPECT_FALSE(link->DbIsErased());
    EXPECT_EQ(Lookup(link->DbId()), static_cast<IMObject*>(link));
    EXPECT_EQ(LiveKinds(Sheet(doc)), std::vector<uint32_t>{OBJKIND_XLINK});
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(undo->DbMLOpNow(), opBefore);
}
