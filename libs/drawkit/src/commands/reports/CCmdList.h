#pragma once
// LIST: the text listing of each picked entity, written to a report file
// and shown.

#include <drawkit.h>

#include "commands/reports/CCmdSetReport.h"

class CCmdList : public CCmdSetReport {
public:
    CCmdList();
    ~CCmdList() override;

    bool IsUsable() const { return m_text != nullptr; }

private:
    void TakeMember(IDbObject* member) override;
    void WriteReport() override;

    IStr* m_text;
};

IMObject* StartCmdList();

// The report file LIST, DBLIST and ENTLIST write, in the user's documents.
constexpr char16_t kListReportFile[] = u"temp.txt";
