// Copy and paste through the window manager: text, file names and URLs on
// the system's clipboard, images and raw data in the process's own store,
// the format table, and the readers of dropped HTML.

#include <cstring>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include <KvCoreFixture.h>
#include "basekit/imagefiles/ImageFiles.h"
#include "hostkit/Display.h"
#include "panekit/clipboard/IClipboard.h"

namespace {

// Gives an empty string for a null `IStr`, so callers that must tell "no answer" from "empty text"
// check the pointer themselves, as `Paste` and `Read` do.
std::u16string Text(IStr* s)
{
    return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string();
}

// Copies an array's payload as bytes; `ArrayCount` is taken as the byte count. A null array gives
// an empty vector.
std::vector<uint8_t> Bytes(IArray* a)
{
    if (!a)
        return {};
    const auto* p = static_cast<const uint8_t*>(a->ArrayData());
    return std::vector<uint8_t>(p, p + a->ArrayCount());
}

// An image whose pixels are opaque red, half-transparent green, fully
// transparent blue and opaque black.
IImage* FourPixels()
{
    // Each word holds alpha in its top byte, then red, green and blue, so 0x8000FF00 is green at
    // alpha 0x80.
    IImage* img = MakeImage(2, 2);
    IMGBITS* b = img->ImgGetBits();
    b->pixels[0] = 0xFFFF0000u;
    b->pixels[1] = 0x8000FF00u;
    b->pixels[2] = 0x000000FFu;
    b->pixels[3] = 0xFF000000u;
    // Marks the image as one whose alpha counts; the PNG and DIB tests depend on it to tell the
    // transparent pixels from the opaque ones.
    b->alpha = 1;
    return img;
}

// Copies every pixel word from `pixels` up to `end`, so two images compare equal only when size
// and every channel, alpha included, match.
std::vector<uint32_t> Pixels(IImage* img)
{
    IMGBITS* b = img->ImgGetBits();
    return std::vector<uint32_t>(b->pixels, b->end);
}

} // namespace

// Wraps each window-manager clipboard message in a small helper, so a test reads as copy, paste,
// set and query calls on one shared store.
class Clipboard : public WinFixture {
protected:
    IMObject* Mgr() { return pgp[hWinMgr]; }
    // Each message answers a `void*`; the helpers cast it or read it through `MsgBool` and
    // `MsgU32`.
    void* Send(uint32_t id, void* parm = nullptr) { return Mgr()->Msg(id, parm); }

    void CopyText(const char16_t* t, uint32_t id = MSG_WinMgrCopyText)
    {
        ObjRef<IStr> s(MakeStr(t));
        Send(id, s.Get());
    }
    // The text a paste message answers; "<none>" for 0.
    std::u16string Paste(uint32_t id = MSG_WinMgrPasteText)
    {
        ObjRef<IStr> s(static_cast<IStr*>(Send(id)));
        return s ? Text(s.Get()) : u"<none>";
    }
    void SetData(uint32_t slot, const void* data, uint32_t size)
    {
        // The message carries the slot, the bytes and their count; the store reads the bytes
        // during the call.
        MSGS_WinMgrClipSetData m{slot, data, size};
        Send(MSG_WinMgrClipSetData, &m);
    }
    std::vector<uint8_t> GetData(uint32_t slot)
    {
        ObjRef<IArray> a(static_cast<IArray*>(Send(MSG_WinMgrClipGetData, MsgParm(slot))));
        // A null answer becomes the single byte 0xEE, so a test can tell "no data" apart from an
        // empty block.
        return a ? Bytes(a.Get()) : std::vector<uint8_t>{0xEE};
    }
    bool Has(uint32_t slot) { return MsgBool(Send(MSG_WinMgrClipHasFormat, MsgParm(slot))); }
    uint32_t Register(const char16_t* name) { return MsgU32(Send(MSG_WinMgrClipRegisterFormat, const_cast<char16_t*>(name))); }
    uint32_t Format(uint32_t slot) { return MsgU32(Send(MSG_WinMgrClipFormat, MsgParm(slot))); }
    void CopyImage(IImage* img) { Send(MSG_WinMgrCopyImage, img); }
    // The answer may be null; callers test the `ObjRef` before using it.
    ObjRef<IImage> PasteImage() { return ObjRef<IImage>(static_cast<IImage*>(Send(MSG_WinMgrPasteImage))); }
};

TEST_F(Clipboard, TheTableStartsWithItsFixedSlotsAndEndsWithZero)
{
    EXPECT_EQ(Format(CLIP_NONE), CLIPFMT_NONE);
    EXPECT_EQ(Format(CLIP_UNICODETEXT), 13u);
    EXPECT_EQ(Format(CLIP_TEXT), 1u);
    EXPECT_EQ(Format(CLIP_DIB), 8u);
    std::vector<uint32_t> named;
    // Every listed slot has a registered name. Each must map to a number at or above
    // `kClipFirstRegistered`, and no two may share one, which the inner loop checks pairwise.
    for (uint32_t slot : {1u, 2u, 3u, 4u, 8u, 9u, 10u, 11u, 12u, 13u}) {
        const uint32_t w = Format(slot);
        EXPECT_GE(w, kClipFirstRegistered) << slot;
        for (uint32_t other : named)
            EXPECT_NE(w, other) << slot;
        named.push_back(w);
    }
    // An unregistered free slot, the last slot, one past the table and the largest `uint32_t` all
    // answer 0; the last slot staying 0 is what ends the table.
    EXPECT_EQ(Format(CLIP_FIRSTFREE), 0u);
    EXPECT_EQ(Format(kClipSlots - 1), 0u);
    EXPECT_EQ(Format(kClipSlots), 0u);
    EXPECT_EQ(Format(0xFFFFFFFFu), 0u);
}

TEST_F(Clipboard, RegisteringAKnownNameAnswersItsSlotAndNewNamesTakeTheNextFreeOnes)
{
    // Known names answer their fixed slots (10 and 13). The first new name takes 14, the next 15,
    // and a repeat answers its earlier slot. Empty and null names answer 0.
    EXPECT_EQ(Register(u"HTML Format"), 10u);
    EXPECT_EQ(Register(u"html FORMAT"), 10u);   // names compare without case
    EXPECT_EQ(Register(u"PNG"), 13u);
    EXPECT_EQ(Register(u"Korvane Shapes"), 14u);
    EXPECT_EQ(Register(u"Korvane Layers"), 15u);
    EXPECT_EQ(Register(u"Korvane Shapes"), 14u);
    EXPECT_EQ(Format(16), 0u);
    EXPECT_EQ(Register(u""), 0u);
    EXPECT_EQ(Register(nullptr), 0u);
}

TEST_F(Clipboard, AFullTableRefusesTheNextNameAndKeepsItsLastWordZero)
{
    uint32_t last = 0;
    for (int i = 0;; ++i) {
        // The letter pair (`'A'+i%26`, `'a'+i/26`) differs for each `i`, so every pass registers a
        // new name until the table refuses one.
        const std::u16string name = u"fmt" + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'a' + i / 26);
        const uint32_t slot = Register(name.c_str());
        if (slot == 0)
            break;
        // Slots are handed out one after another from 14 with no gaps.
        ASSERT_EQ(slot, last == 0 ? 14u : last + 1);
        last = slot;
    }
    // The highest slot given is `kClipSlots - 2`, because `kClipSlots - 1` is kept at 0 as the
    // table's end.
    EXPECT_EQ(last, kClipSlots - 2);
    EXPECT_EQ(Format(kClipSlots - 1), 0u);
    EXPECT_EQ(Register(u"HTML Format"), 10u);   // known names still answer
}

TEST_F(Clipboard, TextCrossesAsTheSameCharactersInEverySlotItIsReadFrom)
{
    CopyText(u"Gr\u00FC\u00DFe \u20AC\U0001F600");
    EXPECT_EQ(Paste(), u"Gr\u00FC\u00DFe \u20AC\U0001F600");
    // Text copied as text is no address; copied as an address it is one.
    EXPECT_EQ(Paste(MSG_WinMgrPasteURL), u"<none>");
    CopyText(u"Gr\u00FC\u00DFe \u20AC\U0001F600", MSG_WinMgrCopyURL);
    EXPECT_EQ(Paste(MSG_WinMgrPasteURL), u"Gr\u00FC\u00DFe \u20AC\U0001F600");
    EXPECT_EQ(Paste(), u"Gr\u00FC\u00DFe \u20AC\U0001F600");
    EXPECT_TRUE(Has(CLIP_UNICODETEXT));
    EXPECT_TRUE(Has(CLIP_TEXT));
    // Wide text with its terminator; 8-bit text as Latin-1, "?" for the rest.
    const std::vector<uint8_t> wide = GetData(CLIP_UNICODETEXT);
    // The text is 9 UTF-16 units: seven characters, plus a surrogate pair for the last one. With
    // the terminator that is 10 units, or 20 bytes. The u-umlaut is unit 2, so bytes 4 and 5; the
    // euro sign is unit 6, so bytes 12 and 13; the terminator sits at bytes 18 and 19.
    ASSERT_EQ(wide.size(), (9u + 1u) * 2u);
    EXPECT_EQ(wide[4], 0xFC);
    EXPECT_EQ(wide[5], 0x00);
    EXPECT_EQ(wide[12], 0xAC);
    EXPECT_EQ(wide[13], 0x20);
    EXPECT_EQ(wide[18], 0);
    EXPECT_EQ(wide[19], 0);
    const std::vector<uint8_t> narrow = GetData(CLIP_TEXT);
    // Characters outside Latin-1 turn into one "?" per UTF-16 unit. The euro sign gives one, and
    // the surrogate pair gives two, so there are three "?".
    const std::vector<uint8_t> latin1{'G', 'r', 0xFC, 0xDF, 'e', ' ', '?', '?', '?', 0};
    EXPECT_EQ(narrow, latin1);
}

TEST_F(Clipboard, TextSetInOneSlotPastesAsTheSameCharacters)
{
    struct Case {
        uint32_t slot;
        std::vector<uint8_t> bytes;
        std::u16string pasted;
    } cases[] = {
        {CLIP_TEXT, {'c', 'a', 'f', 0xE9, 0}, u"caf\u00E9"},               // only 8-bit text
        {CLIP_TEXT, {'a', 'b', 0, 'c'}, u"ab"},                             // up to its zero
        {CLIP_TEXT, {'n', 'o', 'z', 'e', 'r', 'o'}, u"nozero"},             // or its size
        {CLIP_UNICODETEXT, {0xAC, 0x20, 'x', 0, 0, 0}, u"\u20ACx"},
        {CLIP_UNICODETEXT, {'o', 0, 'd', 0, 'd'}, u"od"},                   // an odd byte left out
        {CLIP_URLW, {'h', 0, ':', 0, '/', 0, 0, 0}, u"h:/"},
        {CLIP_URL, {'w', 'w', 'w', 0xB7}, u"www\u00B7"},
        {CLIP_FILENAME, {'/', 't', 0xE4}, u"/t\u00E4"},
    };
    // Each case replaces the whole store, so every paste sees only that case's bytes.
    for (const Case& c : cases) {
        SetData(c.slot, c.bytes.data(), uint32_t(c.bytes.size()));
        EXPECT_EQ(Paste(), c.pasted) << c.slot;
    }
}

TEST_F(Clipboard, AFileUriPastedAsAFileNameBecomesItsPath)
{
    struct Case {
        const char16_t* copied;
        const char16_t* pasted;
    } cases[] = {
        {u"file:///home/ann/My%20Plan.kvdwg", u"/home/ann/My Plan.kvdwg"},
        {u"file://localhost/tmp/a", u"/tmp/a"},
        {u"file:///first\r\nfile:///second", u"/first"},
        {u"file:///caf%C3%A9", u"/caf\u00E9"},
        {u"file:///bad%FF", u"/bad\uFFFD"},
        {u"file:///keep%zz%4", u"/keep%zz%4"},
        {u"file://otherhost/x", u"file://otherhost/x"},
        {u"/plain/%41/%AppData", u"/plain/%41/%AppData"},   // a path is taken as it stands
        {u"relative name", u"relative name"},
    };
    // A file URI with an empty or `localhost` host becomes its path, with escapes decoded as
    // UTF-8. An escape that is not valid UTF-8 gives U+FFFD, and incomplete escapes stay as
    // written. Only the first line of a list is taken. A URI with another host is left whole.
    for (const Case& c : cases) {
        CopyText(c.copied, MSG_WinMgrCopyFileName);
        EXPECT_EQ(Paste(MSG_WinMgrPasteFileName), c.pasted) << std::string(c.copied, c.copied + 10);
    }
}

TEST_F(Clipboard, BrokenUtf8FromAnotherProgramPastesWithReplacementCharacters)
{
    // The nine bytes hold three ill-formed sequences, and each pastes as one U+FFFD. That gives
    // six characters, which narrow to six bytes plus the terminator.
    ASSERT_TRUE(hk::HostClipboardSetText(std::string("a\xFF" "b\xE2\x82" "c\xC0\xAF", 9)));
    EXPECT_EQ(Paste(), u"a\uFFFDb\uFFFDc\uFFFD");
    const std::vector<uint8_t> narrow = GetData(CLIP_TEXT);
    EXPECT_EQ(narrow, (std::vector<uint8_t>{'a', '?', 'b', '?', 'c', '?', 0}));
}

TEST_F(Clipboard, AnEmptyClipboardPastesNothing)
{
    ASSERT_TRUE(hk::HostClipboardSetText(""));
    // Tells the store the host clipboard changed, so it drops anything held from earlier tests'
    // state.
    Send(MSG_WinMgrClipChanged);
    for (uint32_t id : {MSG_WinMgrPasteText, MSG_WinMgrPasteFileName, MSG_WinMgrPasteURL})
        EXPECT_EQ(Paste(id), u"<none>") << id;
    // Slot 500 lies outside the table, and it must answer like an empty slot rather than fail.
    for (uint32_t slot : {0u, 1u, 5u, 6u, 7u, 10u, 13u, 14u, 500u}) {
        EXPECT_FALSE(Has(slot)) << slot;
        EXPECT_EQ(GetData(slot), std::vector<uint8_t>{0xEE}) << slot;
    }
    EXPECT_FALSE(PasteImage());
}

TEST_F(Clipboard, AnImageCopiesAsPngWithAlphaAndAsABitmapOnWhite)
{
    ObjRef<IImage> img(FourPixels());
    CopyText(u"old text");
    CopyImage(img.Get());
    EXPECT_TRUE(Has(CLIP_PNG));
    EXPECT_TRUE(Has(CLIP_DIB));
    // Copying an image clears the system's text, so the earlier "old text" no longer pastes.
    EXPECT_EQ(Paste(), u"<none>");   // the copy emptied the system's text
    EXPECT_FALSE(Has(CLIP_UNICODETEXT));

    const std::vector<uint8_t> png = GetData(CLIP_PNG);
    ObjRef<IImage> fromPng(LoadPngMem(png.data(), uint32_t(png.size())));
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(Pixels(fromPng.Get()), Pixels(img.Get()));

    const std::vector<uint8_t> dib = GetData(CLIP_DIB);
    ObjRef<IImage> fromDib(LoadBmpMem2(dib.data(), uint32_t(dib.size()), 0));
    ASSERT_TRUE(fromDib);
    const std::vector<uint32_t> flat = Pixels(fromDib.Get());
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[0] & 0xFFFFFF, 0xFF0000u);
    // Half-transparent green over white: red and blue become 255 × (255 − 128) / 255 = 127 (0x7F),
    // while green stays 0xFF.
    EXPECT_EQ(flat[1] & 0xFFFFFF, 0x7FFF7Fu) << std::hex << flat[1];
    // A fully transparent pixel flattens to the white background.
    EXPECT_EQ(flat[2] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(flat[3] & 0xFFFFFF, 0x000000u);

    // The paste prefers the PNG, so the alpha comes back.
    ObjRef<IImage> pasted = PasteImage();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(Pixels(pasted.Get()), Pixels(img.Get()));
}

TEST_F(Clipboard, ABitmapAloneIsPastedFromItsRealSize)
{
    ObjRef<IImage> img(FourPixels());
    // Flattening onto white (0xFFFFFF) gives the opaque pixels a DIB carries.
    ObjRef<IImage> flat(img->ImgFlatten(0xFFFFFF));
    void* dib = nullptr;
    const uint32_t size = SaveBmpMem(flat.Get(), &dib, true);
    // The block must be longer than a 40-byte header, so that the width bytes at offsets 4 to 6
    // changed below exist.
    ASSERT_GT(size, 40u);
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(dib), static_cast<uint8_t*>(dib) + size);
    SysFree(dib);

    SetData(CLIP_DIB, bytes.data(), size);
    EXPECT_FALSE(Has(CLIP_PNG));
    ObjRef<IImage> pasted = PasteImage();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ImgGetBits()->width, 2u);

    // A block cut short, or one whose header claims more than it holds,
    // pastes nothing instead of reading past its end.
    SetData(CLIP_DIB, bytes.data(), size - 5);
    EXPECT_FALSE(PasteImage());
    std::vector<uint8_t> huge = bytes;
    huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0x00;   // width 65535
    SetData(CLIP_DIB, huge.data(), uint32_t(huge.size()));
    EXPECT_FALSE(PasteImage());
    // This is a PNG signature followed by three zero bytes, with no chunks, so the decoder must
    // refuse it.
    const uint8_t notPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0};
    SetData(CLIP_PNG, notPng, sizeof notPng);
    EXPECT_FALSE(PasteImage());
}

TEST_F(Clipboard, ACopyReplacesEverythingTheClipboardHeld)
{
    ObjRef<IImage> img(FourPixels());
    CopyImage(img.Get());
    CopyText(u"text now");
    EXPECT_FALSE(Has(CLIP_PNG));
    EXPECT_FALSE(Has(CLIP_DIB));
    EXPECT_FALSE(PasteImage());
    EXPECT_EQ(Paste(), u"text now");

    // The registered slot holds opaque bytes, zeros included. `SetData` stores them as given, and
    // reading them back returns the same six bytes.
    const uint32_t own = Register(u"Korvane Shapes");
    const uint8_t raw[] = {1, 0, 2, 0, 0, 3};
    SetData(own, raw, sizeof raw);
    EXPECT_EQ(GetData(own), std::vector<uint8_t>(raw, raw + sizeof raw));
    EXPECT_TRUE(Has(own));
    EXPECT_EQ(Paste(), u"<none>");   // raw data emptied the text

    CopyImage(img.Get());
    EXPECT_FALSE(Has(own));           // and an image the raw data
}

// Off X the host's own text clipboard stands in for another program: text
// set there behind the store's back is another program's copy. On X the
// same call makes this program the clipboard's owner again, so nothing here
// can play another program; ClipboardDisplay's
// TextCopiedByAnotherClientIsPastedHereAndEmptiesTheStore takes a real one.
TEST_F(Clipboard, AnotherProgramsClipboardEmptiesTheStoreButNotTheText)
{
    ObjRef<IImage> img(FourPixels());
    CopyImage(img.Get());
    ASSERT_TRUE(PasteImage());
    hk::HostClipboardSetText("from elsewhere");
    // When the host clipboard reports this program as its owner, no other program's copy can be
    // simulated here.
    if (hk::HostClipboardOurs())
        GTEST_SKIP() << "the host clipboard is X's: another program is a real client in the display case";
    // A host clipboard-update message, fed through the window library as the host would deliver
    // it, makes the store treat the clipboard as another program's.
    const hk::HostMsg changed{nullptr, hk::HM_CLIPBOARDUPDATE, 0, 0, 0};
    RunWinLib(&changed);
    EXPECT_FALSE(PasteImage());
    EXPECT_FALSE(Has(CLIP_PNG));
    EXPECT_EQ(Paste(), u"from elsewhere");
}

TEST_F(Clipboard, SettingDataOutsideTheTableChangesNothing)
{
    CopyText(u"kept");
    const uint8_t b[] = {1, 2, 3};
    // `CLIP_NONE`, one past the table and a free slot nobody has registered are all refused, so
    // "kept" survives.
    SetData(CLIP_NONE, b, sizeof b);
    SetData(kClipSlots, b, sizeof b);
    SetData(CLIP_FIRSTFREE, b, sizeof b);   // not registered yet
    MSGS_WinMgrClipSetData none{CLIP_TEXT, nullptr, 1000};
    // A null message struct is ignored. The struct with null bytes, sent later, does empty the
    // text even though its size claims 1000.
    Send(MSG_WinMgrClipSetData, nullptr);
    EXPECT_EQ(Paste(), u"kept");
    Send(MSG_WinMgrClipSetData, &none);      // no bytes: empty text
    EXPECT_EQ(Paste(), u"<none>");
    // No result is checked here; the calls with null text and null image only need to return.
    Send(MSG_WinMgrCopyText, nullptr);
    Send(MSG_WinMgrCopyImage, nullptr);
}

// ---- Dropped HTML -----------------------------------------------------------

namespace {

std::u16string Read(IStr* (*reader)(const char16_t*, uint32_t), std::u16string_view html)
{
    // The reader gets a pointer and a length because a `u16string_view` need not end in a zero.
    ObjRef<IStr> s(reader(html.data(), uint32_t(html.size())));
    return s ? Text(s.Get()) : u"<none>";
}

} // namespace

class DropHtml : public KvCoreFixture {};

TEST_F(DropHtml, TheSourceAddressIsTheRestOfItsLineUnlessTheBrowserOwnsIt)
{
    struct Case {
        std::u16string_view html;
        std::u16string_view url;
    } cases[] = {
        {u"Version:0.9\nSourceURL:https://ex.org/a?b=1\n<html>", u"https://ex.org/a?b=1"},
        {u"SourceURL: \t http://x.net/p\n", u"http://x.net/p"},
        {u"SourceURL:http://end-of-text", u"http://end-of-text"},
        {u"SourceURL:chrome://settings/\n", u"<none>"},
        {u"SourceURL:https://x.org/chrome:/y\n", u"<none>"},
        {u"sourceurl:http://case\n", u"<none>"},
        {u"<html>no header</html>", u"<none>"},
        {u"", u"<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(DropHtmlSourceURL, c.html), c.url) << std::string(c.html.begin(), c.html.end());
}

TEST_F(DropHtml, TheImageAddressIsTheFirstQuotedSource)
{
    struct Case {
        std::u16string_view html;
        std::u16string_view src;
    } cases[] = {
        {u"<p><img src=\"https://ex.org/cat.png\" alt=\"A cat\"></p>", u"https://ex.org/cat.png"},
        {u"<img src=\"  a.png\"><img src=\"b.png\">", u"a.png"},
        {u"<img src=\"\">", u""},
        {u"<img src='single.png'>", u"<none>"},
        {u"<img src=\"unterminated.png", u"<none>"},
        {u"<img alt=\"x\">", u"<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(DropHtmlImgSrc, c.html), c.src) << std::string(c.html.begin(), c.html.end());
}

TEST_F(DropHtml, ACaptionInASpanOfClassDescWinsOverTheAltText)
{
    struct Case {
        std::u16string_view html;
        std::u16string_view caption;
    } cases[] = {
        {u"<img src=\"c.png\" alt=\"A cat\">", u"A cat"},
        {u"<img alt=\" spaced \">", u"spaced "},
        {u"<img alt=\"say \"hi\"\">", u"say \"hi\""},   // up to the quote before ">"
        {u"<img alt=\"A cat\"><span class=\"desc\">Our cat, asleep</span></div>", u"Our cat, asleep"},
        {u"<span class=\"desc\">Only a span</span>", u"Only a span"},
        {u"<img alt=\"kept\"><span class=\"desc\"></span>", u"kept"},
        {u"<img alt=\"kept\"><span class=\"desc\">never closed", u"kept"},
        {u"<img alt=\"never closed", u"<none>"},
        {u"<p>nothing</p>", u"<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(DropHtmlImgAlt, c.html), c.caption) << std::string(c.html.begin(), c.html.end());
}

TEST_F(Clipboard, TheHtmlReadersTakeTheDroppedHtmlFormatWithItsLineEndsMadeLF)
{
    // The lines end in CR LF. The lone 0xE9 byte in the alt text is expected back as U+00E9.
    const std::string html = "Version:0.9\r\nSourceURL:https://ex.org/page\r\n<img src=\"pic.png\" alt=\"Caf\xE9\">\r\n";
    ObjRef<IDropData> data(MakeDropData());
    data->DropDataSet(CLIP_HTMLFORMAT, html.data(), uint32_t(html.size()));
    struct Case {
        uint32_t id;
        std::u16string answer;
    } cases[] = {
        {MSG_WinMgrDropGetSourceURL, u"https://ex.org/page"},
        {MSG_WinMgrDropGetImgSrc, u"pic.png"},
        {MSG_WinMgrDropGetImgAlt, u"Caf\u00E9"},
    };
    for (const Case& c : cases) {
        ObjRef<IStr> s(static_cast<IStr*>(Send(c.id, data.Get())));
        ASSERT_TRUE(s) << c.id;
        EXPECT_EQ(Text(s.Get()), c.answer) << c.id;
    }
    // The item holds only plain text, so every reader answers null even though the text looks like
    // a header.
    ObjRef<IDropData> noHtml(MakeDropDataItem(false, "SourceURL:x", 11));
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.id, noHtml.Get()), nullptr) << c.id;
    // A null drop object answers null as well.
    EXPECT_EQ(Send(MSG_WinMgrDropGetSourceURL, nullptr), nullptr);
}
