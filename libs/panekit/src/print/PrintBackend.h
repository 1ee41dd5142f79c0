#pragma once
// What the print manager asks of the machine's print system: the printers
// with their state, and jobs that take one PDF document. The manager is
// built on this seam so that its job protocol can be driven without a print
// server; the machine's own is the CUPS backend.
//
// Texts are UTF-8 as the print system gives them; the manager bounds and
// decodes them.

#include <cstdint>
#include <string>
#include <vector>

// A paper size in hundredths of a millimetre.
struct PrintMedia {
    std::string name;
    int32_t width = 0;
    int32_t length = 0;
};

struct PrintDest {
    std::string name;
    std::string location;    // "where"
    std::string info;        // the comment
    bool isDefault = false;
    bool busy = false;       // working or stopped: not ready for a new job
};

// What a destination can print: its resolution (0 when it names none) and
// its paper sizes, the default one first (none: the manager's own).
struct PrintCaps {
    int32_t xdpi = 0;
    int32_t ydpi = 0;
    std::vector<PrintMedia> media;
};

struct PrintJobSettings {
    int32_t copies = 1;
    bool landscape = false;
    std::string media;       // empty: the destination's default
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // The destinations, or false when the print system cannot be asked.
    virtual bool Destinations(std::vector<PrintDest>* out) = 0;
    // The capabilities of one destination; false when it is not there.
    virtual bool Capabilities(const std::string& dest, PrintCaps* out) = 0;
    // A new job on the destination: its id, or 0 when the job is refused.
    virtual int32_t CreateJob(const std::string& dest, const std::string& title, const PrintJobSettings& settings) = 0;
    // Hands the job its one document; false when it did not arrive whole
    // (the job is then cancelled by the caller).
    virtual bool SendDocument(const std::string& dest, int32_t job, const std::string& title,
                              const std::string& pdf) = 0;
    virtual void CancelJob(const std::string& dest, int32_t job) = 0;
};
