/*
 * Keeps a tree of named keys, each holding named typed byte values, in one text file: a "[path]"
 * line opens a key and each following "name=kind:hex" line adds a value to it. Every read goes
 * through Load, which parses the whole file. Every change loads the file, edits the vector in
 * memory and rewrites the whole file through Save. Key paths pass through NormalKeyPath, and paths
 * and names are compared without regard to ASCII case, so "A/b" and "a\B" name one key.
 */
#include "hostkit/KeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "hostkit/Files.h"

namespace hk {

namespace {

constexpr const char* kHex = "0123456789abcdef";

// Folds only ASCII A–Z, so other bytes must match exactly.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Characters that would break a line or a section header are written %XX.
std::string Escape(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        // Example: "a=b" is written "a%3db"; ':' needs no escape, since Load splits at the first
        // '=' and then the next ':'.
        if (c < 0x20 || c == '%' || c == '[' || c == ']' || c == '=' || c == 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A '%' not starting a decodable escape is copied as is, so no text fails to unescape.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        if (s[i] == '%' && i + 2 < s.size() && (hi = HexDigit(s[i + 1])) >= 0 && (lo = HexDigit(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Needs an even count of hex digits; on false *out may hold a partial result, and Load then drops
// the line.
bool DecodeHex(const std::string& s, std::vector<uint8_t>* out)
{
    if (s.size() % 2)
        return false;
    out->clear();
    out->reserve(s.size() / 2);
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out->push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

} // namespace

// Example: "/a//b\c/" becomes "a\b\c"; a string of separators only becomes empty.
std::string NormalKeyPath(const std::string& key)
{
    std::string out;
    std::string name;
    auto flush = [&] {
        if (!name.empty()) {
            if (!out.empty())
                out += '\\';
            out += name;
            name.clear();
        }
    };
    for (char c : key) {
        if (c == '\\' || c == '/')
            flush();
        else
            name += c;
    }
    flush();
    return out;
}

std::vector<KeyStore::Key> KeyStore::Load() const
{
    std::vector<Key> keys;
    // A missing file reads as an empty store.
    std::ifstream in(m_file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A repeated section path is kept as a separate entry, not merged.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            keys.push_back(Key{NormalKeyPath(Unescape(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        size_t eq = line.find('=');
        // Lines before any section, or lacking '=' and a later ':', are skipped.
        size_t colon = eq == std::string::npos ? eq : line.find(':', eq + 1);
        if (keys.empty() || colon == std::string::npos)
            continue;   // not a value line: ignored
        Value v;
        v.name = Unescape(line.substr(0, eq));
        auto kindText = std::string_view(line).substr(eq + 1, colon - eq - 1);
        // The kind must be all decimal digits fitting v.kind; "x=12a:00" is dropped.
        auto [end, ec] = std::from_chars(kindText.data(), kindText.data() + kindText.size(), v.kind);
        if (ec != std::errc() || end != kindText.data() + kindText.size())
            continue;
        if (!DecodeHex(line.substr(colon + 1), &v.data))
            continue;
        keys.back().values.push_back(std::move(v));
    }
    return keys;
}

bool KeyStore::Save(const std::vector<Key>& keys) const
{
    size_t slash = m_file.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(m_file.substr(0, slash)))
        return false;
    std::ostringstream text;
    for (const Key& k : keys) {
        text << '[' << Escape(k.path) << "]\n";
        for (const Value& v : k.values) {
            text << Escape(v.name) << '=' << v.kind << ':';
            for (uint8_t b : v.data)
                text << kHex[b >> 4] << kHex[b & 15];
            text << '\n';
        }
    }
    const std::string body = text.str();
    // The text goes to a fresh mkstemp file beside the target, is fsynced and renamed over it, so
    // readers see the old file or the whole new one; on failure the temporary is removed.
    std::string tmp = m_file + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    bool ok = WriteFile(fd, body.data(), body.size()) && ::fsync(fd) == 0;
    // close always runs, so the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), m_file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool KeyStore::KeyExists(const std::string& key) const
{
    const std::string path = NormalKeyPath(key);
    for (const Key& k : Load()) {
        if (SameName(k.path, path))
            return true;
        // Also true for a stored key below the asked one: "A\B\C" matches a query "a/b", but
        // "a\bc" does not, as the next byte must be '\'.
        if (k.path.size() > path.size() && k.path[path.size()] == '\\' && SameName(k.path.substr(0, path.size()), path))
            return true;
    }
    return false;
}

bool KeyStore::CreateKey(const std::string& key)
{
    const std::string path = NormalKeyPath(key);
    if (path.empty())
        return false;
    // Returns true without rewriting when the key, or one below it, already exists.
    if (KeyExists(path))
        return true;
    std::vector<Key> keys = Load();
    keys.push_back(Key{path, {}});
    return Save(keys);
}

bool KeyStore::ReadValue(const std::string& key, const std::string& name, std::vector<uint8_t>* data, uint32_t* kind) const
{
    const std::string path = NormalKeyPath(key);
    // Searches every section with the path; on false *data and *kind are left as they were.
    for (const Key& k : Load()) {
        if (!SameName(k.path, path))
            continue;
        for (const Value& v : k.values) {
            if (SameName(v.name, name)) {
                *data = v.data;
                *kind = v.kind;
                return true;
            }
        }
    }
    return false;
}

bool KeyStore::WriteValue(const std::string& key, const std::string& name, uint32_t kind, const std::vector<uint8_t>& data)
{
    const std::string path = NormalKeyPath(key);
    if (path.empty())
        return false;
    std::vector<Key> keys = Load();
    Key* target = nullptr;
    // Only the first section with the path is changed.
    for (Key& k : keys) {
        if (SameName(k.path, path)) {
            target = &k;
            break;
        }
    }
    if (!target) {
        keys.push_back(Key{path, {}});
        target = &keys.back();
    }
    for (Value& v : target->values) {
        // A matched value keeps its stored name spelling.
        if (SameName(v.name, name)) {
            v.kind = kind;
            v.data = data;
            return Save(keys);
        }
    }
    target->values.push_back(Value{name, kind, data});
    return Save(keys);
}

bool KeyStore::DeleteValue(const std::string& key, const std::string& name)
{
    const std::string path = NormalKeyPath(key);
    std::vector<Key> keys = Load();
    for (Key& k : keys) {
        if (!SameName(k.path, path))
            continue;
        // Only the first matching value is erased; with none, nothing is written and false is
        // returned.
        for (auto it = k.values.begin(); it != k.values.end(); ++it) {
            if (SameName(it->name, name)) {
                k.values.erase(it);
                return Save(keys);
            }
        }
    }
    return false;
}

} // namespace hk
