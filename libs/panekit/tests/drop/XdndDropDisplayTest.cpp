// Drops from another program that speaks the drag-and-drop protocol: a
// small source of our own drags each kind of data onto a window, and the
// control under the point gets one data object with the slots that data
// stands for.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "hostkit/Display.h"
#include "panekit/clipboard/IClipboard.h"

#include <SDL_syswm.h>

#include "XdndTestSource.h"

namespace {

// A control that keeps every data object dropped on it.
class XdndProbe : public CControl {
public:
    // The location goes in as a message at construction, so the probe already has its place when
    // SetUp lays out the window.
    XdndProbe(IMObject* parent, const CTRLLOC& loc) : CControl(parent, 0) { Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&loc)); }
    void* Msg(uint32_t id, void* parm) override
    {
        // A drop is kept by taking a reference of its own before it enters drops, so the data
        // object stays alive after the message returns. The probe answers non-null for a drop, and
        // every other message goes on to CControl.
        if (id == MSG_WinDrop) {
            IDropData* data = AsView<IDropData>(static_cast<const MSGS_WinDrop*>(parm)->data);
            data->AddRef();
            drops.emplace_back(data);
            return reinterpret_cast<void*>(1);
        }
        return CControl::Msg(id, parm);
    }
    std::vector<ObjRef<IDropData>> drops;
};

std::u16string XdndSlotText(IDropData* d, uint32_t slot)
{
    const uint8_t* b = nullptr;
    uint32_t n = 0;
    if (!d->DropDataGet(slot, &b, &n))
        return u"<none>";
    std::u16string t;
    // The test i + 1 < n reads only whole units. With n = 5 it reads two units and ignores the odd
    // fifth byte.
    for (uint32_t i = 0; i + 1 < n && (b[i] | b[i + 1]); i += 2)
        t += char16_t(b[i] | (b[i + 1] << 8));
    return t;
}

// Little-endian UTF-16 of ASCII text, as some programs send links.
std::string Utf16Le(const std::string& ascii)
{
    std::string s;
    // A zero byte follows each char, so "ab" becomes 'a',0,'b',0. This is right only for ASCII
    // input.
    for (char c : ascii) {
        s += c;
        s += '\0';
    }
    return s;
}

std::string PngOf(IImage* img)
{
    // The image is encoded to PNG in a memory block whose size SavePngMem returns. The bytes are
    // copied into the string before the block is freed.
    void* block = nullptr;
    const uint32_t size = SavePngMem(img, &block);
    std::string s(static_cast<const char*>(block), size);
    SysFree(block);
    return s;
}

} // namespace

class XdndDrop : public WinFixture {
protected:
    void SetUp() override
    {
        // If the base fixture failed there is no window to build on, so setup stops there.
        WinFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The probe's location must cover the client point (300, 100) that DragAndDrop aims at.
        m_probe = new XdndProbe(m_win, CTRLLOC{0x12, 200, 0, 399, 299, 0});
        m_win->WinLayout();
        // The window is laid out and opened to drops before any test drags onto it. m_sdl is kept
        // for the X lookup and the client origin.
        m_win->Msg(MSG_WinEnableDrop, nullptr);
        m_sdl = static_cast<SDL_Window*>(m_win->WinGetHwnd());
    }

    // The window's X window, or 0 off X.
    unsigned long XWindow()
    {
        SDL_SysWMinfo info;
        // SDL needs info.version filled in before SDL_GetWindowWMInfo can answer. A failure or a
        // system other than X11 gives 0, and the tests skip on that.
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_sdl, &info) || info.subsystem != SDL_SYSWM_X11)
            return 0;
        return info.info.x11.window;
    }

    // The source drags onto the client point (300, 100), inside the probe,
    // while the program's loop runs; the loop keeps running a little after
    // the source is done, until the drop has reached the window.
    XdndTestSource::Outcome DragAndDrop(std::vector<XdndTestSource::Offered> offered)
    {
        int32_t ox = 0, oy = 0;
        // The client origin turns the client point into the root point the source drops on: ox +
        // 300, oy + 100.
        hk::HostClientOrigin(m_sdl, &ox, &oy);
        const unsigned long target = XWindow();
        XdndTestSource source(std::move(offered));
        XdndTestSource::Outcome outcome;
        std::atomic<bool> done{false};
        // The source runs on its own thread and X connection while this thread pumps the window's
        // loop. The source waits on replies that only pumping produces, so the two must run at the
        // same time. outcome is read only after join.
        std::thread t([&] {
            outcome = source.DropOn(target, ox + 300, oy + 100);
            done = true;
        });
        // Drops pile up in the probe, so only a drop added during this call ends the loop early.
        const size_t before = m_probe->drops.size();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(25);
        auto settled = end;
        // The hard limit is 25 s. Once the source is done, a 500 ms grace period starts once only,
        // because settled is compared with end. For example, if the source finishes at 2 s and no
        // drop arrives, the loop stops at 2.5 s.
        while (std::chrono::steady_clock::now() < std::min(end, settled)) {
            hk::DisplayIdle();
            Pump();
            if (done && settled == end)
                settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            if (done && m_probe->drops.size() > before)
                break;
            usleep(5000);
        }
        // The join comes before the return, so outcome is complete and the thread no longer refers
        // to this frame's locals.
        t.join();
        return outcome;
    }

    XdndProbe* m_probe = nullptr;
    SDL_Window* m_sdl = nullptr;
};

TEST_F(XdndDrop, EachFormatFromAnotherProgramReachesTheControlAsItsSlotDisplay)
{
    if (!XWindow())
        GTEST_SKIP() << "the window system is not X";
    struct Case {
        const char* what;
        std::vector<XdndTestSource::Offered> offered;
        uint32_t kind;
        std::u16string text;   // of the kind's slot
    };
    // Each case lists the offered types in order, the kind the drop should have, and the text of
    // that kind's slot. The file URI's comment line is skipped and %20 becomes a space. A titled
    // link comes from text/x-moz-url rather than from the URI list. The BOM marks the UTF-16 html.
    // The last case has four types, so the source lists them on its window.
    const Case cases[] = {
        {"a local file", {{"text/uri-list", "# a comment\r\nfile:///tmp/a%20b.kvdwg\r\n"}}, CLIP_FILENAMEW,
         u"/tmp/a b.kvdwg"},
        {"a link with its title",
         {{"text/x-moz-url", Utf16Le("https://ex.org/page\nThe Page")}, {"text/uri-list", "https://ex.org/page\r\n"}},
         CLIP_URLW, u"https://ex.org/page\nThe Page"},
        {"a link without a title", {{"text/uri-list", "https://ex.org/other\r\n"}}, CLIP_URLW, u"https://ex.org/other"},
        {"html", {{"text/html", "<p>caf\xC3\xA9 <b>x</b></p>"}}, CLIP_TEXTHTML, u"<p>caf\u00E9 <b>x</b></p>"},
        {"text", {{"text/plain;charset=utf-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93"}}, CLIP_UNICODETEXT,
         u"Gr\u00FC\u00DFe \u2713"},
        {"html in UTF-16 with a byte-order mark", {{"text/html", "\xFF\xFE" + Utf16Le("<b>wide</b>")}}, CLIP_TEXTHTML,
         u"<b>wide</b>"},
        {"a file list whose first entry counts", {{"text/uri-list", "file:///tmp/first\r\nfile:///tmp/second\r\n"}},
         CLIP_FILENAMEW, u"/tmp/first"},
        {"more than three types, listed on the source's window",
         {{"text/plain;charset=utf-8", "plain"},
          {"application/x-other", "?"},
          {"text/uri-list", "https://ex.org/list\r\n"},
          {"text/html", "<i>rich</i>"}},
         CLIP_TEXTHTML, u"<i>rich</i>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is taken per case, because every case drops onto the same probe.
        const size_t before = m_probe->drops.size();
        const XdndTestSource::Outcome out = DragAndDrop(c.offered);
        // Without a connection none of the later checks mean anything, so this one stops the case.
        ASSERT_TRUE(out.connected);
        EXPECT_TRUE(out.proxyFound);
        EXPECT_TRUE(out.accepted);
        EXPECT_TRUE(out.finished);
        EXPECT_TRUE(out.finishedAccepted);
        // Each successful case adds exactly one data object.
        ASSERT_EQ(m_probe->drops.size(), before + 1);
        IDropData* data = m_probe->drops.back().Get();
        EXPECT_EQ(DropKindOf(data), c.kind);
        EXPECT_EQ(XdndSlotText(data, c.kind), c.text);
    }
    // The last source offered plain text and a link too: they came along.
    IDropData* last = m_probe->drops.back().Get();
    // The drop from the last case also carries the plain text and link slots, not just the html it
    // is chosen by.
    EXPECT_EQ(XdndSlotText(last, CLIP_UNICODETEXT), u"plain");
    EXPECT_EQ(XdndSlotText(last, CLIP_URLW), u"https://ex.org/list");
}

TEST_F(XdndDrop, ADroppedPngArrivesAsItsBitmapAndItsPngDisplay)
{
    if (!XWindow())
        GTEST_SKIP() << "the window system is not X";
    // The 5×3 image gets 15 distinct pixels, stepping 0x00050403 from 0xFF102030 to 0xFF565A5A. No
    // byte carries, so alpha stays 0xFF and any reordering or channel swap shows.
    ObjRef<IImage> img(MakeImage(5, 3));
    IMGBITS* bits = img->ImgGetBits();
    uint32_t v = 0xFF102030u;
    for (uint32_t* p = bits->pixels; p < bits->end; ++p, v += 0x00050403u)
        *p = v;
    // PNG is offered alongside text. The drop must have the bitmap kind and still hold the PNG
    // slot.
    const XdndTestSource::Outcome out = DragAndDrop({{"image/png", PngOf(img.Get())}, {"text/plain;charset=utf-8", "x"}});
    EXPECT_TRUE(out.finishedAccepted);
    ASSERT_EQ(m_probe->drops.size(), 1u);
    IDropData* data = m_probe->drops.back().Get();
    EXPECT_EQ(DropKindOf(data), uint32_t(CLIP_DIB));
    EXPECT_TRUE(data->DropDataHas(CLIP_PNG));
    MSGS_WinMgrDropGet get{data, CLIP_DIB};
    // The bitmap slot is turned into an image through the window manager's message, and the ObjRef
    // holds the result.
    ObjRef<IImage> dropped(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrDropGetImage, &get)));
    ASSERT_TRUE(dropped);
    const IMGBITS* got = dropped->ImgGetBits();
    ASSERT_EQ(got->width, 5u);
    ASSERT_EQ(got->height, 3u);
    EXPECT_EQ(std::vector<uint32_t>(got->pixels, got->end), std::vector<uint32_t>(bits->pixels, bits->end));
}

TEST_F(XdndDrop, ASourceWithNothingWeReadIsRefusedAndToldSoDisplay)
{
    if (!XWindow())
        GTEST_SKIP() << "the window system is not X";
    // The only type offered is one the target does not read. The status refuses, the source still
    // drops, the target finishes without accepting, asks for no data, and no control is reached.
    const XdndTestSource::Outcome out = DragAndDrop({{"application/x-other", "data"}});
    EXPECT_TRUE(out.statusSeen);
    EXPECT_FALSE(out.accepted);
    EXPECT_TRUE(out.finished);
    EXPECT_FALSE(out.finishedAccepted);
    EXPECT_TRUE(out.served.empty());
    EXPECT_TRUE(m_probe->drops.empty());
}

TEST_F(XdndDrop, DataThatGivesNothingUsableReachesNoControlDisplay)
{
    if (!XWindow())
        GTEST_SKIP() << "the window system is not X";
    struct Case {
        const char* what;
        std::vector<XdndTestSource::Offered> offered;
    };
    // The first case is the PNG signature followed by junk; the second is a URI list that names no
    // file.
    const Case cases[] = {
        {"a PNG that does not decode", {{"image/png", std::string("\x89PNG\r\n\x1A\n broken", 15)}}},
        {"a file list of comments only", {{"text/uri-list", "# nothing\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XdndTestSource::Outcome out = DragAndDrop(c.offered);
        EXPECT_TRUE(out.finished);
        // drops is never cleared, so this check also proves that neither earlier case reached the
        // probe.
        EXPECT_TRUE(m_probe->drops.empty());
    }
}
