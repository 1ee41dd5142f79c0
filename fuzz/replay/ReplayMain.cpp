// The replay form of a fuzz target: a plain program that gives each input of
// the target's corpus to the target once, so that the sanitizer build checks
// every seed and every input that once found a fault, without the fuzzing
// engine.
//
// Usage: fuzz_<name> <file or folder>...
// A folder stands for every file below it. A path that cannot be read, or a
// folder that holds no file, fails the run before any input is given: a lost
// or misplaced corpus must not pass as a clean replay. Like every test
// program, the replay runs in an empty home and XDG folders of its own, so
// that no input reads or writes the real user's settings.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "../../tests/support/KvTempHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Targets that make their objects once define this, as the fuzzing engine
// calls it before the first input; the others leave it out.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// Adds the files a path names to the list: the file itself, or every file
// below a folder, in name order so that a replay is the same run each time.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        const std::string why = ec ? ec.message() : "no such file or folder";
        std::fprintf(stderr, "replay: cannot read %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    if (fs::is_regular_file(status)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(status)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", path.c_str());
        return false;
    }
    std::vector<fs::path> found;
    fs::recursive_directory_iterator it(path, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            found.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "replay: cannot list %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    if (found.empty()) {
        std::fprintf(stderr, "replay: the corpus folder %s holds no input\n", path.c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

// Reads a whole input into a buffer of exactly its size, so that a read one
// byte past its end is a sanitizer report, as it is under the engine.
bool ReadInput(const fs::path& path, std::unique_ptr<uint8_t[]>& bytes, size_t& size)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        std::fprintf(stderr, "replay: cannot open %s\n", path.c_str());
        return false;
    }
    const std::streamoff end = in.tellg();
    if (end < 0) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    size = size_t(end);
    bytes.reset(new uint8_t[size]);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.get()), std::streamsize(size))) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

// An empty home and XDG folders for the run, removed when it ends well (a
// run that a sanitizer report ends leaves them for a look).
class TempHome {
public:
    bool Make()
    {
        m_root = MakeKvTempHome("kvfuzz-home");
        if (m_root.empty()) {
            std::fprintf(stderr, "replay: cannot make a home folder under the temporary folder\n");
            return false;
        }
        return true;
    }
    ~TempHome() { RemoveKvTempHome(m_root); }

private:
    std::string m_root;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus file or folder>...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (!CollectInputs(argv[i], inputs))
            return 1;
    TempHome home;
    if (!home.Make())
        return 1;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& input : inputs) {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
        if (!ReadInput(input, bytes, size))
            return 1;
        // Named before it runs: a sanitizer report ends the process and
        // the last name printed is the input that found it.
        std::fprintf(stderr, "Running: %s\n", input.c_str());
        LLVMFuzzerTestOneInput(bytes.get(), size);
    }
    std::fprintf(stderr, "replay: %zu inputs, no fault\n", inputs.size());
    return 0;
}
