// The start-up script and the document-set reading over arbitrary bytes.
// The first byte chooses: even runs the rest as a start-up script (8-bit
// or UTF-16 text, as the file says), odd hands it over as the document set
// a script names, which the document manager reads. Every run ends,
// whatever the lines say; no plug-in is loaded and nothing is written.
#include "FuzzCore.h"

#include <panekit.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "panekit/docs/IDocMgr.h"
#include "panekit/ini/IIniMgr.h"

namespace {

// A scratch file only this process writes, mode 0600 as the reader wants.
struct ScratchFile {
    ScratchFile()
    {
        char tmpl[] = "/tmp/kvfuzzini.XXXXXX";
        const int fd = mkstemp(tmpl);
        FuzzCheck(fd >= 0);
        close(fd);
        path = tmpl;
        wide.assign(path.begin(), path.end());
    }
    ~ScratchFile() { unlink(path.c_str()); }
    void Write(const uint8_t* data, size_t size) const
    {
        const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
        FuzzCheck(fd >= 0);
        FuzzCheck(write(fd, data, size) == static_cast<ssize_t>(size));
        close(fd);
    }
    std::string path;
    std::u16string wide;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    static ScratchFile script;
    static ScratchFile docSet;
    // The document manager reads the set; without document types every
    // document it names fails to load, which ends the set there.
    if (!pgp[hDocMgr])
        MakeDocMgr();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        script.Write(data + 1, size - 1);
    } else {
        docSet.Write(data + 1, size - 1);
        const std::string text = "LOADDOCSET \"" + docSet.path + "\"\nEND\n";
        script.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // A script may name any folder: no plug-in is loaded while fuzzing, and
    // the document set is not written back to wherever the script pointed.
    IMObject* plugins = pgp[hXPMgr];
    pgp[hXPMgr] = nullptr;
    ProcessIniFile(script.wide.c_str());
    pgp[hXPMgr] = plugins;
    return 0;
}
