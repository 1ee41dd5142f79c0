// IMAGE and WRIMGCLIP in the drawing plug-in's real document: a picture file
// chosen in the dialog becomes an image object of the drawing that shows the
// file's picture, centred on the first click and as wide as twice the
// distance to the second; copied as a picture, its pixels are what the
// clipboard receives.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "RealDocFixture.h"
#include "entities/image/CKvwImageObj.h"
#include "image/CCmdImage.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFixtureGreen = 0xFF20C040;

class ImageRealDoc : public RealDocFixture {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        pgp[hCurDoc] = real;
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        // Pictures are loaded by name through the image manager, as in the
        // program.
        pgp[hImageMgr] = MakeImageMgr();
        // The renderer of the picture asks the real palette for colours.
        pgp[hPaletteMgr] = MakePaletteMgr();
        // A small green picture to place.
        file = fs::path(std::getenv("HOME")) / ("fixture-" + std::to_string(::getpid()) + ".png");
        ObjRef<IImage> picture(MakeImage(8, 4));
        IMGBITS* bits = picture->ImgGetBits();
        std::fill(bits->pixels, bits->end, kFixtureGreen);
        ASSERT_TRUE(SavePngFile(picture.Get(), KvWide(file.string()).c_str()));
        docMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrFileNameDlg)
                nameBuffer = static_cast<const MSGS_DMgrFileNameDlg*>(parm)->nameBuffer;
            return false;
        };
        winMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_WinMgrCopyImage) {
                const IMGBITS* b = static_cast<IImage*>(parm)->ImgGetBits();
                copied.assign(b->pixels, b->end);
            }
            return false;
        };
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        if (pgp[hImageMgr])
            pgp[hImageMgr]->Release();
        pgp[hImageMgr] = nullptr;
        RealDocFixture::TearDown();
        std::error_code ec;
        fs::remove(file, ec);
    }
    std::vector<CKvwImageObj*> Images()
    {
        std::vector<CKvwImageObj*> out;
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            if (auto* i = dynamic_cast<CKvwImageObj*>(o); i && !MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(i);
        return out;
    }

    fs::path file;
    char16_t* nameBuffer = nullptr;
    std::vector<uint32_t> copied;
};

TEST_F(ImageRealDoc, PlacedPictureShowsAndCopiesAsAPicture)
{
    Type(u"IMAGE");
    ASSERT_NE(nameBuffer, nullptr);
    const std::u16string path = KvWide(file.string());
    std::copy(path.begin(), path.end(), nameBuffer);
    nameBuffer[path.size()] = 0;
    MSGS_DlgFileResult chosen{0, nameBuffer, nullptr};
    pgp[hCurCmd]->Msg(MSG_DlgFileResult, &chosen);
    Click(40, 20);
    Click(60, 20);
    const auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    CKvwImageObj* image = images[0];
    ASSERT_NE(image->Image(), nullptr) << "the file's picture is loaded";
    EXPECT_FALSE(image->Missing());
    EXPECT_DOUBLE_EQ(image->Width(), 40.0);
    EXPECT_DOUBLE_EQ(image->Height(), 20.0) << "the picture's proportions";

    // Copied as a picture, the drawing's one object fills the middle.
    Type(u"WRIMGCLIP");
    Type(u"100");
    Type(u"50");
    PickRequestDouble* pick = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
    ASSERT_NE(pick, nullptr);
    ISelSet* set = MakeSelSet(real);
    set->SSAdd(image);
    pick->Give(set);
    ASSERT_EQ(copied.size(), 100u * 50u);
    EXPECT_EQ(copied[25 * 100 + 50] & 0x00FFFFFF, kFixtureGreen & 0x00FFFFFF) << "the picture's middle";
}

}  // namespace
