/*
 * Forwards each file found by a folder walk to its receiver as a bare path, under the message
 * given at construction. Folders and entries without a path answer nothing.
 */
#include "ini/CIniFileRelay.h"

#include "basekit/system/ISystem.h"

void* CIniFileRelay::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SysFileFound: return OnFileFound(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CIniFileRelay::OnFileFound(MSGP)
{
    MPARMPTR(const MSGS_SysFileFound*, found);
    if (!m_receiver || !found || !found->path || !(found->bits & SYSFILE_FILE))
        return IM_RTN_NOTHING;
    return m_receiver->Msg(m_msg, const_cast<char16_t*>(found->path));
}
