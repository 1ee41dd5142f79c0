/*
 * Wraps the CUPS library for the print manager. Connect points the library's default connection at
 * the given server once, and each public call then builds a DestList of that server's
 * destinations, freed when the call returns. A job takes three calls in order: CreateJob for a job
 * number, SendDocument to stream one PDF into it, and CancelJob when the caller gives it up.
 * Failures come back as false or as job 0.
 */
#include "print/CCupsBackend.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include <cups/cups.h>

namespace {

// The parts of a document handed to the server in one write.
constexpr size_t kSendChunk = 64 * 1024;
// printer-state: 3 idle, 4 processing, 5 stopped.
constexpr int kPrinterIdle = 3;
constexpr int kOrientPortrait = 3;
constexpr int kOrientLandscape = 4;
constexpr double kCmPerInch = 2.54;

std::string Option(const cups_dest_t& d, const char* name)
{
    const char* v = cupsGetOption(name, d.num_options, d.options);
    return v ? std::string(v) : std::string();
}

// Parses the whole option text as a decimal int. A missing option, an empty text or trailing
// characters give the fallback, so "4" yields 4, while "4x" or no option at all yields otherwise.
int IntOption(const cups_dest_t& d, const char* name, int otherwise)
{
    const std::string v = Option(d, name);
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return (r.ec == std::errc() && r.ptr == v.data() + v.size()) ? n : otherwise;
}

// Converts a resolution to dots per inch, truncating: 118 dots per cm gives int32_t(118 * 2.54) =
// 299. Zero or negative values give 0, the same as no resolution.
int32_t Dpi(int value, ipp_res_t units)
{
    if (value <= 0)
        return 0;
    return units == IPP_RES_PER_CM ? int32_t(value * kCmPerInch) : int32_t(value);
}

// The destinations of one server, freed on every way out.
class DestList {
public:
    // cupsGetDests2 allocates the array and returns its count, and the destructor hands both to
    // cupsFreeDests. Copying is deleted so the array is freed once.
    explicit DestList(http_t* http) { m_count = cupsGetDests2(http, &m_dests); }
    ~DestList() { cupsFreeDests(m_count, m_dests); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;
    int Count() const { return m_count; }
    cups_dest_t* At(int i) const { return &m_dests[i]; }
    cups_dest_t* Find(const std::string& name) const
    {
        return cupsGetDest(name.c_str(), nullptr, m_count, m_dests);
    }

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

} // namespace

CCupsBackend::CCupsBackend(std::string server) : m_server(std::move(server)) {}

// Only a backend that changed the server resets it, so one made without a server leaves the
// setting alone.
CCupsBackend::~CCupsBackend()
{
    if (m_serverSet)
        cupsSetServer(nullptr);   // back to the user's own set-up
}

bool CCupsBackend::Connect(http_t** http)
{
    // The library's default connection, to the named server when one was
    // given: every call then finds destinations and their information the
    // same way, whichever server it is.
    if (!m_server.empty() && !m_serverSet) {
        cupsSetServer(m_server.c_str());
        m_serverSet = true;
    }
    *http = CUPS_HTTP_DEFAULT;
    return true;
}

bool CCupsBackend::Destinations(std::vector<PrintDest>* out)
{
    out->clear();
    http_t* http = nullptr;
    if (!Connect(&http))
        return false;
    DestList list(http);
    for (int i = 0; i < list.Count(); ++i) {
        const cups_dest_t& d = *list.At(i);
        // Instances are skipped so each printer is listed once, under its own name.
        if (d.instance || !d.name)
            continue;
        PrintDest p;
        p.name = d.name;
        p.location = Option(d, "printer-location");
        p.info = Option(d, "printer-info");
        p.isDefault = d.is_default != 0;
        // A missing or non-numeric printer-state counts as idle; any other value, such as 4 or 5,
        // marks the printer busy.
        p.busy = IntOption(d, "printer-state", kPrinterIdle) != kPrinterIdle;
        out->push_back(std::move(p));
    }
    return true;
}

bool CCupsBackend::Capabilities(const std::string& dest, PrintCaps* out)
{
    *out = PrintCaps{};
    http_t* http = nullptr;
    if (!Connect(&http))
        return false;
    DestList list(http);
    cups_dest_t* d = list.Find(dest);
    if (!d)
        return false;
    cups_dinfo_t* info = cupsCopyDestInfo(http, d);
    if (!info)
        return true;   // a destination that tells nothing: the manager's defaults
    // The default resolution is preferred. Failing that, the first supported value is used, since
    // ippGetResolution reads index 0.
    ipp_attribute_t* res = cupsFindDestDefault(http, d, info, "printer-resolution");
    if (!res)
        res = cupsFindDestSupported(http, d, info, "printer-resolution");
    // Attributes of another value type are ignored, which leaves xdpi and ydpi at 0.
    if (res && ippGetValueTag(res) == IPP_TAG_RESOLUTION) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(res, 0, &y, &units);
        out->xdpi = Dpi(x, units);
        out->ydpi = Dpi(y, units);
    }
    cups_size_t size;
    if (cupsGetDestMediaDefault(http, d, info, 0, &size))
        out->media.push_back(PrintMedia{size.media, size.width, size.length});
    const int n = cupsGetDestMediaCount(http, d, info, 0);
    for (int i = 0; i < n; ++i) {
        // Entries without a positive width and length are dropped. An entry named like the list's
        // first entry is skipped, which keeps the default from being listed twice.
        if (cupsGetDestMediaByIndex(http, d, info, i, 0, &size) && size.width > 0 && size.length > 0 &&
            (out->media.empty() || out->media.front().name != size.media))
            out->media.push_back(PrintMedia{size.media, size.width, size.length});
    }
    cupsFreeDestInfo(info);
    return true;
}

int32_t CCupsBackend::CreateJob(const std::string& dest, const std::string& title, const PrintJobSettings& settings)
{
    http_t* http = nullptr;
    if (!Connect(&http))
        return 0;
    cups_option_t* options = nullptr;
    int count = 0;
    const std::string copies = std::to_string(settings.copies > 0 ? settings.copies : 1);
    const std::string orient = std::to_string(settings.landscape ? kOrientLandscape : kOrientPortrait);
    count = cupsAddOption("copies", copies.c_str(), count, &options);
    count = cupsAddOption("orientation-requested", orient.c_str(), count, &options);
    if (!settings.media.empty())
        count = cupsAddOption("media", settings.media.c_str(), count, &options);
    const int job = cupsCreateJob(http, dest.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    return job > 0 ? int32_t(job) : 0;
}

bool CCupsBackend::SendDocument(const std::string& dest, int32_t job, const std::string& title,
                                const std::string& pdf)
{
    http_t* http = nullptr;
    // A job number of 0 or less comes from a refused CreateJob, so nothing is sent.
    if (!Connect(&http) || job <= 0)
        return false;
    // The final argument 1 marks this as the job's last document, so finishing it completes the
    // job.
    if (cupsStartDocument(http, dest.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return false;
    bool whole = true;
    // The document goes in kSendChunk pieces, the last one shorter. For example, 150000 bytes go
    // as 65536, 65536 and 18928. The loop stops at the first write the server does not accept.
    for (size_t at = 0; at < pdf.size() && whole; at += kSendChunk) {
        const size_t n = std::min(kSendChunk, pdf.size() - at);
        whole = cupsWriteRequestData(http, pdf.data() + at, n) == HTTP_STATUS_CONTINUE;
    }
    if (!whole) {
        // A document cut short is never finished (that would print it as it
        // stands); the caller cancels the job.
        return false;
    }
    return cupsFinishDocument(http, dest.c_str()) == IPP_STATUS_OK;
}

void CCupsBackend::CancelJob(const std::string& dest, int32_t job)
{
    http_t* http = nullptr;
    // Job numbers of 0 or less are ignored, so cancelling after a refused CreateJob does nothing.
    if (job > 0 && Connect(&http))
        cupsCancelJob2(http, dest.c_str(), job, 0);
}
