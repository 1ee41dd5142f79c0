// The services object's paths and path macros. Paths use "/"; a backslash
// that arrives in a spec is read as "/". The work is done in growable
// strings; only the answer must fit the caller's kSvcMaxPath buffer.
#include <cstring>

#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "services/CServices.h"
#include "services/SvcText.h"

using namespace svctext;

namespace {

constexpr char16_t kLocalHost[] = u"//localhost/";
constexpr size_t kLocalHostLen = 12;

bool StartsWithI(const std::u16string& s, const char16_t* prefix, size_t n)
{
    return s.size() >= n && WCmpN(s.c_str(), prefix, n) == 0;
}

void ToSlashes(std::u16string& s)
{
    for (char16_t& c : s) {
        if (c == u'\\')
            c = u'/';
    }
}

// Copies an answer into a caller's path buffer. An answer too long for it
// becomes an empty path rather than a cut one, which could name another file.
char16_t* PutPath(char16_t* out, const std::u16string& path)
{
    if (path.size() >= kSvcMaxPath) {
        out[0] = 0;
        return out;
    }
    std::memcpy(out, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    return out;
}

bool EndsWithDotDotFolder(const std::u16string& out)
{
    size_t n = out.size();
    return n >= 3 && out.compare(n - 3, 3, u"../") == 0 && (n == 3 || out[n - 4] == u'/');
}

// A "../" after the folder that ends the output takes that folder away. At
// the root ("/" or "X:/") there is no folder to take, and the root stays.
void DropLastFolder(std::u16string& out)
{
    size_t t = out.size() - 1;   // the separator that ends the output
    size_t p = t;
    while (p > 0 && out[p - 1] != u'/' && out[p - 1] != u':')
        --p;
    if (p == 0) {
        // No separator before: either the root itself or the first folder
        // of a relative path, which goes.
        if (t != 0)
            out.clear();
        return;
    }
    --p;   // the separator or drive colon before the last folder
    if (out[p] == u':' && p + 1 == t)
        return;
    out.resize(p + 1);
}

bool IsPrefixChar(char16_t c)
{
    return c != 0 && std::u16string_view(u"\\/~@#$!|%").find(c) != std::u16string_view::npos;
}

// Removes "./" segments and lets "../" take away the folder before it.
void NormalizePath(std::u16string& path)
{
    ToSlashes(path);
    std::u16string out;
    size_t i = 0;
    while (i < path.size()) {
        bool atSegment = out.empty() || out.back() == u'/';
        if (!out.empty() && out.back() == u'/' && path.compare(i, 3, u"../") == 0 && !EndsWithDotDotFolder(out)) {
            DropLastFolder(out);
            i += 3;
        } else if (atSegment && path.compare(i, 2, u"./") == 0) {
            i += 2;
        } else {
            out += path[i++];
        }
    }
    path.swap(out);
}

} // namespace

std::u16string CServices::NamedPath(const char16_t* name)
{
    ISystem* sys = KvSystem();
    const char16_t* value = sys ? sys->SysNamedPath(name) : nullptr;
    return value ? std::u16string(value) : std::u16string(name);
}

std::u16string CServices::DocFolder()
{
    IMObject* docMgr = pgp[hDocMgr];
    if (!docMgr)
        return {};
    IStr* folder = static_cast<IStr*>(docMgr->Msg(MSG_StrGetDocFolder, nullptr));
    if (!folder)
        return {};
    std::u16string text = folder->StrText();
    folder->Release();
    return text;
}

std::u16string CServices::ExpandPath(const char16_t* specText)
{
    if (!specText || !*specText)
        return {};
    std::u16string spec = specText;
    ToSlashes(spec);
    if (StartsWithI(spec, kLocalHost, kLocalHostLen))
        spec.erase(0, kLocalHostLen - 1);

    std::u16string buf;
    if (!IsPrefixChar(spec[0]) && (spec.size() < 2 || spec[1] != u':')) {
        ISystem* sys = KvSystem();
        const char16_t* cwd = sys ? sys->SysGetCurDir() : nullptr;
        if (cwd)
            buf = cwd;
        if (buf.empty() || buf.back() != u'/')
            buf += u'/';
    }

    size_t pos = 0;
    if (spec[0] == u'%') {
        pos = spec.find(u'/');
        if (pos == std::u16string::npos)
            pos = spec.size();
        buf += NamedPath(spec.substr(0, pos).c_str());
    }

    const char16_t* named = nullptr;
    switch (pos < spec.size() ? spec[pos] : 0) {
    case u'!': named = u"%UserAppData"; break;
    case u'#': named = u"%LogicalPgmPath"; break;
    case u'|': named = u"%InstalledAt"; break;
    case u'~': named = u"%Home"; break;
    case u'@':
        buf += m_baseFolder.empty() ? NamedPath(u"%LogicalPgmPath") : m_baseFolder;
        buf += u'/';
        ++pos;
        break;
    case u'$': {
        // Without a current document the "$" stays, and opening fails later.
        std::u16string folder = DocFolder();
        if (!folder.empty()) {
            buf += folder;
            if (!IsSep(buf.back()))
                buf += u'/';
            ++pos;
        }
        break;
    }
    default: break;
    }
    if (named) {
        buf += NamedPath(named);
        buf += u'/';
        ++pos;
    }

    buf.append(spec, pos);
    NormalizePath(buf);
    return buf;
}

void* CServices::OnExpandPath(MSGP)
{
    MPARMPTR(MSGS_SvcExpandPath*, m);
    // The path given may be the output buffer itself: expand first, then copy.
    return PutPath(m->out, ExpandPath(m->spec));
}

void* CServices::OnExpandPathStr(MSGP)
{
    MPARMPTR(const char16_t*, spec);
    if (!spec)
        return nullptr;
    const std::u16string path = ExpandPath(spec);
    return MakeStr(path.c_str(), static_cast<uint32_t>(path.size()));
}

void* CServices::OnFileExt(MSGP)
{
    MPARMPTR(const char16_t*, path);
    return const_cast<char16_t*>(FileExt(path));
}

void* CServices::OnFileName(MSGP)
{
    MPARMPTR(const char16_t*, path);
    return const_cast<char16_t*>(FileName(path));
}

void* CServices::OnCutFileName(MSGP)
{
    MPARMPTR(char16_t*, path);
    if (path)
        *const_cast<char16_t*>(FileName(path)) = 0;
    return path;
}

void* CServices::OnAppFilePath(MSGP)
{
    MPARMPTR(MSGS_SvcAppFilePath*, m);
    const char16_t* name = m->name ? m->name : u"";
    if (IsSep(name[0]) || (name[0] && name[1] == u':')) {
        PutPath(m->out, name);
        return IM_RTN_NOTHING;
    }
    // Files of the program sit in the program's folder, not below the
    // program file itself.
    std::u16string path = NamedPath(u"%InstalledAt") + u'/';
    if (m->subfolder) {
        path += m->subfolder;
        path += u'/';
    }
    path += name;
    ToSlashes(path);
    PutPath(m->out, path);
    return IM_RTN_NOTHING;
}

void* CServices::OnNormPath(MSGP)
{
    MPARMPTR(char16_t*, path);
    if (!path)
        return IM_RTN_NOTHING;
    std::u16string text = path;
    NormalizePath(text);
    // Never longer than what came in, so it fits where it came from.
    std::memcpy(path, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return IM_RTN_NOTHING;
}

void* CServices::OnPgmFilePath(MSGP)
{
    MPARMPTR(MSGS_SvcPgmFilePath*, m);
    std::u16string appPath = NamedPath(u"%AppPath");
    std::u16string name = FileName(appPath.c_str());
    name.resize(static_cast<size_t>(FileExt(name.c_str()) - name.c_str()));
    if (m->ext)
        name += m->ext;
    return PutPath(m->out, NamedPath(u"%LogicalPgmPath") + u'/' + name);
}

void* CServices::OnSetExt(MSGP)
{
    MPARMPTR(MSGS_SvcSetExt*, m);
    char16_t* ext = const_cast<char16_t*>(FileExt(m->path));
    size_t keep = static_cast<size_t>(ext - m->path);
    size_t add = WLen(m->ext);
    // A path that would outgrow the caller's buffer is left as it is.
    if (keep + add >= kSvcMaxPath)
        return IM_RTN_NOTHING;
    std::memcpy(ext, m->ext, add * sizeof(char16_t));
    ext[add] = 0;
    return IM_RTN_NOTHING;
}

void* CServices::OnMatchList(MSGP)
{
    MPARMPTR(MSGS_SvcMatchList*, m);
    return MsgParmBool(MatchList(m->list, m->name));
}

void* CServices::OnIsInFolder(MSGP)
{
    MPARMPTR(MSGS_SvcIsInFolder*, m);
    const char16_t* a = m->a ? m->a : u"";
    const char16_t* b = m->b ? m->b : u"";
    while (*a && *b && (FoldLower(*a) == FoldLower(*b) || (IsSep(*a) && IsSep(*b)))) {
        ++a;
        ++b;
    }
    // Equal, or one has one separator more at its end.
    bool same = (*a == 0 && *b == 0) || (*a == 0 && IsSep(*b) && b[1] == 0) || (*b == 0 && IsSep(*a) && a[1] == 0);
    return MsgParmBool(same);
}

void* CServices::OnShortenPath(MSGP)
{
    MPARMPTR(MSGS_SvcShortenPath*, m);
    std::u16string path = ExpandPath(m->path);
    char16_t prefix = m->base ? u'$' : u'#';
    std::u16string base = m->base ? std::u16string(m->base) : NamedPath(u"%LogicalPgmPath");
    ToSlashes(base);
    // A base given with its closing separator names the same folder.
    if (base.size() > 1 && base.back() == u'/')
        base.pop_back();
    if (!base.empty() && StartsWithI(path, base.c_str(), base.size()) && path.size() > base.size() &&
        IsSep(path[base.size()])) {
        path = prefix + path.substr(base.size() + 1);
    }
    PutPath(m->out, path);
    return IM_RTN_NOTHING;
}

void* CServices::OnSetBaseFolderA(MSGP)
{
    MPARMPTR(const char*, text);
    m_baseFolder = Widen(text);
    ToSlashes(m_baseFolder);
    return IM_RTN_NOTHING;
}

void* CServices::OnSetBaseFolderW(MSGP)
{
    MPARMPTR(const char16_t*, text);
    m_baseFolder = text ? text : u"";
    ToSlashes(m_baseFolder);
    return IM_RTN_NOTHING;
}
