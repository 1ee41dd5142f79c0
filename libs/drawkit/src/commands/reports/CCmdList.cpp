/*
 * LIST appends each picked member's listing text to one owned string, then writes that string to
 * the report file once the pick is done.
 */
#include "commands/reports/CCmdList.h"

#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "commands/reports/ReportFile.h"
#include "docsvc/MakeUsable.h"

IMObject* StartCmdList()
{
    CCmdList* cmd = MakeIfUsable<CCmdList>();
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    cmd->Begin();
    return cmd;
}

CCmdList::CCmdList() : m_text(MakeStr()) {}

// m_text is owned by the command and released once here.
CCmdList::~CCmdList()
{
    if (m_text)
        m_text->Release();
}

void CCmdList::TakeMember(IDbObject* member)
{
    member->Msg(MSG_EntListText, m_text);
    member->DbSetSelected(false);
}

void CCmdList::WriteReport()
{
    report::WriteAndShow(kListReportFile, m_text);
}
