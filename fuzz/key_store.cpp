// The host's key store (registry.ini) over arbitrary files: whatever the file
// holds, a value written reads back as written, and the file the store writes
// reads back into the same file when written again.
//
// Input: the key path, the value's name, kind and bytes, then the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCore.h"
#include "hostkit/KeyStore.h"

namespace {

std::string StoreFile()
{
    static std::string path;
    if (path.empty()) {
        path = FuzzScratchFolder("kvfuzzkeys") + "/registry.ini";
    }
    return path;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool HasKeyName(const std::string& key)
{
    for (char c : key) {
        if (c != '\\' && c != '/')
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string key = in.ConsumeRandomLengthString(64);
    const std::string name = in.ConsumeRandomLengthString(32);
    const uint32_t kind = in.ConsumeIntegral<uint32_t>();
    const std::vector<uint8_t> value = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 64));
    const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();

    const std::string path = StoreFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    hk::KeyStore store(path);
    // Reading never fails: a value not there is simply not found.
    std::vector<uint8_t> got;
    uint32_t gotKind = 0;
    (void)store.ReadValue(key, name, &got, &gotKind);
    (void)store.KeyExists(key);

    // A key path of separators only names no key and is refused.
    const bool written = store.WriteValue(key, name, kind, value);
    FuzzCheck(written == HasKeyName(key));
    if (!written)
        return 0;
    FuzzCheck(store.KeyExists(key));
    got.clear();
    FuzzCheck(store.ReadValue(key, name, &got, &gotKind));
    FuzzCheck(got == value && gotKind == kind);

    // The store's own file reads back into itself.
    const std::string first = Slurp(path);
    FuzzCheck(store.WriteValue(key, name, kind, value));
    FuzzCheck(Slurp(path) == first);

    // The value written is there to delete.
    FuzzCheck(store.DeleteValue(key, name));
    return 0;
}
