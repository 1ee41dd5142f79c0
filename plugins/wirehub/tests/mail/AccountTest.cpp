// E-mail accounts: their file read and written, kept private to the user,
// their fields set and reported, whatever the file holds.
#include <KvCoreFixture.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "basekit/metadata/IMetadata.h"
#include "basekit/protocol/NetMsgs.h"
#include "basekit/services/SvcExpandedPath.h"
#include "hostkit/Utf.h"
#include "service/CWirehub.h"

namespace {

// Each test gets a new hub, which it releases in TearDown. The folder is the expanded user data
// path, emptied first so that no account file from an earlier test is read.
class AccountTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        net = new CWirehub();
        folder = hk::Utf16ToUtf8(SvcExpandedPath(u"%UserAppData"));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override
    {
        net->Release();
        KvCoreFixture::TearDown();
    }
    IMObject* NewAccount(const char16_t* path)
    {
        // A null path stands for the default account. Msg takes a non-const pointer, hence the
        // cast.
        return static_cast<IMObject*>(net->Msg(MSG_NetEMailAcctNew, const_cast<char16_t*>(path)));
    }
    static std::string Field(IMObject* a, uint32_t id)
    {
        const auto* t = static_cast<const char16_t*>(a->Msg(id, nullptr));
        // "<null>" tells a field that returned no text apart from one that is empty.
        return t ? hk::Utf16ToUtf8(t) : "<null>";
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CWirehub* net = nullptr;
    std::string folder;
};

// kSetters and kGetters are parallel: entry i of kGetters reads the field that entry i of kSetters
// sets. The loops below rely on this order and on the 7 entries.
constexpr uint32_t kSetters[] = {MSG_NetAcctSetDisplayName, MSG_NetAcctSetAddress,  MSG_NetAcctSetPOP3Server,
                                 MSG_NetAcctSetPOP3User,    MSG_NetAcctSetPOP3Password, MSG_NetAcctSetSMTPServer,
                                 MSG_NetAcctSetSMTPUser};
constexpr uint32_t kGetters[] = {MSG_NetAcctDisplayName, MSG_NetAcctAddress,  MSG_NetAcctPOP3Server,
                                 MSG_NetAcctPOP3User,    MSG_NetAcctPOP3Password, MSG_NetAcctSMTPServer,
                                 MSG_NetAcctSMTPUser};

TEST_F(AccountTest, SavedValuesReadBackAndTheFileIsTheUsersAlone)
{
    const char16_t* values[] = {u"Ann Example", u"ann@example.test", u"pop.example.test", u"ann",
                                u"pw:with:colons", u"smtp.example.test:2525", u"ann-smtp"};
    ObjRef<IMObject> a(NewAccount(nullptr));
    ASSERT_TRUE(a);
    for (size_t i = 0; i < 7; ++i)
        a->Msg(kSetters[i], const_cast<char16_t*>(values[i]));
    EXPECT_EQ(MsgU32(a->Msg(MSG_NetAcctSave, nullptr)), 1u);
    // A save without a name writes default.email.ini in the user's folder.
    const std::string path = folder + "/default.email.ini";
    // The file order differs from the setter order, and Security:TLS is written though never set.
    // Colons inside the password are kept, since only the first colon ends the key.
    EXPECT_EQ(ReadFile(path),
              "DisplayName:Ann Example\r\nPOP3Server:pop.example.test\r\nPOP3UserName:ann\r\n"
              "POP3Password:pw:with:colons\r\nSMTPServer:smtp.example.test:2525\r\nEMailAddress:ann@example.test\r\n"
              "SMTPUserName:ann-smtp\r\nSecurity:TLS\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The file may be read only by its owner (0600), and the folder is closed to others (0700).
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A second account with a null path loads the default file that was just saved.
    ObjRef<IMObject> b(NewAccount(nullptr));
    ASSERT_TRUE(b);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(Field(b.Get(), kGetters[i]), hk::Utf16ToUtf8(values[i])) << i;
    EXPECT_EQ(Field(b.Get(), MSG_NetAcctPath), path);
    EXPECT_EQ(Field(b.Get(), MSG_NetAcctDomain), "example.test");
}

TEST_F(AccountTest, TheUsersOwnFolderIsClosedAndNoOtherFolderGetsTheFile)
{
    const std::string file = folder + "/default.email.ini";
    // A sibling of the user's folder, used as the target of a link.
    const std::string elsewhere = folder + ".target";
    // Only the superuser can chown the folder, so the "another user's" case is written unless
    // running as root.
    const bool root = geteuid() == 0;
    const struct Case {
        const char* name;
        std::function<void()> make;
        bool written;
    } cases[] = {
        {"the user's own, 0755", [&] { std::filesystem::create_directories(folder); chmod(folder.c_str(), 0755); }, true},
        {"the user's own, open to all", [&] { std::filesystem::create_directories(folder); chmod(folder.c_str(), 0777); },
         true},
        {"a link to a folder", [&] {
             std::filesystem::create_directories(elsewhere);
             chmod(elsewhere.c_str(), 0777);
             symlink(elsewhere.c_str(), folder.c_str());
         }, false},
        // Only the superuser can give a folder away.
        {"another user's", [&] {
             std::filesystem::create_directories(folder);
             chmod(folder.c_str(), 0777);
             if (root)
                 chown(folder.c_str(), 65534, 65534);
         }, !root},
    };
    for (const Case& c : cases) {
        // Both folders are removed before each case so that no case sees another's leftovers.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
        c.make();
        ObjRef<IMObject> a(NewAccount(nullptr));
        a->Msg(MSG_NetAcctSetPOP3Password, const_cast<char16_t*>(u"secret"));
        a->Msg(MSG_NetAcctSave, nullptr);
        EXPECT_EQ(std::filesystem::exists(file), c.written) << c.name;
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/default.email.ini")) << c.name;
        struct stat st {};
        // lstat checks the folder name itself rather than a link target, and the name must still
        // exist after every case.
        ASSERT_EQ(lstat(folder.c_str(), &st), 0) << c.name;
        if (c.written) {
            // Wherever a file was written, the folder ends at 0700, whatever mode it started with.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
        }
    }
    std::filesystem::remove_all(elsewhere);
}

TEST_F(AccountTest, ALinkAtTheNameIsReplacedNotWrittenThrough)
{
    std::filesystem::create_directories(folder);
    const std::string victim = folder + "/victim.txt";
    std::ofstream(victim) << "keep";
    // A link at the account file's name points at another file. The save must replace the link
    // with its own regular file and leave the target unchanged.
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/default.email.ini").c_str()), 0);
    ObjRef<IMObject> a(NewAccount(nullptr));
    a->Msg(MSG_NetAcctSetPOP3Password, const_cast<char16_t*>(u"secret"));
    a->Msg(MSG_NetAcctSave, nullptr);
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/default.email.ini"));
    EXPECT_NE(ReadFile(folder + "/default.email.ini").find("POP3Password:secret\r\n"), std::string::npos);
}

TEST_F(AccountTest, FilesAreReadWhateverTheirFormWithin)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* pop3Server;
        const char* address;
        const char* security;   // what a save writes
    };
    // UTF-16LE with the FF FE mark, where each character is followed by a 0 byte. The 15
    // characters make 30 bytes, é is E9 00, and it reads back as UTF-8 C3 A9.
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("P\0O\0P\0""3\0S\0e\0r\0v\0e\0r\0:\0p\0\xE9\0\r\0\n\0", 30);
    // Blanks and a tab after the colon are trimmed, and unknown lines are skipped. A missing or
    // unknown security is saved as TLS, and only "Plain" stays plain. A key in the middle of a
    // line sets nothing, and a lone CR ends a line.
    const Case cases[] = {
        {"blanks after the colon", "POP3Server:   pop.test\r\nEMailAddress:\ta@b\r\n", "pop.test", "a@b", "TLS"},
        {"keys in any order among other lines", "# note\nEMailAddress:x@y\nother\nPOP3Server:p\n", "p", "x@y", "TLS"},
        {"no security line reads as TLS", "POP3Server:p\r\n", "p", "", "TLS"},
        {"plain by choice", "POP3Server:p\r\nSecurity:Plain\r\n", "p", "", "Plain"},
        {"an unknown security is TLS", "Security:none\r\n", "", "", "TLS"},
        {"a key inside a value sets nothing", "DisplayName:x POP3Server:evil\r\n", "", "", "TLS"},
        {"lone CR line ends", "POP3Server:p\rEMailAddress:e@f\r", "p", "e@f", "TLS"},
        {"a UTF-16 file", utf16, "p\xC3\xA9", "", "TLS"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile("case.email.ini", c.bytes);
        const std::u16string wide = hk::Utf8ToUtf16(path);
        ObjRef<IMObject> a(NewAccount(wide.c_str()));
        ASSERT_TRUE(a);
        EXPECT_EQ(Field(a.Get(), MSG_NetAcctPOP3Server), c.pop3Server) << c.name;
        EXPECT_EQ(Field(a.Get(), MSG_NetAcctAddress), c.address) << c.name;
        // A save with a name writes folder/saved.email.ini, not the file it was read from.
        a->Msg(MSG_NetAcctSave, const_cast<char16_t*>(u"saved"));
        EXPECT_NE(ReadFile(folder + "/saved.email.ini").find(std::string("Security:") + c.security + "\r\n"),
                  std::string::npos)
            << c.name;
    }
}

TEST_F(AccountTest, AMissingFileLeavesTheFieldsEmptyAndThePathKept)
{
    // A missing file still gives an account, which keeps its path. Loading another missing file
    // returns 0 and leaves every field empty.
    ObjRef<IMObject> a(NewAccount(u"/nonexistent/folder/x.email.ini"));
    ASSERT_TRUE(a);
    EXPECT_EQ(Field(a.Get(), MSG_NetAcctPath), "/nonexistent/folder/x.email.ini");
    EXPECT_EQ(MsgU32(a->Msg(MSG_NetAcctLoad, const_cast<char16_t*>(u"/nonexistent/y"))), 0u);
    for (uint32_t id : kGetters)
        EXPECT_EQ(Field(a.Get(), id), "");
}

TEST_F(AccountTest, ALineEndInAValueCannotAddALine)
{
    ObjRef<IMObject> a(NewAccount(u"/nonexistent/z"));
    // Each CR and LF in a value becomes a space. "Ann\r\nSecurity:Plain" is saved as "Ann
    // Security:Plain" with two spaces, so the real Security line stays TLS.
    a->Msg(MSG_NetAcctSetDisplayName, const_cast<char16_t*>(u"Ann\r\nSecurity:Plain"));
    a->Msg(MSG_NetAcctSave, nullptr);
    const std::string text = ReadFile(folder + "/default.email.ini");
    EXPECT_NE(text.find("DisplayName:Ann  Security:Plain\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nSecurity:TLS\r\n"), std::string::npos) << text;
}

TEST_F(AccountTest, TheLoginTextSetsUserPasswordOrBoth)
{
    struct Case {
        const char16_t* text;
        const char* user;
        const char* password;
    };
    // The text is split at its first colon: the user before it, the password after it. A part that
    // is missing or empty leaves its field unchanged, and an empty or null text changes nothing.
    // "bob:a:b" keeps "a:b" as the password.
    const Case cases[] = {
        {u"bob:pw", "bob", "pw"},       {u"bob", "bob", "old"},     {u":pw2", "old", "pw2"},
        {u"", "old", "old"},            {nullptr, "old", "old"},    {u"bob:a:b", "bob", "a:b"},
    };
    for (const Case& c : cases) {
        ObjRef<IMObject> a(NewAccount(u"/nonexistent/z"));
        a->Msg(MSG_NetAcctSetPOP3User, const_cast<char16_t*>(u"old"));
        a->Msg(MSG_NetAcctSetPOP3Password, const_cast<char16_t*>(u"old"));
        // The message always returns null, whatever it set.
        EXPECT_EQ(a->Msg(MSG_NetAcctSetPOP3Login, const_cast<char16_t*>(c.text)), nullptr);
        EXPECT_EQ(Field(a.Get(), MSG_NetAcctPOP3User), c.user);
        EXPECT_EQ(Field(a.Get(), MSG_NetAcctPOP3Password), c.password);
    }
}

TEST_F(AccountTest, TheDomainIsWhatFollowsTheFirstAt)
{
    // The domain is the text after the first @, any later @ included. An address with no @ is its
    // own domain, and an empty address gives an empty domain.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"ann@example.test", "example.test"}, {u"localpart", "localpart"}, {u"a@b@c", "b@c"}, {u"", ""}};
    for (const auto& [address, domain] : cases) {
        ObjRef<IMObject> a(NewAccount(u"/nonexistent/z"));
        a->Msg(MSG_NetAcctSetAddress, const_cast<char16_t*>(address));
        EXPECT_EQ(Field(a.Get(), MSG_NetAcctDomain), domain);
    }
}

// Collects what an object reports to the metadata manager.
class FieldCollector : public IMObject {
public:
    // Records the key, type and data pointer of each MSG_MDMDataItem in the order the items are
    // reported. Every other message is ignored and answered with null.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MDMDataItem) {
            const auto* it = static_cast<const MSGS_MDMDataItem*>(parm);
            keys.push_back(hk::Utf16ToUtf8(it->key));
            types.push_back(it->type);
            data.push_back(it->data);
        }
        return nullptr;
    }
    std::vector<std::string> keys;
    std::vector<uint32_t> types;
    std::vector<void*> data;
};

TEST_F(AccountTest, TheFieldsAreReportedInOrderAndWritableThroughTheirStrings)
{
    ObjRef<IMObject> a(NewAccount(u"/nonexistent/z"));
    FieldCollector c;
    MDPARM parm{};
    // The collector is passed as the receiver of the reports.
    MSGS_MDMEnumObjData e{&parm, &c};
    a->Msg(MSG_MDMEnumObjData, &e);
    const std::vector<std::string> keys = {"DisplayName", "EMailAddress", "POP3Server", "POP3UserName",
                                           "POP3Password", "SMTPServer", "SMTPUserName", "Security"};
    EXPECT_EQ(c.keys, keys);
    for (uint32_t t : c.types)
        EXPECT_EQ(t, uint32_t(MDT_STR));
    ASSERT_EQ(c.data.size(), keys.size());
    // An editor writes the text of the string it was given.
    (*static_cast<IStr**>(c.data[2]))->StrAppend(u"pop.edited");
    EXPECT_EQ(Field(a.Get(), MSG_NetAcctPOP3Server), "pop.edited");
}

} // namespace
