// The drawing document's safe save: the image the writer built is checked
// and purged, written beside the file, flushed and renamed over it, the old
// file kept first under its ".prior" name at the first save after opening,
// creating or renaming. At every moment the file under the drawing's name is
// the old one or the new one whole; a failed save leaves the old file and
// the document modified, and says why in an alert posted through the queue.
// The user's documents folder, where a new drawing is named by default, is
// made when a drawing is first saved into it.

#include <cstring>
#include <filesystem>
#include <string>

#include <basekit/services/SvcExpandedPath.h>
#include <basekit/strings/NoCase.h>
#include <hostkit/FileSafe.h>
#include <hostkit/Files.h>
#include <hostkit/Utf.h>

#include "document/CKvwFile.h"
#include "file/DrawingFormat.h"
#include "file/PurgeScan.h"

namespace {

// The framework's title of file errors.
constexpr uint32_t kFileErrorTitle = 517;

constexpr char16_t kTempExt[] = u".$$$";
constexpr char16_t kPriorExt[] = u".prior";
constexpr char16_t kPurgeText[] = u"Invalid reclen during purge scan of:\n";
constexpr char16_t kPriorFailedText[] = u"\nThe drawing was saved, but the previous file could not be kept as:\n";


const char16_t* StepText(hk::ReplaceStep step)
{
    switch (step) {
    case hk::ReplaceStep::kNoWrite: return u"The file may not be written";
    case hk::ReplaceStep::kTemp: return u"The temporary file could not be made";
    case hk::ReplaceStep::kWrite: return u"The file could not be written";
    case hk::ReplaceStep::kSync: return u"The file could not be flushed to the disk";
    case hk::ReplaceStep::kRename: return u"The new file could not be put in place";
    case hk::ReplaceStep::kFolderSync:
    case hk::ReplaceStep::kTarget:
    case hk::ReplaceStep::kNone: break;
    }
    return u"The file could not be replaced";
}

// ": " and the system's words for the error, when there is one.
void AppendReason(IStr* out, int error)
{
    if (error == 0)
        return;
    out->StrAppend(u": ");
    out->StrAppend(hk::Utf8ToUtf16(std::strerror(error)).c_str());
}

// Where the extension of the name's last component starts (its length when
// it has none).
size_t ExtensionAt(const std::u16string& name)
{
    size_t slash = name.find_last_of(u"/\\");
    size_t dot = name.rfind(u'.');
    size_t base = slash == std::u16string::npos ? 0 : slash + 1;
    return dot == std::u16string::npos || dot < base ? name.size() : dot;
}

// The name as an absolute path: place names expanded by the services
// object (which works in a path buffer of its fixed size, so longer names
// are taken as they stand), then made absolute against the working folder.
std::u16string ExpandedName(IStr* name)
{
    ObjRef<IStr> path(MakeStr(name));
    if (path && path->StrLength() < kSvcMaxPath - 1)
        path->StrExpandPath();
    std::string utf8 = hk::Utf16ToUtf8(path ? path->StrText() : name->StrText());
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(utf8, error);
    return hk::Utf8ToUtf16(error ? utf8 : absolute.lexically_normal().string());
}

// A fresh account may have no documents folder yet, while the default
// drawing is named inside it: the folder is made when a drawing is saved
// there, for the user alone as the program's own folders are. Any other
// missing folder stays missing (it may be a disk not plugged in), and the
// save says why it failed.
void MakeDocumentsFolderFor(const std::u16string& expanded)
{
    const std::u16string documents = SvcExpandedPath(u"%Documents");
    if (documents.empty())
        return;
    std::filesystem::path wanted = std::filesystem::path(hk::Utf16ToUtf8(documents)).lexically_normal();
    if (!wanted.has_filename())
        wanted = wanted.parent_path();
    const std::filesystem::path folder = std::filesystem::path(hk::Utf16ToUtf8(expanded)).parent_path();
    if (folder != wanted)
        return;
    if (!hk::IsFolder(folder.string()))
        hk::MakePrivateFolders(folder.string());
}

} // namespace

bool CKvwFile::KeepPriorCopy(const char16_t* name, std::u16string* prior)
{
    if (!name || !prior)
        return false;
    std::u16string n = name;
    size_t ext = ExtensionAt(n);
    std::u16string stem = n.substr(0, ext);
    if (kvtext::EndsWithNoCase(stem, kPriorExt))
        return false;
    *prior = stem + kPriorExt + n.substr(ext);
    return true;
}

bool CKvwFile::PurgeScan(IArray* image, uint32_t headerSize, const char16_t* expanded)
{
    size_t size = image ? image->ArrayCount() : 0;
    auto* data = image ? static_cast<uint8_t*>(image->ArrayData()) : nullptr;
    if (data && KvwPurgeImage(data, &size, headerSize)) {
        image->ArrayAddCount(-static_cast<int32_t>(image->ArrayCount() - size));
        return true;
    }
    ObjRef<IStr> message(MakeStr(kPurgeText));
    message->StrAppend(expanded);
    PostSaveAlert(message.Detach());
    return false;
}

// The alert appears when the main queue is next serviced, not inside the
// save; without a queue it is shown at once. The automatic save runs on a
// timer: a failure already said is not said again by it until a save goes
// through or the reason changes, so that a drawing that cannot be saved
// does not stack one alert per tick. A save the user asks for always says
// why.
void CKvwFile::PostSaveAlert(IStr* message)
{
    const std::u16string text = message ? message->StrText() : u"";
    const bool saidBefore = text == m_saidSaveFailure;
    m_saidSaveFailure = text;
    if (saidBefore && m_quietSave) {
        if (message)
            message->Release();
        return;
    }
    if (IMObject* queue = pgp[hMsgQueue]) {
        MSGS_MQPost post{this, MSG_DocReadOnlyAlert, 0, message};
        if (queue->Msg(MSG_MQPost, &post) != MQPOST_REFUSED)
            return;
    }
    ReadOnlySaveAlert(message);
}

void* CKvwFile::ReadOnlySaveAlert(MSGP)
{
    MPARMPTR(IStr*, message);
    if (!message)
        return IM_RTN_NULL;
    MakeDlgAlert(RscText(kFileErrorTitle), message->StrText(), nullptr);
    message->Release();
    return IM_RTN_NULL;
}

// A save cut short (the program killed, the machine stopped) leaves its
// temporary file beside the drawing, as large as the drawing; nothing else
// ever takes it away when the drawing is not saved again.
void CKvwFile::RemoveSaveLeftovers()
{
    ObjRef<IStr> name(MakeStr(DocGetName()));
    if (name && name->StrLength() > 0)
        hk::RemoveLeftoverTemps(hk::Utf16ToUtf8(ExpandedName(name.Get())), hk::Utf16ToUtf8(kTempExt));
}

// Answers 1 only when the new file is in place under the name.
void* CKvwFile::SaveDrawingFile(MSGP)
{
    MPARMPTR(MSGS_DocSafeSave*, m);
    if (!m)
        return IM_RTN_FALSE;
    ObjRef<IStr> name(m->name);
    ObjRef<IArray> image(m->image);
    if (!name || !image)
        return IM_RTN_FALSE;
    const std::u16string expanded = ExpandedName(name.Get());
    const bool wide = m->version >= kKvwNewHeaderVersion;
    const size_t header = wide ? kKvwNewHeaderSize : kKvwOldHeaderSize;
    if (!PurgeScan(image.Get(), static_cast<uint32_t>(header), expanded.c_str()))
        return IM_RTN_FALSE;
    // The file written is never marked compressed.
    static_cast<uint8_t*>(image->ArrayData())[wide ? kKvwNewCompressedAt : kKvwOldCompressedAt] = 0;

    MakeDocumentsFolderFor(expanded);
    hk::ReplaceOptions options;
    options.needWritable = true;
    options.tempExtension = hk::Utf16ToUtf8(kTempExt);
    options.ops = m_fileOps;
    std::u16string prior;
    if (m_backupPending && KeepPriorCopy(expanded.c_str(), &prior))
        options.keepOldAs = hk::Utf16ToUtf8(prior);
    const hk::ReplaceResult r =
        hk::ReplaceFile(hk::Utf16ToUtf8(expanded), image->ArrayData(), image->ArrayCount(), options);
    if (!r.replaced) {
        ObjRef<IStr> message(MakeStr(expanded.c_str()));
        message->StrAppend(u"\n");
        message->StrAppend(StepText(r.failed));
        AppendReason(message.Get(), r.error);
        PostSaveAlert(message.Detach());
        return IM_RTN_FALSE;
    }
    // The drawing is saved; a prior copy that could not be kept is said, and
    // asked for again at the next save.
    m_modified = 0;
    if (!options.keepOldAs.empty() && r.hadOld && !r.keptOld) {
        ObjRef<IStr> message(MakeStr(expanded.c_str()));
        message->StrAppend(kPriorFailedText);
        message->StrAppend(prior.c_str());
        AppendReason(message.Get(), r.keepError);
        PostSaveAlert(message.Detach());
    } else {
        m_backupPending = 0;
        m_saidSaveFailure.clear();
    }
    return IM_RTN_TRUE;
}
