// The document's safe save: every failing file step keeps the old file byte
// for byte, the document modified and says why in one alert through the
// queue, which the automatic save says once until a save goes through or
// the reason changes; the prior copy at the first save only; the purge of empty
// sub-lists and its refusal of a broken chain; and a drawing of lines and
// points that opens, is saved as v8 and v7 and reopens the same.
#include <gtest/gtest.h>

#include <DrawGen.h>
#include <hostkit/FileSafe.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/KvwDocFixture.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as bytes. A missing file gives an empty vector, because the stream fails at
// once.
Bytes Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Store(const std::string& path, const Bytes& b)
{
    // Creates or truncates the file and writes the bytes. A failure is not reported, so the tests
    // check what landed with Load.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The names in a folder except . and .., not recursive. Tests compare it with the exact set they
// expect, to prove that no temporary file or extra prior copy is left behind.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

std::u16string U16(const std::string& s)
{
    // Widens each byte to one char16_t, so only ASCII paths convert correctly; the mkdtemp folders
    // used here are ASCII.
    return std::u16string(s.begin(), s.end());
}

// The system's file operations, one of them failing on demand.
struct SaveFaults {
    // kNone lets every operation through. Each other value makes one operation fail, so a test
    // chooses the failing step by setting which before a save.
    enum Which { kNone, kTemp, kShortWrite, kSync, kLink, kRename, kRenamePrior };
    // It is static because the FileOps table holds plain function pointers. SetUp resets it to
    // kNone, so a fault set in one test never carries into the next.
    static Which which;
    // Each failing operation sets errno and returns -1, as the system call it replaces would;
    // otherwise the call is passed to hk::SystemFileOps.
    static int MakeTemp(char* p, mode_t m)
    {
        if (which == kTemp) {
            errno = EACCES;
            return -1;
        }
        return hk::SystemFileOps().makeTemp(p, m);
    }
    static ssize_t Write(int fd, const void* d, size_t n)
    {
        // On kShortWrite only half the buffer reaches the file, and the result is multiplied by
        // zero, so the save sees a write that wrote nothing. In every other case the real count
        // comes back unchanged.
        return hk::SystemFileOps().write(fd, d, which == kShortWrite ? n / 2 : n) * (which == kShortWrite ? 0 : 1);
    }
    static int Sync(int fd)
    {
        if (which == kSync) {
            errno = EIO;
            return -1;
        }
        return hk::SystemFileOps().sync(fd);
    }
    static int Link(const char* a, const char* b)
    {
        if (which == kLink) {
            errno = EPERM;
            return -1;
        }
        return hk::SystemFileOps().link(a, b);
    }
    static int Rename(const char* a, const char* b)
    {
        // kRenamePrior fails only a rename whose destination contains .prior, so the drawing's own
        // rename into place still goes through.
        bool prior = std::string(b).find(".prior") != std::string::npos;
        if (which == kRename || (which == kRenamePrior && prior)) {
            errno = EXDEV;
            return -1;
        }
        return hk::SystemFileOps().rename(a, b);
    }
};
SaveFaults::Which SaveFaults::which = SaveFaults::kNone;
// The five functions are listed in the order of hk::FileOps' fields. A document given this table
// through SetFileOps sends its file steps through SaveFaults.
constexpr hk::FileOps kSaveFaultOps{SaveFaults::MakeTemp, SaveFaults::Write, SaveFaults::Sync, SaveFaults::Link,
    SaveFaults::Rename};

// The v8 header alone, and one kept record after it.
Bytes HeaderOnly(bool compressed = false)
{
    // Sixteen bytes. Byte 7 is the compressed flag, which a later test sets to show the written
    // file never keeps it.
    Bytes h = {'O', 'R', 'B', 'K', 49, 0, 0, static_cast<uint8_t>(compressed ? 1 : 0), 0, 0, 0, 0, 0, 0, 0, 0};
    return h;
}

// The main queue: keeps the text of every alert posted to it.
class AlertQueue : public IMsgQueue {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Only posts are examined; every other message gets nullptr.
        if (id != MSG_MQPost)
            return nullptr;
        auto* m = static_cast<MSGS_MQPost*>(parm);
        auto* text = static_cast<IStr*>(const_cast<void*>(m->pData));
        // Only read-only alerts that carry a text are recorded, together with their target. The
        // text is copied out and then released here.
        if (m->msg == MSG_DocReadOnlyAlert && text) {
            targets.push_back(m->hObj);
            texts.push_back(text->StrText());
            text->Release();
        }
        return nullptr;
    }
    std::vector<IMObject*> targets;
    std::vector<std::u16string> texts;
};

} // namespace

class SafeSave : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
        // literal.
        char pattern[] = "/tmp/kvsafesaveXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        SaveFaults::which = SaveFaults::kNone;
        // Alerts posted during a test reach this queue. TearDown removes it before the fixture,
        // and the queue with it, goes away.
        pgp[hMsgQueue] = &queue;
    }
    void TearDown() override
    {
        // The queue is dropped first. The folder is then opened back to 0700, because one test
        // leaves it at 0500 and rm -rf could not delete its entries otherwise.
        pgp[hMsgQueue] = nullptr;
        ::chmod(dir.c_str(), 0700);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        KvwDocFixture::TearDown();
    }
    // Hands the image to the document's safe save; its answer.
    bool Save(const std::string& path, const Bytes& image, uint32_t version = 49)
    {
        // The image is copied into an array whose count is first set to the image size. The array
        // is handed to MSG_DocSafeSave together with the path as a string and the version, and the
        // returned flag is the test's answer.
        IArray* a = MakeArray(1, static_cast<int32_t>(image.size() + 1), 1);
        a->ArrayAddCount(static_cast<int32_t>(image.size()));
        std::copy(image.begin(), image.end(), static_cast<uint8_t*>(a->ArrayData()));
        MSGS_DocSafeSave m{MakeStr(U16(path).c_str()), a, version};
        return MsgBool(doc->Msg(MSG_DocSafeSave, &m));
    }
    Bytes Image(std::initializer_list<Bytes> records)
    {
        // The v8 header followed by the given records, with nothing checked, so broken chains can
        // be built as easily as good ones.
        Bytes out = HeaderOnly();
        for (const Bytes& r : records)
            out.insert(out.end(), r.begin(), r.end());
        return out;
    }
    std::string dir;
    AlertQueue queue;
    std::vector<std::u16string>& alerts = queue.texts;
};

namespace {

// Each record starts with its own byte count: 5 for kOpen and kClose, 9 for kKept. kOpen and
// kClose differ only in their last byte, and the purge test uses them as the start and end of a
// sub-list.
const Bytes kOpen = {5, 0, 0, 0, 0};
const Bytes kClose = {5, 0, 0, 0, 1};
const Bytes kKept = {9, 0, 0, 0, 23, 0, 1, 2, 3};

} // namespace

TEST_F(SafeSave, EveryFailingStepKeepsTheOldFileTheModifiedFlagAndSaysWhyOnce)
{
    // kLink and kRenamePrior are left out because they touch only the prior copy, and a later test
    // shows such a failure does not fail the save.
    const SaveFaults::Which cases[] = {SaveFaults::kTemp, SaveFaults::kShortWrite, SaveFaults::kSync, SaveFaults::kRename};
    const std::string target = dir + "/plan.kvdwg";
    const Bytes old = {1, 2, 3, 4, 5, 6, 7};
    doc->SetFileOps(&kSaveFaultOps);
    for (SaveFaults::Which fault : cases) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Each pass restores the old file, clears the alerts, marks the document modified and
        // leaves no prior copy pending. So the final listing must hold the target alone, with
        // neither a temporary file nor a prior copy.
        Store(target, old);
        alerts.clear();
        doc->Msg(MSG_DocSetModified, nullptr);
        doc->SetPriorCopyPending(false);
        SaveFaults::which = fault;
        EXPECT_FALSE(Save(target, Image({kKept, kKept})));
        EXPECT_EQ(Load(target), old);
        EXPECT_TRUE(doc->Modified());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(queue.targets[0], doc);
        // The alert starts with the target's path and carries text beyond the path plus one
        // character, which is the reason.
        EXPECT_EQ(alerts[0].rfind(U16(target), 0), 0u);
        EXPECT_GT(alerts[0].size(), target.size() + 1);
        EXPECT_EQ(Listing(dir), (std::set<std::string>{"plan.kvdwg"}));
    }
}

TEST_F(SafeSave, TheAutomaticSaveSaysAFailureOnceUntilASaveGoesThroughOrTheReasonChanges)
{
    // One save of a row: the file step that fails (kNone: the save goes
    // through), whether the automatic save makes it or the user asks for
    // it, and whether the user is told.
    struct Step {
        SaveFaults::Which fault;
        bool automatic;
        bool says;
    };
    constexpr auto kOk = SaveFaults::kNone;
    constexpr auto kNoTemp = SaveFaults::kTemp;
    constexpr auto kNoSync = SaveFaults::kSync;
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"fail, fail again", {{kNoTemp, true, true}, {kNoTemp, true, false}, {kNoTemp, true, false}}},
        {"fail, succeed, fail", {{kNoTemp, true, true}, {kOk, true, false}, {kNoTemp, true, true}}},
        {"fail, fail for another reason", {{kNoTemp, true, true}, {kNoSync, true, true}, {kNoTemp, true, true}}},
        {"the user's save says it again", {{kNoTemp, true, true}, {kNoTemp, false, true}, {kNoTemp, true, false}}},
        {"the user was told first", {{kNoTemp, false, true}, {kNoTemp, true, false}, {kNoTemp, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown and SetUp give each case a new folder and document, so no record of an earlier
        // failure carries over between cases.
        TearDown();
        SetUp();
        alerts.clear();
        const std::string file = dir + "/plan.kvdwg";
        const std::u16string target = U16(file);
        // The automatic save writes under the document's name, so the name is set to the target
        // before the first step.
        doc->Msg(MSG_DocSetName, const_cast<char16_t*>(target.c_str()));
        doc->SetFileOps(&kSaveFaultOps);
        size_t said = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.steps[i];
            SaveFaults::which = step.fault;
            ::unlink(file.c_str());
            // The file was unlinked just before this, so afterwards it exists only if this step's
            // save went through. Marking the document modified gives the automatic save something
            // to do.
            doc->Msg(MSG_DocSetModified, nullptr);
            if (step.automatic)
                doc->Msg(MSG_DocSaveIfModified, nullptr);
            else
                doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(target.c_str()));
            EXPECT_EQ(::access(file.c_str(), F_OK) == 0, step.fault == kOk);
            // said counts the alerts expected so far. In "the user's save says it again", the
            // second save, asked for by the user, repeats the same reason and is said anyway. The
            // automatic third save, with that same reason, stays silent.
            said += step.says ? 1 : 0;
            ASSERT_EQ(alerts.size(), said);
            if (step.says) {
                EXPECT_EQ(alerts.back().rfind(target, 0), 0u);
            }
        }
    }
}

TEST_F(SafeSave, ASuccessfulSaveClearsTheFlagsAndLeavesNoTemporaryFile)
{
    const std::string target = dir + "/plan.kvdwg";
    // The old file gets mode 0640, which the replacing file must keep.
    Store(target, {9, 9});
    ::chmod(target.c_str(), 0640);
    doc->Msg(MSG_DocSetModified, nullptr);
    Bytes image = Image({kKept});
    image[7] = 1;   // marked compressed: never written so
    EXPECT_TRUE(Save(target, image));
    // The file holds the image with byte 7 back at 0, exactly as Image builds it.
    Bytes want = Image({kKept});
    EXPECT_EQ(Load(target), want);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(doc->Modified());
    EXPECT_FALSE(doc->PriorCopyPending());
    EXPECT_TRUE(alerts.empty());
    // The prior copy of the old two bytes sits beside the target, and no temporary file remains.
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"plan.kvdwg", "plan.prior.kvdwg"}));
}

TEST_F(SafeSave, ThePriorCopyIsMadeAtTheFirstSaveOnlyAndNeverOfAPriorCopy)
{
    const struct {
        const char* name;
        const char* prior;     // "" for none
    } cases[] = {
        {"plan.kvdwg", "plan.prior.kvdwg"},
        {"plan", "plan.prior"},
        {"plan.prior.kvdwg", ""},
        {"PLAN.PRIOR.kv7", ""},
        {"dotted.dir/plan", "dotted.dir/plan.prior"},
    };
    ::mkdir((dir + "/dotted.dir").c_str(), 0700);
    // In each case, the first save while a prior copy is pending copies the old {1}. The second
    // save, over {2}, makes none, so the prior copy still holds {1}. The cases show that .prior
    // goes before the last extension of the file name, is appended when there is no extension, and
    // is never added to a name that already holds .prior in any letter case. A dot in the folder's
    // name is ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir + "/" + c.name;
        Store(target, {1});
        doc->SetPriorCopyPending(true);
        EXPECT_TRUE(Save(target, Image({kKept})));
        Store(target, {2});
        EXPECT_TRUE(Save(target, Image({kKept, kKept})));
        if (*c.prior) {
            EXPECT_EQ(Load(dir + "/" + c.prior), (Bytes{1}));
        }
        EXPECT_EQ(Load(target), Image({kKept, kKept}));
    }
    // Only the targets and their two prior copies are left, so no prior copy was ever made of a
    // prior copy.
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"plan.kvdwg", "plan.prior.kvdwg", "plan", "plan.prior",
                                "PLAN.PRIOR.kv7", "dotted.dir"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SafeSave, APriorCopyThatCannotBeKeptIsSaidAndAskedForAgain)
{
    const std::string target = dir + "/plan.kvdwg";
    Store(target, {1});
    doc->SetFileOps(&kSaveFaultOps);
    doc->Msg(MSG_DocSetModified, nullptr);
    // Where links fail the old file is copied.
    SaveFaults::which = SaveFaults::kLink;
    EXPECT_TRUE(Save(target, Image({kKept})));
    // Falling back to a copy counts as success, so no alert is posted.
    EXPECT_EQ(Load(dir + "/plan.prior.kvdwg"), (Bytes{1}));
    EXPECT_TRUE(alerts.empty());
    // The prior copy's own rename fails: the drawing is saved all the same.
    Store(target, {3});
    doc->SetPriorCopyPending(true);
    doc->Msg(MSG_DocSetModified, nullptr);
    SaveFaults::which = SaveFaults::kRenamePrior;
    EXPECT_TRUE(Save(target, Image({kKept, kKept})));
    EXPECT_EQ(Load(target), Image({kKept, kKept}));
    // The prior copy keeps the first save's {1}, not {3}. The drawing is saved and the document is
    // unmodified, but the pending flag stays set, so the next save tries the prior copy again. The
    // one alert names the prior copy's path.
    EXPECT_EQ(Load(dir + "/plan.prior.kvdwg"), (Bytes{1}));
    EXPECT_FALSE(doc->Modified());
    EXPECT_TRUE(doc->PriorCopyPending());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(U16(dir + "/plan.prior.kvdwg")), std::u16string::npos);
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"plan.kvdwg", "plan.prior.kvdwg"}));
}

TEST_F(SafeSave, EmptySubListsArePurgedAndABrokenChainStopsTheSave)
{
    const std::string target = dir + "/plan.kvdwg";
    // zero claims a length of 0, and overrun claims 40 in a record of seven bytes. Either one
    // breaks the chain the purge walks.
    const Bytes zero = {0, 0, 0, 0, 23, 0};
    const Bytes overrun = {40, 0, 0, 0, 23, 0, 1};
    const struct {
        Bytes image;
        bool saved;
        Bytes written;
    } cases[] = {
        {Image({kOpen, kOpen, kOpen, kClose, kClose, kOpen, kClose, kClose}), true, HeaderOnly()},
        {Image({kKept, kOpen, kOpen, kClose, kKept, kClose, kOpen, kClose}), true, Image({kKept, kOpen, kKept, kClose})},
        {Image({kKept, kOpen, kClose, kKept}), true, Image({kKept, kKept})},
        // A close without its open stays as it was.
        {Image({kKept, kClose, kOpen, kClose}), true, Image({kKept, kClose})},
        {Image({kKept, zero, kKept}), false, {}},
        {Image({kKept, overrun}), false, {}},
        {Bytes(10, 0), false, {}},
    };
    // Tracing the second case: kept, open, open, close, kept, close, open, close loses its empty
    // inner pair and its empty last pair, leaving kept, open, kept, close. The first case, nested
    // empty pairs only, leaves the header alone. Ten zero bytes, shorter than the sixteen-byte
    // header, are refused like a broken chain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.size());
        ::unlink(target.c_str());
        alerts.clear();
        EXPECT_EQ(Save(target, c.image), c.saved);
        if (c.saved) {
            EXPECT_EQ(Load(target), c.written);
            EXPECT_TRUE(alerts.empty());
        } else {
            // The target was unlinked before the save, so a refused save is seen to create no
            // file; the alert's text must match exactly.
            EXPECT_EQ(::access(target.c_str(), F_OK), -1);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], u"Invalid reclen during purge scan of:\n" + U16(target));
        }
    }
}

TEST_F(SafeSave, ASymbolicLinkedNameHasTheFileItNamesReplaced)
{
    const std::string real = dir + "/real.kvdwg";
    const std::string link = dir + "/plan.kvdwg";
    Store(real, {1});
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    // Saving through the link keeps the link and replaces the real file's bytes. The prior copy is
    // placed beside the link, under the link's name.
    EXPECT_TRUE(Save(link, Image({kKept})));
    EXPECT_TRUE(hk::IsSymbolicLink(link));
    EXPECT_EQ(Load(real), Image({kKept}));
    EXPECT_EQ(Load(dir + "/plan.prior.kvdwg"), (Bytes{1}));
}

TEST_F(SafeSave, AFileTheUserMayNotWriteIsRefusedWithTheAlert)
{
    // The super-user ignores the 0444 mode, so the refusal could not happen there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the super-user may write every file";
    const std::string target = dir + "/plan.kvdwg";
    Store(target, {1});
    ::chmod(target.c_str(), 0444);
    doc->Msg(MSG_DocSetModified, nullptr);
    EXPECT_FALSE(Save(target, Image({kKept})));
    EXPECT_EQ(Load(target), (Bytes{1}));
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(alerts.size(), 1u);
    ::chmod(target.c_str(), 0644);
    ::chmod(dir.c_str(), 0500);
    // With the file writable again but the folder at 0500, the save is still refused with exactly
    // one alert and the file is left as it was.
    alerts.clear();
    EXPECT_FALSE(Save(target, Image({kKept})));
    EXPECT_EQ(Load(target), (Bytes{1}));
    EXPECT_EQ(alerts.size(), 1u);
}

namespace {

// The bodies of the line and point records of a file, in order, with their types.
std::vector<std::pair<uint32_t, Bytes>> Shapes(const Bytes& file)
{
    // Only top-level records (sub 0) of the three types count. The trailing 16, 32 or 48 bytes of
    // each are taken, and a record no longer than that is skipped.
    std::vector<std::pair<uint32_t, Bytes>> out;
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file)) {
        size_t body = f.type == kvdrawgen::kPoint2Type ? 16 : f.type == kvdrawgen::kLine2Type ? 32
                    : f.type == kvdrawgen::kLine3Type ? 48 : 0;
        if (body == 0 || f.sub != 0 || f.length <= body)
            continue;
        auto end = file.begin() + static_cast<ptrdiff_t>(f.offset + f.length);
        out.emplace_back(f.type, Bytes(end - static_cast<ptrdiff_t>(body), end));
    }
    return out;
}

} // namespace

TEST_F(SafeSave, ADrawingOfLinesAndPointsOpensIsSavedAsV8AndV7AndReopensTheSame)
{
    constexpr uint32_t kGroups = 12;
    for (uint32_t source : {21u, 24u, 25u, 40u, 49u}) {
        // Doubles of the values every generation holds exactly: the floats
        // of the oldest files widen to them. Those files have no 3-D lines.
        auto want = Shapes(kvdrawgen::LinesDrawing(49, kGroups));
        if (source < 25)
            std::erase_if(want, [](const auto& s) { return s.first == kvdrawgen::kLine3Type; });
        // With 12 groups this is 3 × 13 = 39 shapes, or 2 × 13 = 26 once the 3-D lines are dropped
        // for sources below 25.
        ASSERT_EQ(want.size(), (source < 25 ? 2u : 3u) * (kGroups + 1));
        // Each source is saved twice, as a version 49 .kvdwg and as a version 25 .kv7, written to
        // disk through WriteDrawingFile.
        for (auto [ext, version] : {std::pair{".kvdwg", 49u}, std::pair{".kv7", 25u}}) {
            SCOPED_TRACE(testing::Message() << source << " -> " << ext);
            auto* first = new CKvwFile();
            auto* firstHeader = new KvwHeaderDouble(first);
            first->DocSetIBlock(IBLOCK_HEADER, firstHeader);
            const Bytes opened = kvdrawgen::LinesDrawing(source, kGroups);
            ASSERT_TRUE(ReadDrawingImage(first, opened.data(), opened.size()));
            const std::string path = dir + "/plan" + std::to_string(source) + ext;
            ASSERT_TRUE(WriteDrawingFile(first, U16(path).c_str(), version));
            const Bytes saved = Load(path);
            // The first save must already hold exactly the shapes of the version 49 drawing.
            EXPECT_EQ(Shapes(saved), want);

            auto* second = new CKvwFile();
            auto* secondHeader = new KvwHeaderDouble(second);
            // As the drawing's own header restores its stored counter before
            // the tables: below 40 their entries take fresh ids, past every
            // stored one.
            secondHeader->nextId = firstHeader->nextId;
            second->DocSetIBlock(IBLOCK_HEADER, secondHeader);
            ASSERT_TRUE(ReadDrawingImage(second, saved.data(), saved.size()));
            ASSERT_TRUE(WriteDrawingFile(second, U16(path).c_str(), version));
            // Record for record the same, the sub-list included.
            const Bytes again = Load(path);
            auto a = kvdrawgen::ListFrames(saved);
            auto b = kvdrawgen::ListFrames(again);
            ASSERT_EQ(a.size(), b.size());
            // The frames must agree in order, type, nesting depth and every byte, so the second
            // read and write changed nothing.
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].type, b[i].type) << i;
                EXPECT_EQ(a[i].depth, b[i].depth) << i;
                EXPECT_EQ(Bytes(saved.begin() + static_cast<ptrdiff_t>(a[i].offset),
                              saved.begin() + static_cast<ptrdiff_t>(a[i].offset + a[i].length)),
                    Bytes(again.begin() + static_cast<ptrdiff_t>(b[i].offset),
                        again.begin() + static_cast<ptrdiff_t>(b[i].offset + b[i].length)))
                    << i;
            }
            first->Release();
            second->Release();
            delete firstHeader;
            delete secondHeader;
        }
    }
    // None of the twenty saves (five sources, two formats, two writes each) posted an alert.
    EXPECT_TRUE(alerts.empty());
}

namespace {

// The bodies of the 2-D curve and closed-shape records of a file, in order,
// with their types; the 3-D ones by type alone (their orientation goes
// through a quaternion on every opening).
std::vector<std::pair<uint32_t, Bytes>> CurveShapes(const Bytes& file)
{
    std::vector<std::pair<uint32_t, Bytes>> out;
    for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file)) {
        size_t body = f.type == kvdrawgen::kCir2Type ? 24
                    : f.type == kvdrawgen::kArc2Type || f.type == kvdrawgen::kElp2Type ? 40
                    : f.type == kvdrawgen::kElA2Type ? 56 : 0;
        // 3-D circles and arcs are entered with an empty body, so only their type and position in
        // the order are compared. That empty body is also what the test below uses to drop them
        // for old sources.
        if (f.sub == 0 && (f.type == kvdrawgen::kCir3Type || f.type == kvdrawgen::kArc3Type))
            out.emplace_back(f.type, Bytes{});
        if (body == 0 || f.sub != 0 || f.length <= body)
            continue;
        auto end = file.begin() + static_cast<ptrdiff_t>(f.offset + f.length);
        out.emplace_back(f.type, Bytes(end - static_cast<ptrdiff_t>(body), end));
    }
    return out;
}

} // namespace

TEST_F(SafeSave, ADrawingOfCurvesOpensIsSavedAsV8AndV7AndReopensTheSame)
{
    constexpr uint32_t kGroups = 9;
    for (uint32_t source : {21u, 24u, 25u, 40u, 49u}) {
        // The oldest files' floats widen to the doubles the newer ones hold;
        // they have no 3-D circles or arcs.
        auto want = CurveShapes(kvdrawgen::CurvesDrawing(49, kGroups));
        if (source < 25)
            std::erase_if(want, [](const auto& s) { return s.second.empty(); });
        // With 9 groups this is 6 × 9 = 54 shapes, or 4 × 9 = 36 without the 3-D circles and arcs.
        ASSERT_EQ(want.size(), (source < 25 ? 4u : 6u) * kGroups);
        for (auto [ext, version] : {std::pair{".kvdwg", 49u}, std::pair{".kv7", 25u}}) {
            SCOPED_TRACE(testing::Message() << source << " -> " << ext);
            auto* first = new CKvwFile();
            auto* firstHeader = new KvwHeaderDouble(first);
            first->DocSetIBlock(IBLOCK_HEADER, firstHeader);
            const Bytes opened = kvdrawgen::CurvesDrawing(source, kGroups);
            ASSERT_TRUE(ReadDrawingImage(first, opened.data(), opened.size()));
            const std::string path = dir + "/curves" + std::to_string(source) + ext;
            ASSERT_TRUE(WriteDrawingFile(first, U16(path).c_str(), version));
            const Bytes saved = Load(path);
            EXPECT_EQ(CurveShapes(saved), want);

            auto* second = new CKvwFile();
            auto* secondHeader = new KvwHeaderDouble(second);
            secondHeader->nextId = firstHeader->nextId;
            second->DocSetIBlock(IBLOCK_HEADER, secondHeader);
            // The saved file is read into the second document and written back over itself at the
            // same version.
            ASSERT_TRUE(ReadDrawingImage(second, saved.data(), saved.size()));
            ASSERT_TRUE(WriteDrawingFile(second, U16(path).c_str(), version));
            const Bytes again = Load(path);
            EXPECT_EQ(CurveShapes(again), want);
            auto a = kvdrawgen::ListFrames(saved);
            auto b = kvdrawgen::ListFrames(again);
            // Unlike the lines test, frames are compared by type and length only, since the 3-D
            // records' bytes may differ after reopening.
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].type, b[i].type) << i;
                EXPECT_EQ(a[i].length, b[i].length) << i;
            }
            first->Release();
            second->Release();
            delete firstHeader;
            delete secondHeader;
        }
    }
}
