#pragma once
// COUNT and COUNTA: how many entities of each object type the picked
// entities (nested objects included) or the whole drawing hold, written to
// a report file and shown.

#include <drawkit.h>

#include "commands/reports/CCmdSetReport.h"

#include <map>
#include <string>

class CCmdCount : public CCmdSetReport {
public:
    CCmdCount();

    // Counts every entity of the drawing's entity list, nested ones too,
    // leaving their marks alone (COUNTA).
    void CountDrawing(IMObject* doc);
    // Writes the report and shows it.
    void Report();

private:
    void TakeMember(IDbObject* member) override;
    void WriteReport() override;

    // One object by its type, then everything nested in it.
    void CountTree(IDbObject* object);
    void CountOne(IDbObject* object);

    struct Tally {
        std::u16string name;   // the display name of the last one counted
        uint32_t count = 0;
    };
    std::map<uint32_t, Tally> m_types;   // by type code, in ascending order
};

IMObject* StartCmdCount();
IMObject* StartCmdCountA();

// The report file COUNT and COUNTA write, in the user's documents.
constexpr char16_t kCountReportFile[] = u"counttemp.txt";
