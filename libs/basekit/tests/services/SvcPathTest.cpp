// The services object's paths and path macros.
#include "SvcFixture.h"

namespace {

class SvcPathTest : public SvcTest {
protected:
    // Asks the system for a named folder. A name it does not know comes back unchanged, so
    // expectations built from it never hold null.
    std::u16string Named(const char16_t* name)
    {
        const char16_t* value = System()->SysNamedPath(name);
        return value ? value : name;
    }

    // Current folder with exactly one trailing slash; with no current folder the result is just
    // "/".
    std::u16string CwdSlash()
    {
        const char16_t* cwd = System()->SysGetCurDir();
        std::u16string s = cwd ? cwd : u"";
        if (s.empty() || s.back() != u'/')
            s += u'/';
        return s;
    }

    std::u16string Expand(const char16_t* spec)
    {
        char16_t out[kSvcMaxPath];
        MSGS_SvcExpandPath m{out, spec};
        // ExpandPath answers the output buffer it was given, which is checked before the text is
        // returned.
        EXPECT_EQ(Send(MSG_SvcExpandPath, &m), out);
        return out;
    }

    // NormPath rewrites the buffer in place and may shorten it, so the result is cut at the first
    // zero rather than taken at buf's original length.
    std::u16string Norm(const char16_t* path)
    {
        std::u16string buf = path;
        Send(MSG_SvcNormPath, buf.data());
        return buf.c_str();
    }

    std::u16string Shorten(const char16_t* path, const char16_t* base)
    {
        char16_t out[kSvcMaxPath];
        MSGS_SvcShortenPath m{path, base, out};
        Send(MSG_SvcShortenPath, &m);
        return out;
    }
};

} // namespace

TEST_F(SvcPathTest, NormalisationDropsDotSegmentsAndKeepsTheRoot)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Backslashes become slashes, "." segments vanish, and ".." removes the segment before it. At
    // a root (a slash or a drive) a ".." has nothing to remove and is dropped. In a relative path
    // a ".." with nothing before it is kept, so "a/../../b" gives "../b". Only whole "." and ".."
    // segments count.
    const Case cases[] = {
        {u"D:/w/./x", u"D:/w/x"},
        {u"/a/b/../c", u"/a/c"},
        {u"/a/b/../../c", u"/c"},
        {u"C:\\..\\x", u"C:/x"},       // ".." at the root stays at the root
        {u"/../x", u"/x"},
        {u"/../../x", u"/x"},
        {u"a/../x", u"x"},
        {u"a/../../b", u"../b"},
        {u"../a", u"../a"},
        {u"../../a", u"../../a"},
        {u"./a/./b", u"a/b"},
        {u"/my.dir./f", u"/my.dir./f"},  // a name ending in "." is a name
        {u"/a/..b/c", u"/a/..b/c"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Norm(c.in), c.out) << std::string(c.in, c.in + std::u16string(c.in).size());
}

TEST_F(SvcPathTest, ExpansionOfMacrosAndPrefixes)
{
    struct Case {
        const char16_t* spec;
        std::u16string out;
    };
    // Prefixes map to named folders: "!" to %UserAppData, "#" to %LogicalPgmPath, "@" to
    // %LogicalPgmPath while no base folder is set, "|" to %InstalledAt and "~" to %Home. A "%"
    // macro matches without case. A relative path goes under the current folder, "//LOCALHOST" is
    // dropped, and every answer is normalised.
    const Case cases[] = {
        {u"//LOCALHOST/data/a.txt", u"/data/a.txt"},
        {u"!x.ini", Named(u"%UserAppData") + u"/x.ini"},
        {u"%UserAppData/settings.ini", Named(u"%UserAppData") + u"/settings.ini"},
        {u"%UserAppData\\sub\\settings.ini", Named(u"%UserAppData") + u"/sub/settings.ini"},
        {u"#rsc/x.png", Named(u"%LogicalPgmPath") + u"/rsc/x.png"},
        {u"|lib/x.xp", Named(u"%InstalledAt") + u"/lib/x.xp"},
        {u"~notes.txt", Named(u"%Home") + u"/notes.txt"},
        {u"@x.rsc", Named(u"%LogicalPgmPath") + u"/x.rsc"},
        {u"a\\b\\..\\c", CwdSlash() + u"a/c"},
        {u"/w/./x", u"/w/x"},
        {u"C:\\..\\x", u"C:/x"},
        {u"$x.png", u"$x.png"},        // no current document: the "$" stays
        {u"", u""},
        {nullptr, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.spec), c.out);
    // The macros name real folders of the user.
    EXPECT_EQ(Expand(u"!x.ini").substr(0, 1), u"/");
    EXPECT_EQ(Expand(u"%UserAppData/x.ini"), Expand(u"%USERAPPDATA/x.ini"));
}

TEST_F(SvcPathTest, BaseFolderReplacesAtPrefix)
{
    // WCopy2 (wide) and ACopy2 (8-bit) set the folder that "@" expands to, with backslashes
    // normalised. An empty string sets "@" back to the program folder.
    Send(MSG_SvcWCopy2, u"/base\\wide");
    EXPECT_EQ(Expand(u"@x.rsc"), u"/base/wide/x.rsc");
    Send(MSG_SvcACopy2, "/base8");
    EXPECT_EQ(Expand(u"@sub/x.rsc"), u"/base8/sub/x.rsc");
    Send(MSG_SvcWCopy2, u"");
    EXPECT_EQ(Expand(u"@x.rsc"), Named(u"%LogicalPgmPath") + u"/x.rsc");
}

TEST_F(SvcPathTest, ExpansionInPlaceAndTooLong)
{
    char16_t buf[kSvcMaxPath] = u"/a/./b/../c";
    // Spec and output may be the same buffer.
    MSGS_SvcExpandPath inPlace{buf, buf};
    Send(MSG_SvcExpandPath, &inPlace);
    EXPECT_EQ(std::u16string(buf), u"/a/c");

    // An answer that does not fit the caller's buffer is an empty path, not
    // a shortened one that could name another file.
    std::u16string longSpec = u"/" + std::u16string(kSvcMaxPath, u'a');
    EXPECT_EQ(Expand(longSpec.c_str()), u"");
    std::u16string fits = u"/" + std::u16string(kSvcMaxPath - 2, u'a');
    EXPECT_EQ(Expand(fits.c_str()), fits);
}

TEST_F(SvcPathTest, ShorteningIsTheInverseOfHashAndDollar)
{
    std::u16string full = Named(u"%LogicalPgmPath") + u"/rsc/x.png";
    // With no base, a path under the program folder shortens to "#". With a base, a path in that
    // folder shortens to "$". The base comparison ignores case and one trailing slash but needs a
    // folder boundary, so "/docsX" stays whole.
    std::u16string shortPath = Shorten(full.c_str(), nullptr);
    EXPECT_EQ(shortPath, u"#rsc/x.png");
    EXPECT_EQ(Expand(shortPath.c_str()), full);

    EXPECT_EQ(Shorten(u"/Docs/plans/a.kvd", u"/docs"), u"$plans/a.kvd");
    EXPECT_EQ(Shorten(u"/docs/a.kvd", u"/docs/"), u"$a.kvd");
    EXPECT_EQ(Shorten(u"/docsX/a.kvd", u"/docs"), u"/docsX/a.kvd");
    EXPECT_EQ(Shorten(u"/other/a.kvd", u"/docs"), u"/other/a.kvd");
}

TEST_F(SvcPathTest, FileNameAndExtension)
{
    std::u16string path = u"/a.b/c\\name.tar.gz";
    auto* p = path.c_str();
    // FileName points past the last "/" or "\", here offset 7. A drive colon also ends the folder
    // part, and a bare name gives its start. FileExt points at the last dot of the name, offset 15
    // at ".gz". With no dot in the name it points at the terminator, since dots in folders do not
    // count.
    EXPECT_EQ(Send(MSG_SvcFileName, p), p + 7);
    EXPECT_EQ(Send(MSG_SvcFileExt, p), p + 15);
    const char16_t* noExt = u"/a.b/name";
    EXPECT_EQ(Send(MSG_SvcFileExt, noExt), noExt + 9);
    const char16_t* drive = u"C:file";
    EXPECT_EQ(Send(MSG_SvcFileName, drive), drive + 2);
    const char16_t* bare = u"file";
    EXPECT_EQ(Send(MSG_SvcFileName, bare), bare);

    char16_t cut[] = u"/x/y/z.txt";
    // CutFileName cuts after the last separator and answers the same buffer.
    EXPECT_EQ(Send(MSG_SvcCutFileName, cut), cut);
    EXPECT_EQ(std::u16string(cut), u"/x/y/");

    char16_t buf[kSvcMaxPath] = u"/d.x/file.old";
    MSGS_SvcSetExt set{buf, u".new"};
    // SetExt replaces from the name's last dot, or appends when the name has none.
    Send(MSG_SvcSetExt, &set);
    EXPECT_EQ(std::u16string(buf), u"/d.x/file.new");
    char16_t plain[kSvcMaxPath] = u"/d.x/file";
    set.path = plain;
    Send(MSG_SvcSetExt, &set);
    EXPECT_EQ(std::u16string(plain), u"/d.x/file.new");
}

TEST_F(SvcPathTest, SetExtNeverOutgrowsThePathBuffer)
{
    char16_t buf[kSvcMaxPath];
    // kSvcMaxPath - 3 units plus ".ext" would need kSvcMaxPath + 2 units with the terminator, so
    // the path is left as it was.
    std::u16string full(kSvcMaxPath - 3, u'a');
    // Copies the terminator too.
    std::copy(full.c_str(), full.c_str() + full.size() + 1, buf);
    MSGS_SvcSetExt set{buf, u".ext"};
    Send(MSG_SvcSetExt, &set);
    EXPECT_EQ(std::u16string(buf), full);
}

TEST_F(SvcPathTest, SameFolderAndPatternLists)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    };
    // The comparison ignores case and one trailing slash or backslash. A doubled slash, a longer
    // name or a parent folder do not count as the same.
    const Case cases[] = {
        {u"/Data/Sub", u"/data/sub", true},
        {u"/data/sub/", u"/data/sub", true},
        {u"/data/sub", u"/data/sub\\", true},
        {u"/data/sub//", u"/data/sub", false},
        {u"/data/sub", u"/data/subx", false},
        {u"/data", u"/data/sub", false},
    };
    for (const Case& c : cases) {
        MSGS_SvcIsInFolder m{c.a, c.b};
        EXPECT_EQ(MsgBool(Send(MSG_SvcIsInFolder, &m)), c.same);
    }

    // Patterns are split at ";" and matched without case, "*" for any run and "?" for one unit. An
    // empty list matches nothing.
    MSGS_SvcMatchList m{u"*.png;*.JPG;a?c", u"photo.jpg"};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcMatchList, &m)));
    m.name = u"abc";
    EXPECT_TRUE(MsgBool(Send(MSG_SvcMatchList, &m)));
    m.name = u"photo.gif";
    EXPECT_FALSE(MsgBool(Send(MSG_SvcMatchList, &m)));
    MSGS_SvcMatchList empty{u"", u"x"};
    EXPECT_FALSE(MsgBool(Send(MSG_SvcMatchList, &empty)));
}

TEST_F(SvcPathTest, ProgramFilePaths)
{
    char16_t out[kSvcMaxPath];
    // An absolute file name is taken as it is. A relative one goes under %InstalledAt and the
    // subfolder, or straight under %InstalledAt when the subfolder is null.
    MSGS_SvcAppFilePath abs{out, u"cfg", u"/etc/x.ini"};
    Send(MSG_SvcAppFilePath, &abs);
    EXPECT_EQ(std::u16string(out), u"/etc/x.ini");
    MSGS_SvcAppFilePath rel{out, u"cfg", u"x.ini"};
    Send(MSG_SvcAppFilePath, &rel);
    EXPECT_EQ(std::u16string(out), Named(u"%InstalledAt") + u"/cfg/x.ini");
    MSGS_SvcAppFilePath noSub{out, nullptr, u"x.ini"};
    Send(MSG_SvcAppFilePath, &noSub);
    EXPECT_EQ(std::u16string(out), Named(u"%InstalledAt") + u"/x.ini");

    // The program name is the last segment of %AppPath without its last extension. PgmFilePath
    // joins it with the given extension under %LogicalPgmPath and answers out.
    std::u16string app = Named(u"%AppPath");
    std::u16string name = app.substr(app.find_last_of(u'/') + 1);
    if (name.find(u'.') != std::u16string::npos)
        name.resize(name.find_last_of(u'.'));
    MSGS_SvcPgmFilePath pgm{out, u".ini"};
    EXPECT_EQ(Send(MSG_SvcPgmFilePath, &pgm), out);
    EXPECT_EQ(std::u16string(out), Named(u"%LogicalPgmPath") + u"/" + name + u".ini");
}

namespace {

// Stands in for the document manager: answers the current document's folder.
class FakeDocMgr : public IMObject {
public:
    // Answers a new string for MSG_StrGetDocFolder only, and null for any other message or when it
    // has no folder.
    explicit FakeDocMgr(const char16_t* folder) : m_folder(folder) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id != MSG_StrGetDocFolder || !m_folder)
            return nullptr;
        return MakeStr(m_folder);
    }

private:
    const char16_t* m_folder;
};

} // namespace

TEST_F(SvcPathTest, DollarIsTheCurrentDocumentsFolder)
{
    struct Case {
        const char16_t* folder;   // null: no current document
        const char16_t* spec;
        const char16_t* out;
    };
    // "$" becomes the document folder joined with one slash, and the result is normalised. An
    // empty or missing folder leaves "$" as written.
    const Case cases[] = {
        {u"/docs/plans", u"$a.kvd", u"/docs/plans/a.kvd"},
        {u"/docs/plans/", u"$sub/../a.kvd", u"/docs/plans/a.kvd"},
        {u"", u"$a.kvd", u"$a.kvd"},
        {nullptr, u"$a.kvd", u"$a.kvd"},
    };
    for (const Case& c : cases) {
        FakeDocMgr docMgr(c.folder);
        // The manager lives on this iteration's stack, so the slot is cleared before the manager
        // goes out of scope.
        pgp[hDocMgr] = &docMgr;
        EXPECT_EQ(Expand(c.spec), c.out);
        pgp[hDocMgr] = nullptr;
    }
}
