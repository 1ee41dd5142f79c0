#pragma once
// The installation manager (see panekit/controls/IInstMgr.h). Its values
// are read once at construction; the version and build date at its first
// report, and the folder paths again at every report, so that the page
// shows the folders as they are now. Edits on the page change the values
// in memory only.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IInstMgr.h"

class CInstMgr : public IMObject {
public:
    CInstMgr();
    ~CInstMgr() override;

    void* Msg(MSGDISPATCH) override;

    // The units of the system's time-zone bias in a minute, asked of the
    // services with this unit word.
    static constexpr uint32_t kMinuteUnit = 1;
    static constexpr double kMinutesPerHour = 60.0;

    // The time-zone offset in hours for a bias in 100-ns units (local time
    // subtracted from universal time): whole minutes, then hours east.
    static double TimeZoneDelta(int64_t bias, int64_t unitsPerMinute);

private:
    void* OnEnumObjData(MSGP);
    void ExpandPaths();

    // The folders shown, expanded from their path macros.
    enum Path { kAppData, kUserAppData, kDocuments, kInstalledAt, kRscPath, kPathCount };

    IStr* m_version = nullptr;     // made at the first report
    IStr* m_buildDate = nullptr;   // made at the first report
    IStr* m_installPath = nullptr;
    IStr* m_hostName = nullptr;
    uint32_t m_ipAddress = 0;
    double m_tzDelta = 0;
    IStr* m_paths[kPathCount] = {};
    IStr* m_cmdLine = nullptr;
};
