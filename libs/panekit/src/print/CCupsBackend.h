#pragma once
// The print backend on the machine's CUPS: destinations from cupsGetDests,
// capabilities from the destination's information, jobs that stream one PDF
// document (cupsCreateJob, cupsStartDocument, cupsFinishDocument).

#include <string>

#include "print/PrintBackend.h"

typedef struct _http_s http_t;

class CCupsBackend : public PrintBackend {
public:
    // server "host:port" of a print server of its own, made the library's
    // server on this thread while the backend lives; empty: the one the
    // user's CUPS set-up names.
    explicit CCupsBackend(std::string server = {});
    ~CCupsBackend() override;
    CCupsBackend(const CCupsBackend&) = delete;
    CCupsBackend& operator=(const CCupsBackend&) = delete;

    bool Destinations(std::vector<PrintDest>* out) override;
    bool Capabilities(const std::string& dest, PrintCaps* out) override;
    int32_t CreateJob(const std::string& dest, const std::string& title, const PrintJobSettings& settings) override;
    bool SendDocument(const std::string& dest, int32_t job, const std::string& title,
                      const std::string& pdf) override;
    void CancelJob(const std::string& dest, int32_t job) override;

private:
    // The connection the calls use.
    bool Connect(http_t** http);

    std::string m_server;
    bool m_serverSet = false;
};
