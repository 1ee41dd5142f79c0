// SCREENCAP and SCREENCAPWH through the command manager, with an injected
// screen picture and capture popup: the chosen part goes to the clipboard on
// an empty answer or is placed as an image object; its size is kept in the
// session.

#include <panekit/scrncap/IPopupScrnCap.h>

#include "../requests/RequestFixture.h"

namespace {

// The capture popup: keeps what it is sent.
class PopupDouble : public IControl {
public:
    PopupDouble() : IControl(nullptr, 0) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if ((id & MSGC_MASK) == MSGC_DBOBJ)
            return IControl::Msg(id, parm);
        got.push_back(id);
        if (id == MSG_CtlScreenCapSize) {
            const auto* s = static_cast<const int32_t*>(parm);
            size = {s[0], s[1]};
        }
        return nullptr;
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }
    std::vector<uint32_t> got;
    std::pair<int32_t, int32_t> size{0, 0};
};

// What the injected screen and popup makers did.
struct CapLog {
    static CapLog& Get()
    {
        static CapLog log;
        return log;
    }
    bool screen = true;          // a picture of the screen can be taken
    int captures = 0;
    int popups = 0;
    IMObject* receiver = nullptr;
    PopupDouble* popup = nullptr;
};

// The metadata manager: the fields set on the image object, copied.
class FieldLog : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMObjSetData) {
            const auto* m = static_cast<const MSGS_MDMObjData*>(parm);
            const std::u16string key(m->key);
            if (m->type == MDT_PT3)
                points[key] = *static_cast<const GPOINT3D*>(m->value);
            else if (m->type == MDT_TEXT)
                texts[key] = static_cast<const char16_t*>(m->value);
            else if (m->type == MDT_BOOL)
                flags[key] = *static_cast<const uint8_t*>(m->value);
            else if (m->type == MDT_OBJ)
                objects[key] = static_cast<IMObject*>(m->value);
            return IM_RTN_TRUE;
        }
        return MsgRecorder::Msg(id, parm);
    }
    std::map<std::u16string, GPOINT3D> points;
    std::map<std::u16string, std::u16string> texts;
    std::map<std::u16string, uint8_t> flags;
    std::map<std::u16string, IMObject*> objects;
};

class ScreenCap : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        CapLog::Get() = CapLog{};
        popup = new PopupDouble();
        CapLog::Get().popup = popup;
        pgp[hMetadata] = &fields;
        // The document under the cursor takes image objects and makes them.
        imageDoc.hook = [this](uint32_t id, void*, void** r) {
            if (id == MSG_DocHasEntKind) {
                *r = IM_RTN_TRUE;
                return true;
            }
            if (id == MSG_DocMakeEnt) {
                made = new BoxEntity(doc.get(), {0, 0}, {1, 1});
                *r = made;
                return true;
            }
            return false;
        };
    }
    void TearDown() override
    {
        mgr->CmdMgrAbortAll();
        pgp[hMetadata] = nullptr;
        if (made)
            made->Release();
        popup->Release();
        RequestFixture::TearDown();
    }
    // The popup answers with a chosen picture of w x h pixels.
    IImage* Choose(uint32_t w, uint32_t h)
    {
        IImage* image = MakeImage(w, h);
        MSGS_CtlScreenCapResult r{SCRNWIN_IMAGE, image};
        CapLog::Get().receiver->Msg(MSG_CtlScreenCapResult, &r);
        return image;
    }

    PopupDouble* popup = nullptr;
    FieldLog fields;
    MsgRecorder imageDoc;
    BoxEntity* made = nullptr;
};

TEST_F(ScreenCap, WithoutAPictureOfTheScreenNothingStarts)
{
    CapLog::Get().screen = false;
    Type(u"SCREENCAP");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(CapLog::Get().popups, 0);
}

TEST_F(ScreenCap, AnEmptyAnswerPutsTheChosenPictureOnTheClipboardAndKeepsItsSize)
{
    session.data.clipbdWidth = 500;
    session.data.clipbdHeight = 400;
    Type(u"SCREENCAP");
    ASSERT_EQ(CapLog::Get().popups, 1);
    EXPECT_EQ(CapLog::Get().receiver, pgp[hCurCmd]);
    EXPECT_GT(prompt.Count(MSG_CmdMgrHidePrompt), 0);
    IImage* image = Choose(30, 20);
    EXPECT_EQ(session.data.clipbdWidth, 30);
    EXPECT_EQ(session.data.clipbdHeight, 20);
    EXPECT_EQ(prompt.prompts.back(), u"Image center [Send to Clipboard]:");
    Type(u"");
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrCopyImage), image);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(made, nullptr);
}

TEST_F(ScreenCap, TheChosenPictureIsPlacedAsAnImageObjectAtACentreAndAnEdge)
{
    pgp[hCsrDoc] = &imageDoc;
    Type(u"SCREENCAP");
    IImage* image = Choose(30, 20);
    Type(u"10,5");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(prompt.prompts.back(), u"Image edge [SHIFT = move]:");
    EXPECT_EQ(imageDoc.LastParm(MSG_DocMakeEnt) != nullptr, true);
    EXPECT_EQ(fields.objects[u"image"], image);
    EXPECT_EQ(fields.texts[u"filename"], u"$screen.png");
    EXPECT_EQ(fields.flags[u"localcopy"], 1);
    EXPECT_EQ(fields.points[u"origin"].x, 10.0);
    EXPECT_EQ(fields.points[u"rightside"].y, 5.0);
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), 1);
    Type(u"25,5");
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(MsgBool(made->Msg(MSG_DbIsTemp, nullptr)));
}

TEST_F(ScreenCap, ACancelledPopupEndsWithNothingPlaced)
{
    Type(u"SCREENCAP");
    MSGS_CtlScreenCapResult r{SCRNWIN_NONE, nullptr};
    CapLog::Get().receiver->Msg(MSG_CtlScreenCapResult, &r);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(winMgr.Count(MSG_WinMgrCopyImage), 0);
}

TEST_F(ScreenCap, ScreenCapWhileThePopupIsOpenCapturesAgainIntoIt)
{
    Type(u"SCREENCAP");
    IMObject* cmd = pgp[hCurCmd];
    mgr->CmdMgrScreenCap();   // the capture key while the popup has the keyboard
    EXPECT_EQ(CapLog::Get().popups, 1);
    EXPECT_EQ(popup->Count(MSG_CtlScreenCap), 1);
    EXPECT_EQ(pgp[hCurCmd], cmd);
}

// The fixed size: typed, or the last picture's on an empty answer; a size
// below one pixel is asked again.
TEST_F(ScreenCap, TheFixedSizeIsTypedOrTakenFromTheLastPicture)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> answers;
        std::pair<int32_t, int32_t> size;
    };
    const Case cases[] = {
        {"empty width: the last size", {u""}, {500, 400}},
        {"typed", {u"64", u"48"}, {64, 48}},
        {"zero asked again", {u"0", u"64", u"-3", u"48"}, {64, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.data.clipbdWidth = 0;   // no picture yet: 500 by 400
        session.data.clipbdHeight = 0;
        CapLog::Get().popups = 0;
        popup->size = {0, 0};
        Type(u"SCREENCAPWH");
        EXPECT_EQ(prompt.prompts.back(), u"Width in pixels [500w 400h]:");
        for (const auto& a : c.answers)
            Type(a);
        EXPECT_EQ(CapLog::Get().popups, 1);
        EXPECT_EQ(popup->size, c.size);
        mgr->CmdMgrAbortAll();
    }
}

}  // namespace

// The test program's screen and capture popup stand in for the window system's.
IBkImage* MakeScreenCapture()
{
    CapLog& log = CapLog::Get();
    ++log.captures;
    return log.screen ? MakeMemDrawImage(40, 30, nullptr) : nullptr;
}

IControl* MakePopupScrnCap(SCRNWINRTN, IMObject* receiver, bool, IImage* screen)
{
    CapLog& log = CapLog::Get();
    ++log.popups;
    log.receiver = receiver;
    if (screen)
        screen->Release();
    // The caller gets a reference of its own, as from the real maker.
    log.popup->AddRef();
    return log.popup;
}
