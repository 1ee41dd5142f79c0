// The alerts of the drawing file's reader and writer: an open that is refused
// or cut short says so under the title of a failed open, a refused save under
// the framework's file-error title. The boxes are recorded here in place of
// the real ones, which need a display.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "CommonSheetDouble.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

struct ShownAlert {
    std::u16string title;
    std::u16string text;
};

std::vector<ShownAlert>& ShownAlerts()
{
    static std::vector<ShownAlert> alerts;
    return alerts;
}

// The resource manager: answers the framework's file-error title, and the
// manager's own word for a text it lacks for any other.
class TitleTexts : public IRscMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_RscText && MsgU32(parm) == kFileErrorTitle)
            return const_cast<char16_t*>(u"Error Saving File");
        return id == MSG_RscText ? const_cast<char16_t*>(kRscBadText) : nullptr;
    }
    static constexpr uint32_t kFileErrorTitle = 517;
};

} // namespace

IDialog* MakeDlgAlert(const char16_t* title, const char16_t* text, IImage*)
{
    ShownAlerts().push_back({title ? title : u"", text ? text : u""});
    return nullptr;
}

namespace {

class FileAlertTitle : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        ShownAlerts().clear();
        pgp[hRscMgr] = &texts;
    }
    void TearDown() override
    {
        pgp[hRscMgr] = nullptr;
        ShownAlerts().clear();
        KvwDocFixture::TearDown();
    }
    TitleTexts texts;
};

TEST_F(FileAlertTitle, AnOpenThatFailsSaysSoUnderTheTitleOfAFailedOpen)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::u16string textStart;
    };
    const Case cases[] = {
        {"shorter than its header", kvdrawgen::DamagedDrawing("short15"), u"The file is shorter than its header:\n"},
        {"a damaged compressed stream", kvdrawgen::DamagedDrawing("cut-stream"),
         u"The compressed drawing data is damaged:\n"},
        {"a record running past the end", kvdrawgen::DamagedDrawing("overrun"), u"The drawing is damaged;"},
        {"a stream inflating far past its size", kvdrawgen::InflatingDrawing(size_t{16} << 20), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownAlerts().clear();
        ASSERT_FALSE(c.file.empty());
        auto* d = new KvwCommonSheetFile();
        d->Msg(MSG_DocSetName, const_cast<char16_t*>(u"/tmp/plan.kvdwg"));
        ReadDrawingImage(d, c.file.data(), c.file.size());
        d->Release();
        if (pgp[hCurDoc] == d)
            pgp[hCurDoc] = nullptr;
        ASSERT_EQ(ShownAlerts().size(), 1u);
        EXPECT_EQ(ShownAlerts()[0].title, u"Error Opening File");
        EXPECT_EQ(ShownAlerts()[0].text.rfind(c.textStart, 0), 0u);
        EXPECT_NE(ShownAlerts()[0].text.find(u"/tmp/plan.kvdwg"), std::u16string::npos);
    }
}

TEST_F(FileAlertTitle, ARefusedSaveKeepsTheFrameworksFileErrorTitle)
{
    doc->Msg(MSG_DocSetReadOnly, MsgParm(1));
    EXPECT_FALSE(WriteDrawingFile(doc, u"/tmp/plan.kvdwg", 49));
    ASSERT_EQ(ShownAlerts().size(), 1u);
    EXPECT_EQ(ShownAlerts()[0].title, u"Error Saving File");
    EXPECT_EQ(ShownAlerts()[0].text, u"Trying to save a read-only document:\n/tmp/plan.kvdwg");
}

} // namespace
