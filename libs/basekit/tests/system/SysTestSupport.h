#pragma once
// Small helpers of the system object's tests: a scratch folder per test, text
// conversions and a target that records the messages it receives.

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KvCoreFixture.h"

namespace systest {

inline std::u16string U16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());   // tests use ASCII paths
}

inline std::string U8(const char16_t* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += static_cast<char>(*s);
    return out;
}

// The file of the loaded basekit library.
inline std::string BasekitLibrary()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&MakeSystemObject), &info) || !info.dli_fname)
        return {};
    return std::filesystem::canonical(info.dli_fname).string();
}

// The fixture with a fresh folder below the temporary home for each test.
class SysTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(std::getenv("HOME")) / "scratch" / info->name();
        std::filesystem::create_directories(m_dir);
    }

    std::string Dir() const { return m_dir.string(); }
    std::u16string Dir16(const std::string& leaf = {}) const
    {
        return U16(leaf.empty() ? m_dir.string() : (m_dir / leaf).string());
    }

    void* Send(uint32_t id, void* parm) { return System()->Msg(id, parm); }

private:
    std::filesystem::path m_dir;
};

// Records each message: its id and, for the file-walk record, its fields.
class Recorder : public IMObject {
public:
    struct Entry {
        uint32_t id;
        std::string path;
        uint32_t bits;
        int32_t level;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == kFound) {
            auto* m = static_cast<MSGS_SysFileFound*>(parm);
            entries.push_back({id, U8(m->path), m->bits, m->level});
        } else if (id == MSG_SysDriveFound) {
            auto* m = static_cast<MSGS_SysDriveFound*>(parm);
            entries.push_back({id, U8(m->root), m->kind, 0});
        } else {
            entries.push_back({id, {}, 0, 0});
        }
        return answer;
    }
    static constexpr uint32_t kFound = 0x7001;
    std::vector<Entry> entries;
    void* answer = nullptr;
};

} // namespace systest
