/*
 * Tests the image manager's name-keyed cache against a temporary folder that holds one small
 * bitmap written during setup. Get loads a file once and hands out one shared image, and Find
 * looks a name up without loading or adding a reference. Release drops references and forgets the
 * name once only the cache held the image. Set stores an image under a name and also writes it to
 * that path.
 */
#include <KvCoreFixture.h>
#include <panekit.h>

#include <cstdlib>
#include <string>

namespace {

class ImageMgrTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a
        // string literal.
        char dir[] = "/tmp/kvimgmgrXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        m_mgr.Reset(MakeImageMgr());
        ASSERT_TRUE(m_mgr);
        // One small picture on disk to load.
        ObjRef<IImage> img(MakeImage(3, 2));
        img->ImgGetBits()->pixels[0] = 0xFF102030;
        ASSERT_TRUE(img->ImgSaveFile(Path(u"a.bmp").c_str()));
    }
    void TearDown() override
    {
        m_mgr.Reset();
        std::system(("rm -rf " + m_dir).c_str());
        KvCoreFixture::TearDown();
    }

    // Widens byte by byte, which works because the template and the characters mkdtemp picks are
    // ASCII.
    std::u16string Path(const std::u16string& leaf) { return std::u16string(m_dir.begin(), m_dir.end()) + u"/" + leaf; }

    std::string m_dir;
    ObjRef<IImageMgr> m_mgr;
};

TEST_F(ImageMgrTest, GetLoadsOnceAndSharesTheImage)
{
    const std::u16string path = Path(u"a.bmp");
    IImage* a = m_mgr->ImgMgrGet(path.c_str());
    ASSERT_NE(a, nullptr);
    // Two references: one held by the cache and one returned to the caller by Get.
    EXPECT_EQ(a->RefCount(), 2);
    IImage* b = m_mgr->ImgMgrGet(path.c_str());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 3);
    EXPECT_EQ(m_mgr->ImgMgrFind(path.c_str()), a);
    EXPECT_EQ(a->RefCount(), 3) << "find adds no reference";
    a->Release();
    b->Release();
}

TEST_F(ImageMgrTest, ReleaseOfTheLastHolderForgetsTheName)
{
    const std::u16string path = Path(u"a.bmp");
    IImage* a = m_mgr->ImgMgrGet(path.c_str());
    ASSERT_NE(a, nullptr);
    m_mgr->ImgMgrRelease(a);   // the caller's reference
    EXPECT_EQ(m_mgr->ImgMgrFind(path.c_str()), a);
    m_mgr->ImgMgrRelease(a);   // only the cache held it
    EXPECT_EQ(m_mgr->ImgMgrFind(path.c_str()), nullptr);
    IImage* again = m_mgr->ImgMgrGet(path.c_str());
    ASSERT_NE(again, nullptr);
    again->Release();
}

TEST_F(ImageMgrTest, MissingFileAndEmptyNamesGiveNull)
{
    EXPECT_EQ(m_mgr->ImgMgrGet(Path(u"none.bmp").c_str()), nullptr);
    EXPECT_EQ(m_mgr->ImgMgrGet(u""), nullptr);
    EXPECT_EQ(m_mgr->ImgMgrGet(nullptr), nullptr);
    EXPECT_EQ(m_mgr->ImgMgrFind(Path(u"none.bmp").c_str()), nullptr);
}

TEST_F(ImageMgrTest, SetStoresReplacesAndSaves)
{
    const std::u16string path = Path(u"b.bmp");
    ObjRef<IImage> first(MakeImage(2, 2));
    ObjRef<IImage> second(MakeImage(4, 1));
    m_mgr->ImgMgrSet(path.c_str(), first.Get());
    EXPECT_EQ(first->RefCount(), 2);
    m_mgr->ImgMgrSet(path.c_str(), first.Get());
    EXPECT_EQ(first->RefCount(), 2) << "the same image keeps one cache reference";
    m_mgr->ImgMgrSet(path.c_str(), second.Get());
    // Replacing the name releases the cache's reference to the old image, which leaves only the
    // test's own reference.
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(m_mgr->ImgMgrFind(path.c_str()), second.Get());
    // Set also wrote the file, since reading the path back gives the 4-wide second image.
    ObjRef<IImage> saved(MakeImage(path.c_str()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ImgGetBits()->width, 4u);
}

}  // namespace
