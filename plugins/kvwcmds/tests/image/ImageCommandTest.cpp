// IMAGE as a user drives it through the real command manager: the open
// dialog offers the picture types, the chosen file becomes the new image
// object's file name, the first click its centre and the second its right
// side, with the right side following the mouse under a handle in between;
// a cancelled dialog, Esc or an empty Enter leave no object.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <string>
#include <vector>

#include "../support/LineCmdFixture.h"
#include "image/CCmdImage.h"

namespace {

constexpr uint32_t kImageKind = 0x600DC;

// The image object as far as the command reaches it: its file name, centre
// and right side as fields, the picture its file gave it (none for a file
// named "unreadable..."), its property block, and a text it does not keep.
class ImageObjectDouble : public CDbObject {
public:
    explicit ImageObjectDouble(IMObject* doc) : CDbObject(doc, 0), m_doc(doc), fileName(MakeStr()), m_read(MakeStr())
    {
        Msg(MSG_DbSetUndoable, MsgParm(1));
    }
    ~ImageObjectDouble() override
    {
        fileName->Release();
        m_read->Release();
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(kImageKind);
        case MSG_EntGetDoc: return m_doc;
        case MSG_EntGetProps: return props;
        case MSG_EntSetText: ++textsOffered; return nullptr;   // no text of its own
        case MSG_EntChgDraws:
            if (MPPTR)
                *static_cast<IMObject**>(MPPTR) = this;
            return nullptr;
        case MSG_EntDraw:
            if (auto* gp = static_cast<IGeoProc*>(MPPTR))
                gp->GPLine3(origin, right);
            return nullptr;
        case MSG_MDMEnumObjData: return OnEnum(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        case MSG_EntNewDrop: ++drops; return nullptr;
        case MSG_EntDataChanged: return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        return nullptr;
    }
    std::u16string FileName() const { return fileName->StrText(); }

    GPOINT3D origin{};
    GPOINT3D right{};
    uint32_t props[4] = {0, 0x00FF00FF, 0, 0};
    int textsOffered = 0;
    int drops = 0;

private:
    void* OnEnum(MSGS_MDMEnumObjData* m)
    {
        Report(m, u"filename", &fileName, 51);
        Report(m, u"origin", &origin, MDT_PT3);
        Report(m, u"rightside", &right, MDT_PT3);
        // Any object stands for the picture read from the file.
        m_picture = FileName().find(u"/unreadable") == std::u16string::npos ? m_read : nullptr;
        Report(m, u"image", &m_picture, MDT_STROBJ);
        return nullptr;
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    IMObject* m_doc;

public:
    IStr* fileName;

private:
    IStr* m_read;
    IMObject* m_picture = nullptr;
};

class ImageDocDouble : public LineDocDouble {
public:
    ImageDocDouble(IMObject* parent, int32_t w, int32_t h) : LineDocDouble(parent, w, h) { takes = {kImageKind}; }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_DocMakeEnt) {
            auto* m = static_cast<MSGS_DocMakeEnt*>(MPPTR);
            if (!m || makesNothing || !takes.count(m->kind))
                return nullptr;
            return new ImageObjectDouble(this);
        }
        return LineDocDouble::Msg(MSGID, MPPTR);
    }
    std::vector<ImageObjectDouble*> Images()
    {
        std::vector<ImageObjectDouble*> out;
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            auto* i = dynamic_cast<ImageObjectDouble*>(o);
            if (i && !MsgBool(o->Msg(MSG_DbIsTemp, nullptr)) && !MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(i);
        }
        return out;
    }
};

class ImageCmd : public LineCmdFixture {
protected:
    void SetUp() override
    {
        LineCmdFixture::SetUp();
        images = new ImageDocDouble(pgp[hDocList], 200, 100);
        drawing = images;
        canvas.answers[MSG_CtlGetDoc] = images;
        pgp[hCsrDoc] = images;
        pgp[hCurDoc] = images;
        docMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrFileNameDlg) {
                const auto* ask = static_cast<const MSGS_DMgrFileNameDlg*>(parm);
                asked = *ask;
                for (const char16_t* f = ask->filter; f && *f; f += std::char_traits<char16_t>::length(f) + 1)
                    filters.emplace_back(f);
            }
            return false;
        };
    }
    CCmdImage* Command() { return dynamic_cast<CCmdImage*>(pgp[hCurCmd]); }
    // The dialog answers a file: into its name buffer, then to the command.
    void Choose(const std::u16string& path)
    {
        ASSERT_NE(asked.nameBuffer, nullptr);
        std::copy(path.begin(), path.end(), asked.nameBuffer);
        asked.nameBuffer[path.size()] = 0;
        MSGS_DlgFileResult r{FDLG_OPEN, asked.nameBuffer, nullptr};
        ASSERT_NE(Command(), nullptr);
        Command()->Msg(MSG_DlgFileResult, &r);
    }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }

    ImageDocDouble* images = nullptr;
    MSGS_DMgrFileNameDlg asked{};
    std::vector<std::u16string> filters;
};

// The open dialog lists the picture types, the picture formats together
// first; ".icns" is no type the program reads.
TEST_F(ImageCmd, DialogOffersThePictureTypes)
{
    Type(u"IMAGE");
    EXPECT_EQ(asked.kind, uint32_t(FDLG_OPEN));
    EXPECT_EQ(asked.owner, pgp[hCurCmd]);
    const std::vector<std::u16string> expected = {
        u"0-All files", u"*.*", u"0+All Images", u"*.bmp;*.ico;*.jpeg;*.jpg;*.pfimg;*.png;*.tiff;*.tif",
        u"1+BMP Files", u"*.bmp", u"1+JPEG Files", u"*.jpeg;*.jpg", u"1+ICO Files", u"*.ico",
        u"1+PNG Files", u"*.png", u"1+TIFF Files", u"*.tiff;*.tif"};
    EXPECT_EQ(filters, expected);
    EXPECT_NE(std::u16string(asked.initialPath).find(u"fishbowl.png"), std::u16string::npos);
    Esc();
    EXPECT_TRUE(AtRest());
}

// The picture is placed by its centre and a point on its right side, then
// handed over selected with its colour word cleared.
TEST_F(ImageCmd, PlacesThePictureByCentreAndRightSide)
{
    Type(u"IMAGE");
    Choose(u"/pictures/fish.png");
    EXPECT_EQ(prompt.prompts.back(), u"Centre of the picture:");
    Click(40, 20);
    EXPECT_EQ(prompt.prompts.back(), u"Point on the right side of the picture:");
    Click(60, 20);
    EXPECT_TRUE(AtRest());
    const auto placed = images->Images();
    ASSERT_EQ(placed.size(), 1u);
    const ImageObjectDouble* image = placed[0];
    EXPECT_EQ(image->FileName(), u"/pictures/fish.png");
    EXPECT_EQ(image->origin.x, 40);
    EXPECT_EQ(image->origin.y, 20);
    EXPECT_EQ(image->right.x, 60);
    EXPECT_EQ(image->right.y, 20);
    EXPECT_EQ(image->props[1], 0u) << "the colour word";
    EXPECT_EQ(image->textsOffered, 1) << "the path is offered as its text";
    EXPECT_EQ(image->drops, 1) << "handed over selected";
}

// A picture goes without an outline; one whose file could not be read
// keeps its colour, so that its outline shows where it lies.
TEST_F(ImageCmd, OnlyAPictureThatWasReadLosesItsOutline)
{
    const struct Case {
        const char16_t* file;
        uint32_t colour;   // the colour word after placing
    } cases[] = {
        {u"/pictures/fish.png", 0u},
        {u"/pictures/unreadable.png", 0x00FF00FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + std::char_traits<char16_t>::length(c.file)));
        Type(u"IMAGE");
        Choose(c.file);
        Click(40, 20);
        Click(60, 20);
        EXPECT_TRUE(AtRest());
        const auto placed = images->Images();
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.back()->FileName(), c.file);
        EXPECT_EQ(placed.back()->props[1], c.colour);
    }
}

// While the right side is asked, it follows the mouse and carries a handle
// square in the handle colours.
TEST_F(ImageCmd, PreviewMarksTheRightSide)
{
    Type(u"IMAGE");
    Choose(u"/pictures/fish.png");
    Click(40, 20);
    Move(70, 30);
    ASSERT_NE(pgp[hCmdEnt], nullptr);
    auto* image = dynamic_cast<ImageObjectDouble*>(pgp[hCmdEnt]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->right.x, 70);
    EXPECT_EQ(image->right.y, 30);
    int32_t x = 0, y = 0;
    images->ToDevice({70, 30, 0}, &x, &y);
    bool outlined = false;
    for (int32_t j = y - 6; j <= y + 6; ++j)
        for (int32_t i = x - 6; i <= x + 6; ++i)
            // The outline colour 0xFFEE0000 is a colour word (blue, green,
            // red from the top): its pixels read 0xFF0000EE.
            if (images->Inside(i, j) && images->Pixel(i, j) == 0xFF0000EEu)
                outlined = true;
    EXPECT_TRUE(outlined) << "a handle outline at the right side";
    Esc();
}

// Each way out before the second click leaves no object and ends the
// command.
TEST_F(ImageCmd, CancelEscOrEmptyEnterLeaveNoObject)
{
    const struct Case {
        const char* name;
        bool choose;   // a file chosen first
        int clicks;
        int how;       // 0 dialog cancelled, 1 Esc, 2 empty Enter
    } cases[] = {
        {"dialog cancelled", false, 0, 0},
        {"Esc at the centre", true, 0, 1},
        {"empty Enter at the centre", true, 0, 2},
        {"Esc at the right side", true, 1, 1},
        {"empty Enter at the right side", true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(u"IMAGE");
        if (c.choose)
            Choose(u"/pictures/fish.png");
        for (int i = 0; i < c.clicks; ++i)
            Click(10, 10);
        if (c.how == 0)
            Command()->Msg(MSG_DlgFileCancel, nullptr);
        else if (c.how == 1)
            Esc();
        else
            Enter();
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(pgp[hCmdEnt], nullptr);
        EXPECT_TRUE(images->Images().empty());
    }
}

// A drawing that does not take pictures refuses before any object is made.
TEST_F(ImageCmd, DocumentWithoutPicturesRefuses)
{
    images->takes.clear();
    Type(u"IMAGE");
    Choose(u"/pictures/fish.png");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), u"Unable to create entity in this type of document");
    EXPECT_TRUE(images->Images().empty());
}

}  // namespace
