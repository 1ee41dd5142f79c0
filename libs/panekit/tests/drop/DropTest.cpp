// Dropped files and text: the data object made for each item, the kind and
// effect rules, the road from the host's drop events to the control under
// the pointer, and the window manager's readers of the dropped data.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include <KvCoreFixture.h>
#include "basekit/imagefiles/ImageFiles.h"
#include "hostkit/Display.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/session/ISessionMgr.h"

namespace {

std::u16string Text(IStr* s)
{
    return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string(u"<none>");
}

// The wide text a slot of a data object holds, up to its zero.
std::u16string SlotText(IDropData* d, uint32_t slot)
{
    const uint8_t* b = nullptr;
    uint32_t n = 0;
    if (!d->DropDataGet(slot, &b, &n))
        return u"<none>";
    std::u16string t;
    // Reads little-endian byte pairs, low byte first, and stops at the first pair whose two bytes
    // are both zero or when fewer than two bytes remain, so an odd trailing byte is ignored; for
    // example the bytes 'a',0,0,0 give "a".
    for (uint32_t i = 0; i + 1 < n && (b[i] | b[i + 1]); i += 2)
        t += char16_t(b[i] | (b[i + 1] << 8));
    return t;
}

// Builds an object that offers each listed slot with only a two-byte zero, so DropKindOf sees
// which slots exist and never their contents; an empty list gives an object that offers nothing.
IDropData* Offering(const std::vector<uint32_t>& slots)
{
    IDropData* d = MakeDropData();
    const uint8_t zero[2] = {};
    for (uint32_t s : slots)
        d->DropDataSet(s, zero, sizeof zero);
    return d;
}

// A control that keeps what is dropped on it and takes it.
class DropProbe : public CControl {
public:
    // Sets its place through the control's own location message, so the window's layout places it
    // like any other control.
    DropProbe(IMObject* parent, const CTRLLOC& loc) : CControl(parent, 0) { Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&loc)); }
    void* Msg(uint32_t id, void* parm) override
    {
        // Records the point, the kind the data reads as, and the text in that kind's slot for each
        // drop; the nonzero result is the answer the window gets back for a handled drop.
        if (id == MSG_WinDrop) {
            const auto* d = static_cast<const MSGS_WinDrop*>(parm);
            points.push_back({d->x, d->y});
            // The message carries the data as a generic object; AsView gives its drop-data view.
            IDropData* data = AsView<IDropData>(d->data);
            kinds.push_back(DropKindOf(data));
            texts.push_back(SlotText(data, DropKindOf(data)));
            return reinterpret_cast<void*>(1);
        }
        return CControl::Msg(id, parm);
    }
    std::vector<tagPOINT> points;
    std::vector<uint32_t> kinds;
    std::vector<std::u16string> texts;
};

// Builds a host drop event by hand; the text is copied with SDL_strdup, SDL's own allocator, as
// SDL does for its own drop events, and a null window gives ID 0, which the tests use for drops on
// no window.
SDL_Event DropEvent(uint32_t type, SDL_Window* win, const char* text)
{
    SDL_Event e{};
    e.drop.type = type;
    e.drop.windowID = win ? SDL_GetWindowID(win) : 0;
    e.drop.file = text ? SDL_strdup(text) : nullptr;
    return e;
}

} // namespace

// Tests the pure kind, effect and item rules, which need the core fixture but no window.
class DropRules : public KvCoreFixture {};

TEST_F(DropRules, TheKindIsTheFirstOfferedSlotInTheAskingOrder)
{
    // Each case pairs the slots an object offers with the kind expected; the cases show a fixed
    // precedence, e.g. bitmap over wide text, link over wide text, wide file name over narrow file
    // name, wide text over narrow text, and slots outside that order give CLIP_FIRSTFREE.
    struct Case {
        std::vector<uint32_t> offered;
        uint32_t kind;
    } cases[] = {
        {{CLIP_UNICODETEXT, CLIP_DIB}, CLIP_DIB},           // a bitmap that also offers text
        {{CLIP_UNICODETEXT, CLIP_URLW}, CLIP_URLW},         // a link with its text
        {{CLIP_HTMLFORMAT, CLIP_TEXTHTML, CLIP_URLW}, CLIP_TEXTHTML},
        {{CLIP_MOZMESSAGE, CLIP_URL}, CLIP_MOZMESSAGE},
        {{CLIP_URL, CLIP_FILENAMEW}, CLIP_URL},
        {{CLIP_FILENAME, CLIP_FILENAMEW}, CLIP_FILENAMEW},
        {{CLIP_FILENAME, CLIP_TEXT}, CLIP_FILENAME},
        {{CLIP_TEXT, CLIP_UNICODETEXT}, CLIP_UNICODETEXT},
        {{CLIP_TEXT}, CLIP_TEXT},
        {{CLIP_MOZPLACE, CLIP_FILECONTENTS, CLIP_PNG}, CLIP_FIRSTFREE},   // nothing usable
        {{}, CLIP_FIRSTFREE},
    };
    for (const Case& c : cases) {
        ObjRef<IDropData> d(Offering(c.offered));
        EXPECT_EQ(DropKindOf(d.Get()), c.kind) << c.offered.size() << " slots, kind " << c.kind;
    }
    // A null object reads like one that offers nothing.
    EXPECT_EQ(DropKindOf(nullptr), uint32_t(CLIP_FIRSTFREE));
}

TEST_F(DropRules, TheEffectFollowsTheKeysAndWhatTheSourceAllows)
{
    const uint32_t both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Without keys, a source allowing move gets move; Control asks for copy, and Control with
    // Shift also gives copy; a key asking for an effect the source does not allow falls back to
    // the allowed one, and a source allowing nothing gives none whatever the keys.
    struct Case {
        uint32_t keys;
        uint32_t allowed;
        uint32_t effect;
    } cases[] = {
        {kDropKeyControl, DROPEFFECT_MOVE, DROPEFFECT_MOVE},   // Ctrl over a move-only source
        {kDropKeyShift, DROPEFFECT_COPY, DROPEFFECT_COPY},     // Shift over a copy-only source
        {0, both, DROPEFFECT_MOVE},                            // move wins without keys
        {kDropKeyControl, both, DROPEFFECT_COPY},
        {kDropKeyShift, both, DROPEFFECT_MOVE},
        {kDropKeyControl | kDropKeyShift, both, DROPEFFECT_COPY},
        {0, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {0, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {kDropKeyControl, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropEffectOf(c.keys, c.allowed), c.effect) << c.keys << " " << c.allowed;
}

TEST_F(DropRules, EachDroppedItemOffersOneSlotWithItsText)
{
    struct Case {
        bool file;
        std::string utf8;
        uint32_t slot;
        std::u16string text;
    } cases[] = {
        {true, "/home/ann/plan.kvdwg", CLIP_FILENAMEW, u"/home/ann/plan.kvdwg"},
        {true, "/tmp/%AppData/$HOME/~x", CLIP_FILENAMEW, u"/tmp/%AppData/$HOME/~x"},   // taken literally
        {true, "https://ex.org/a", CLIP_FILENAMEW, u"https://ex.org/a"},
        {false, "https://ex.org/a?b=c", CLIP_URLW, u"https://ex.org/a?b=c"},
        {false, "svn+ssh://host/repo", CLIP_URLW, u"svn+ssh://host/repo"},
        {false, "see https://ex.org", CLIP_UNICODETEXT, u"see https://ex.org"},
        {false, "https://a\nhttps://b", CLIP_UNICODETEXT, u"https://a\nhttps://b"},
        {false, "mailto:ann@ex.org", CLIP_UNICODETEXT, u"mailto:ann@ex.org"},
        {false, "1ab://x", CLIP_UNICODETEXT, u"1ab://x"},
        {false, "http://", CLIP_UNICODETEXT, u"http://"},
        {false, "caf\xC3\xA9 \xFF\xFE", CLIP_UNICODETEXT, u"caf\u00E9 \uFFFD\uFFFD"},
        {false, "", CLIP_UNICODETEXT, u""},
    };
    for (const Case& c : cases) {
        // The length is passed, so the bytes need no terminating zero; an empty string passes size
        // 0.
        ObjRef<IDropData> d(MakeDropDataItem(c.file, c.utf8.data(), uint32_t(c.utf8.size())));
        // Stops the case before dereferencing if no object was made.
        ASSERT_TRUE(d);
        EXPECT_EQ(DropKindOf(d.Get()), c.slot) << c.utf8;
        EXPECT_EQ(SlotText(d.Get(), c.slot), c.text) << c.utf8;
    }
}

// Runs drops through a real window whose probe control covers part of the client area.
class Drop : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        // The right half of the window takes drops.
        m_probe = new DropProbe(m_win, CTRLLOC{0x12, 200, 0, 399, 299, 0});
        // Lays the window out first so the probe has its place before any drop is hit-tested.
        m_win->WinLayout();
        // The window's host handle is the SDL window, whose ID addresses the built events.
        m_sdl = static_cast<SDL_Window*>(m_win->WinGetHwnd());
    }
    // The host's events as the display turns them into messages.
    std::vector<hk::HostMsg> Translate(SDL_Event e)
    {
        // Translation fills at most eight messages and returns how many it wrote.
        hk::HostMsg out[8];
        const int n = hk::DisplayTranslate(&e, out, 8);
        return std::vector<hk::HostMsg>(out, out + n);
    }
    // The window's client point (x, y) on the screen.
    int64_t ScreenPoint(int32_t x, int32_t y)
    {
        int32_t ox = 0, oy = 0;
        // Adds the client origin because the completion message carries a screen point, which the
        // window turns back into the client point the probe records, e.g. client (300, 120)
        // arrives as (300, 120).
        hk::HostClientOrigin(m_sdl, &ox, &oy);
        return hk::HostPointParam(ox + x, oy + y);
    }
    // Drops the items at the client point through the host's events.
    void DropItems(std::vector<std::pair<bool, const char*>> items, int32_t x, int32_t y, uint64_t keys = 0)
    {
        // The begin's messages run through the window library before any item arrives.
        for (const hk::HostMsg& m : Translate(DropEvent(SDL_DROPBEGIN, m_sdl, nullptr)))
            RunWinLib(&m);
        for (const auto& [file, text] : items)
            EXPECT_TRUE(Translate(DropEvent(file ? SDL_DROPFILE : SDL_DROPTEXT, m_sdl, text)).empty());
        // The completion gives exactly one message, addressed to this window.
        const std::vector<hk::HostMsg> done = Translate(DropEvent(SDL_DROPCOMPLETE, m_sdl, nullptr));
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].message, uint32_t(hk::HM_DROPCOMPLETE));
        EXPECT_EQ(done[0].window, m_sdl);
        // Sends its own completion instead of the translated one, so the test picks the keys and
        // where the drop lands.
        Send(hk::HM_DROPCOMPLETE, keys, ScreenPoint(x, y));
    }

    DropProbe* m_probe = nullptr;
    SDL_Window* m_sdl = nullptr;
};

TEST_F(Drop, AWindowWithoutADropTargetIgnoresDropsAndTheNextDropStartsAfresh)
{
    // Before drops are enabled the probe gets nothing, and the ignored item does not linger: after
    // enabling, only the new item arrives.
    DropItems({{true, "/tmp/ignored.kvdwg"}}, 300, 100);
    EXPECT_TRUE(m_probe->kinds.empty());
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    DropItems({{true, "/tmp/taken.kvdwg"}}, 300, 100);
    EXPECT_EQ(m_probe->texts, std::vector<std::u16string>{u"/tmp/taken.kvdwg"});
}

TEST_F(Drop, EachDroppedItemReachesTheControlUnderThePointer)
{
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    m_win->Msg(MSG_WinEnableDrop, nullptr);   // a second enable keeps the one target
    // One drop of three items gives three drop messages in item order; the space in the file name
    // is kept and the invalid byte becomes U+FFFD.
    DropItems({{true, "/home/ann/a b.kvdwg"}, {false, "https://ex.org/x"}, {false, "plain \xFF text"}}, 300, 120);
    ASSERT_EQ(m_probe->kinds.size(), 3u);
    EXPECT_EQ(m_probe->kinds, (std::vector<uint32_t>{CLIP_FILENAMEW, CLIP_URLW, CLIP_UNICODETEXT}));
    EXPECT_EQ(m_probe->texts, (std::vector<std::u16string>{u"/home/ann/a b.kvdwg", u"https://ex.org/x", u"plain \uFFFD text"}));
    // The probe gets client points of the window.
    EXPECT_EQ(m_probe->points[0].x, 300);
    EXPECT_EQ(m_probe->points[0].y, 120);
}

TEST_F(Drop, DropEventsWaitingInTheHostQueueReachTheWindow)
{
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    // The recorder in the application slot answers drops with 1 and counts them.
    auto* app = Install(hApplication, new Recorder(MSG_WinDrop, reinterpret_cast<void*>(1)));
    // Pushes the events into SDL's real queue rather than translating them directly, so the
    // display's idle pass must fetch and translate them.
    for (uint32_t type : {SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPCOMPLETE}) {
        SDL_Event e = DropEvent(type, m_sdl, type == SDL_DROPFILE ? "/tmp/queued.kvdwg" : nullptr);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The idle pass drains the host queue; Pump then delivers the resulting messages to the
    // window.
    hk::DisplayIdle();
    Pump();
    // Wherever the pointer is, the one item reaches the probe or the application.
    EXPECT_EQ(m_probe->texts.size() + app->Count(MSG_WinDrop), 1u);
    // After delivery nothing is left waiting for the next drop.
    EXPECT_TRUE(hk::HostTakeDrop().empty());
}

TEST_F(Drop, ADropBesideEveryControlGoesToTheApplication)
{
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    auto* app = Install(hApplication, new Recorder(MSG_WinDrop, reinterpret_cast<void*>(1)));
    // x 40 lies outside the probe's right half, so no control takes the drop and it goes to the
    // application.
    DropItems({{false, "text"}}, 40, 120);
    EXPECT_TRUE(m_probe->kinds.empty());
    EXPECT_EQ(app->Count(MSG_WinDrop), 1u);
}

TEST_F(Drop, TheDropBeginMakesTheWindowsDocumentCurrent)
{
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    // The recorder stands in as the window's document.
    Recorder doc;
    m_win->Msg(MSG_CtlSetDoc, &doc);
    if (IMObject* own = pgp[hDocMgr])
        own->Release();   // the window manager's own document manager makes way
    auto* docs = Install(hDocMgr, new Recorder());
    // Clearing the current document first shows that the begin is what sets it.
    pgp[hCsrDoc] = nullptr;
    for (const hk::HostMsg& m : Translate(DropEvent(SDL_DROPBEGIN, m_sdl, nullptr)))
        RunWinLib(&m);
    // The begin sets the current document directly and also tells the document manager once,
    // passing the document.
    EXPECT_EQ(pgp[hCsrDoc], &doc);
    ASSERT_EQ(docs->Count(MSG_DMgrSetCurDoc), 1u);
    EXPECT_EQ(docs->parms.back(), &doc);
    // Undoes the document so later tests do not see it.
    m_win->Msg(MSG_CtlSetDoc, nullptr);
    pgp[hCsrDoc] = nullptr;
}

TEST_F(Drop, WithARolloverSettingTheDropBeginMakesTheWindowTheHoveredDocumentWindow)
{
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    // The session data comes back const; it is cast so the rollover settings can be changed for
    // the cases and restored afterwards from the saved copy.
    auto* session = const_cast<SESSIONDATA*>(
        static_cast<const SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr)));
    ASSERT_NE(session, nullptr);
    const SESSIONDATA saved = *session;
    struct Case {
        int32_t drag;
        int32_t always;
        bool raised;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const Case& c : cases) {
        session->rolloverDrag = c.drag;
        session->rolloverAlways = c.always;
        // Both slots are cleared before each case so the previous case's result cannot carry over.
        pgp[hMouseWin] = nullptr;
        pgp[hDocWindow] = nullptr;
        for (const hk::HostMsg& m : Translate(DropEvent(SDL_DROPBEGIN, m_sdl, nullptr)))
            RunWinLib(&m);
        IMObject* want = c.raised ? static_cast<IMObject*>(m_win) : nullptr;
        EXPECT_EQ(pgp[hMouseWin], want) << c.drag << c.always;
        EXPECT_EQ(pgp[hDocWindow], want) << c.drag << c.always;
    }
    *session = saved;
    pgp[hMouseWin] = nullptr;
    pgp[hDocWindow] = nullptr;
}

TEST_F(Drop, ADropWithNothingInItOrOnNoWindowReachesNoControl)
{
    m_win->Msg(MSG_WinEnableDrop, nullptr);
    DropItems({}, 300, 100);
    // An item event with no window or with no text gives no messages.
    EXPECT_TRUE(Translate(DropEvent(SDL_DROPFILE, nullptr, "/lost")).empty());
    EXPECT_TRUE(Translate(DropEvent(SDL_DROPFILE, m_sdl, nullptr)).empty());
    // A completion on no window still gives one message, with a null window, and running it
    // reaches no control.
    const std::vector<hk::HostMsg> done = Translate(DropEvent(SDL_DROPCOMPLETE, nullptr, nullptr));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].window, nullptr);
    RunWinLib(&done[0]);
    EXPECT_TRUE(m_probe->kinds.empty());
    // Discards whatever the host still holds so later tests start with an empty drop.
    hk::HostTakeDrop();
}

// A dropped shortcut file, in either file-name slot, reads as what it points
// to; any other file reads as its own name.
TEST_F(Drop, ADroppedShortcutFileReadsAsItsTarget)
{
    // mkdtemp replaces the XXXXXX in place, so the name must be a writable array.
    char folder[] = "/tmp/kvdropXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/plan.desktop";
    const std::string plain = std::string(folder) + "/plan.txt";
    // Both files get the same shortcut entry, so only the name decides which one reads as its
    // target; the file URL's %20 reads as a space.
    const std::string entry = "[Desktop Entry]\nType=Link\nName=Plan\nURL=file:///srv/plans/site%20A.kvdwg\n";
    for (const std::string& path : {link, plain}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(entry.data(), 1, entry.size(), f);
        std::fclose(f);
    }
    IMObject* mgr = pgp[hWinMgr];
    const struct {
        std::string path;
        uint32_t slot;
        std::u16string want;
    } cases[] = {
        {link, CLIP_FILENAMEW, u"/srv/plans/site A.kvdwg"},
        {link, CLIP_FILENAME, u"/srv/plans/site A.kvdwg"},
        {plain, CLIP_FILENAMEW, std::u16string(plain.begin(), plain.end())},
        {link, CLIP_UNICODETEXT, std::u16string(link.begin(), link.end())},   // not a file name: left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " in slot " + std::to_string(c.slot));
        ObjRef<IDropData> d(MakeDropData());
        // The narrow file-name slot gets the 8-bit path with its zero; the other slots get the
        // path widened byte by byte, which holds here because the path is ASCII, plus a zero pair.
        if (c.slot == CLIP_FILENAME) {
            d->DropDataSet(c.slot, c.path.c_str(), uint32_t(c.path.size() + 1));
        } else {
            const std::u16string wide(c.path.begin(), c.path.end());
            d->DropDataSet(c.slot, wide.c_str(), uint32_t((wide.size() + 1) * sizeof(char16_t)));
        }
        MSGS_WinMgrDropGet get{d.Get(), c.slot};
        // The reader returns a new string object, which the ObjRef owns.
        ObjRef<IStr> text(static_cast<IStr*>(mgr->Msg(MSG_WinMgrDropGetText, &get)));
        EXPECT_EQ(Text(text.Get()), c.want);
    }
    std::remove(link.c_str());
    std::remove(plain.c_str());
    rmdir(folder);
}

TEST_F(Drop, TheReadersGiveTheDroppedBytesTextAndBitmap)
{
    IMObject* mgr = pgp[hWinMgr];
    // The length 6 leaves out the terminator; the bytes read back show that the wide slot ends
    // with its own zero pair.
    ObjRef<IDropData> file(MakeDropDataItem(true, "/tmp/x", 6));
    MSGS_WinMgrDropGet get{file.Get(), CLIP_FILENAMEW};
    ObjRef<IArray> bytes(static_cast<IArray*>(mgr->Msg(MSG_WinMgrDropGetData, &get)));
    ASSERT_TRUE(bytes);
    // "/tmp/x" as UTF-16 little-endian: six characters and a zero pair, 14 bytes.
    const std::vector<uint8_t> want{'/', 0, 't', 0, 'm', 0, 'p', 0, '/', 0, 'x', 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(bytes->ArrayData());
    EXPECT_EQ(std::vector<uint8_t>(p, p + bytes->ArrayCount()), want);
    ObjRef<IStr> text(static_cast<IStr*>(mgr->Msg(MSG_WinMgrDropGetText, &get)));
    EXPECT_EQ(Text(text.Get()), u"/tmp/x");

    // Slots the object does not offer give 0.
    for (uint32_t id : {MSG_WinMgrDropGetData, MSG_WinMgrDropGetText, MSG_WinMgrDropGetImage}) {
        // The file object offers only the wide file-name slot, so the narrow slot counts as
        // missing; a null parameter also gives null.
        MSGS_WinMgrDropGet missing{file.Get(), CLIP_FILENAME};
        EXPECT_EQ(mgr->Msg(id, &missing), nullptr) << id;
        EXPECT_EQ(mgr->Msg(id, nullptr), nullptr) << id;
    }

    // 8-bit slots read one byte a character.
    ObjRef<IDropData> narrow(MakeDropData());
    // The ten bytes include a zero, and the text stops there; byte E4 reads as U+00E4, one byte a
    // character.
    narrow->DropDataSet(CLIP_FILENAME, "/t\xE4st\0rest", 10);
    MSGS_WinMgrDropGet getNarrow{narrow.Get(), CLIP_FILENAME};
    ObjRef<IStr> narrowText(static_cast<IStr*>(mgr->Msg(MSG_WinMgrDropGetText, &getNarrow)));
    EXPECT_EQ(Text(narrowText.Get()), u"/t\u00E4st");

    // A bitmap is read only from the bitmap slot, and only when it decodes.
    ObjRef<IImage> img(MakeImage(3, 2));
    void* dib = nullptr;
    const uint32_t size = SaveBmpMem(img.Get(), &dib, true);
    ObjRef<IDropData> pic(MakeDropData());
    pic->DropDataSet(CLIP_DIB, dib, size);
    pic->DropDataSet(CLIP_PNG, dib, size);
    SysFree(dib);
    MSGS_WinMgrDropGet getDib{pic.Get(), CLIP_DIB};
    ObjRef<IImage> back(static_cast<IImage*>(mgr->Msg(MSG_WinMgrDropGetImage, &getDib)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ImgGetBits()->width, 3u);
    MSGS_WinMgrDropGet getPng{pic.Get(), CLIP_PNG};
    // The PNG slot gives null even though it holds the same bytes, because only the bitmap slot is
    // read as an image.
    EXPECT_EQ(mgr->Msg(MSG_WinMgrDropGetImage, &getPng), nullptr);
    // Replaces the bitmap slot with eight bytes that do not decode, so the reader gives null.
    pic->DropDataSet(CLIP_DIB, "\x28\0\0\0\xFF\xFF\xFF\x7F", 8);
    EXPECT_EQ(mgr->Msg(MSG_WinMgrDropGetImage, &getDib), nullptr);
}
