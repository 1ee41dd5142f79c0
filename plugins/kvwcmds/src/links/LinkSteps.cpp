/*
 * Helpers the folder and link commands share: checking and joining a new folder's name, making the
 * folder through the system object, and setting fields, open events and fill on the built object.
 * No state is kept, and a missing service or object leaves the object untouched.
 */
#include "links/LinkSteps.h"

#include <cerrno>
#include <cstring>

namespace links {

namespace {

constexpr uint32_t kLinkFolderColor = 0xFF9BDAFF;

}  // namespace

bool IsFolderName(const std::u16string& name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    // A NUL would end the path early once passed as c_str(), so it is refused like a slash; "..x"
    // is accepted, "a/b" is not.
    return name.find(u'/') == std::u16string::npos && name.find(u'\0') == std::u16string::npos;
}

std::u16string JoinFolder(const std::u16string& folder, const std::u16string& name)
{
    // Example: "/tmp/" and "x" give "/tmp/x", as do "/tmp" and "x"; an empty folder gives "/x".
    if (!folder.empty() && folder.back() == u'/')
        return folder + name;
    return folder + u"/" + name;
}

std::u16string MakeFolder(const std::u16string& path)
{
    auto* system = GPObj<ISystem>(hSystem);
    if (!system)
        return u"no system object";
    // Cleared so that a failure which sets no errno falls back to EINVAL instead of a stale value.
    errno = 0;
    if (system->SysCreateDir(path.c_str()))
        return {};
    // Taken before SysIsFolder, which may change errno.
    const int reason = errno;
    if (system->SysIsFolder(path.c_str()))
        return {};
    const char* text = std::strerror(reason ? reason : EINVAL);
    return std::u16string(text, text + std::strlen(text));
}

void SetText(IMObject* object, const char16_t* key, const std::u16string& text)
{
    ObjRef<IStr> s(MakeStr(text.c_str()));
    IStr* value = s.Get();
    if (value)
        DrawCmdSetField(object, key, &value, MDT_STR);
}

void SetEnumText(IMObject* object, const char16_t* key, const char16_t* text)
{
    if (auto* mdm = GPObj<IMetadata>(hMetadata))
        mdm->MDMObjSetEnumText(object, key, text);
}

void AddOpenEvents(IMObject* object, const std::u16string& path)
{
    auto* entity = EntityOf(object);
    MakeAtrEvent(entity, static_cast<EVENTTYPE>(EVT_DBLCLICK), ACT_OPENDOC, path.c_str(), nullptr);
    MakeAtrTooltip(entity, path.c_str());
}

void FillAsFolder(IMObject* object)
{
    IMObject* doc = object ? static_cast<IMObject*>(object->Msg(MSG_EntGetDoc, nullptr)) : nullptr;
    const uint32_t id = doc ? MsgU32(doc->Msg(MSG_FStyleFindByName, const_cast<char16_t*>(u"Folder"))) : 0;
    if (!id)
        return;
    if (auto* fill = static_cast<MSGS_FStyleFillRec*>(object->Msg(MSG_FStyleGetFillRec, nullptr))) {
        fill->styleId = id;
        fill->color = kLinkFolderColor;
    }
}

}  // namespace links
