// A two-page job through a print server of the test's own (a private cupsd
// in a temporary folder with one printer whose device is a file; see
// KvPrivateCups.h). The machine's own print set-up is never read or changed.

#include <KvCoreFixture.h>
#include <KvPrivateCups.h>
#include <panekit.h>

#include <memory>
#include <string>

#include "print/CCupsBackend.h"
#include "print/CPrintMgrM.h"

namespace {

class PrivateCupsTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
    }

    void TearDown() override
    {
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    KvPrivateCups server;
};

TEST_F(PrivateCupsTest, TwoPageJobSpoolsAFileOfTwoPages)
{
    std::string why;
    if (!server.Start(&why))
        GTEST_SKIP() << why;
    ObjRef<IPrintMgr> mgr(new CPrintMgrM(std::make_unique<CCupsBackend>(server.Server()), &MakeDraw));
    mgr->Reset();
    mgr->DefaultPrinter();
    ASSERT_TRUE(mgr->StartDoc(u"two pages"));
    for (int page = 0; page < 2; ++page) {
        DEVICE dev{};
        IDraw* draw = nullptr;
        mgr->StartPage(&dev, &draw);
        ASSERT_NE(draw, nullptr);
        // The destination's own resolution and paper: A4 (595 x 842 points)
        // at 150 dpi.
        EXPECT_EQ(dev.xdpi, 150);
        EXPECT_EQ(dev.rect.right, 1238);
        EXPECT_EQ(dev.rect.bottom, 1753);
        draw->DrawSetFillColor(0xFFFFFFFF);
        draw->Msg(MSG_DrawFillRect, const_cast<RECT*>(mgr->GetDevice()));
        mgr->EndPage();
    }
    ASSERT_TRUE(MsgBool(mgr->Msg(MSG_PrintMgrEndDoc, nullptr))) << server.ErrorLog();

    // The server writes the document to the printer's file when the job runs.
    const std::string pdf = server.WaitForPdf();
    ASSERT_FALSE(pdf.empty()) << server.ErrorLog();
    EXPECT_EQ(KvPrivateCups::PageCount(pdf), 2);
}

} // namespace
