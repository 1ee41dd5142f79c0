#pragma once
// LIST: the text listing of each picked entity, written to a report file
// and shown.

#include <drawkit.h>

class CCmdList : public CCmd {
public:
    CCmdList();
    ~CCmdList() override;

    void* Msg(MSGDISPATCH) override;

    bool IsUsable() const { return m_text != nullptr; }
    // Runs the selection request.
    void Begin();

private:
    void* OnSelSet(MSGP);
    void* OnEachMember(MSGP);

    IStr* m_text;
};

IMObject* StartCmdList();

// The report file LIST, DBLIST and ENTLIST write, in the user's documents.
constexpr char16_t kListReportFile[] = u"temp.txt";
