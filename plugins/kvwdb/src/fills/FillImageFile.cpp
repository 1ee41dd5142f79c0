/*
 * Turns a stored fill-image name into a bare file name and loads the image from the first place
 * that has it: the drawing's folder, the expanded resource folder, then the packs of the pack
 * manager. ReadFromFolder does the lookup within one folder, and LoadFillImage decodes the first
 * bytes found with MakeImage, under the leaf name.
 */
#include "fills/FillImageFile.h"

#include <vector>

#include <drawkit.h>

#include "hostkit/Files.h"
#include "hostkit/Utf.h"
#include "basekit/strings/NoCase.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr char16_t kResourceFolder[] = u"%RscPath";

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\' || c == u':';
}

// The folder of the drawing's file, "" when the drawing has none yet.
std::string DrawingFolder(IMObject* doc)
{
    auto* name = doc ? static_cast<const char16_t*>(doc->Msg(MSG_DocGetName, nullptr)) : nullptr;
    std::string path = hk::Utf16ToUtf8(name);
    size_t slash = path.rfind('/');
    // Example: "/work/plan.kvw" gives "/work", and "/plan.kvw" keeps the root "/"; a name without
    // '/' gives "", which ReadFromFolder refuses.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string ResourceFolder()
{
    const std::u16string out = SvcExpandedPath(kResourceFolder);
    // An unexpanded macro names no folder.
    return out.empty() || out[0] == u'%' ? std::string() : hk::Utf16ToUtf8(out);
}

// The file's bytes from the folder: the exact name, else the first entry
// whose name matches without regard to case.
bool ReadFromFolder(const std::string& folder, const std::string& leaf, std::vector<uint8_t>* bytes)
{
    if (folder.empty())
        return false;
    std::string base = folder.back() == '/' ? folder : folder + "/";
    if (hk::ReadPlainFile(base + leaf, kMaxFillImageBytes, bytes))
        return true;
    std::string match;
    // The listing is walked only when the exact name fails; match keeps the first case-blind hit
    // among non-folders, and later hits are ignored.
    hk::ListFolder(folder, [&](const hk::FolderEntry& e) {
        if (match.empty() && !e.isFolder && kvtext::EqualNoCase(e.name, leaf))
            match = e.name;
    });
    return !match.empty() && hk::ReadPlainFile(base + match, kMaxFillImageBytes, bytes);
}

} // namespace

std::u16string FillImageLeaf(const char16_t* stored)
{
    std::u16string name = stored ? stored : u"";
    size_t cut = name.size();
    // Example: "C:\img\#brick.png" is cut after the last separator to "#brick.png", and the step
    // below leaves "brick.png".
    while (cut > 0 && !IsSeparator(name[cut - 1]))
        --cut;
    name.erase(0, cut);
    if (!name.empty() && name[0] == u'#')
        name.erase(0, 1);
    if (name.empty() || name == u"." || name == u"..")
        return {};
    return name;
}

IImage* LoadFillImage(IMObject* doc, const char16_t* stored)
{
    std::u16string leaf = FillImageLeaf(stored);
    if (leaf.empty())
        return nullptr;
    std::string leaf8 = hk::Utf16ToUtf8(leaf);
    std::vector<uint8_t> bytes;
    if (ReadFromFolder(DrawingFolder(doc), leaf8, &bytes) || ReadFromFolder(ResourceFolder(), leaf8, &bytes))
        return MakeImage(leaf.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The images that come with the program.
    if (auto* packs = GPObj<IPackMgr>(hPackMgr)) {
        uint32_t size = 0;
        // Pack data larger than kMaxFillImageBytes is refused, the same limit that applies to
        // files.
        if (const void* data = packs->PackFindAll(nullptr, leaf.c_str(), &size); data && size <= kMaxFillImageBytes)
            return MakeImage(leaf.c_str(), data, size);
    }
    return nullptr;
}
