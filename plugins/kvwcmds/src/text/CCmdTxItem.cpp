#include "text/CCmdTxItem.h"

#include <new>

#include "base/KvwCmdsText.h"
#include "text/TextCmdSteps.h"

namespace {

constexpr uint32_t kTxItemPrompts[] = {
    65,   // the tag's name
    14,   // the place
};

//                               kind         points   request     undo mark                   texts         prompts
constexpr DrawCmdRow kTxItemRow{OBJKIND_TXITEM, MDT_PT2, u"$REQPT2", DrawCmdUndo::AtFirstObject, &KvwCmdsText, kTxItemPrompts};

constexpr const char16_t* kTxItemOriginKey = u"origin";

IMObject* StartTxItemCmd(const char16_t* kind, bool askTag)
{
    if (TextCmdRefusesAtStart(OBJKIND_TXITEM))
        return TextCmdStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdTxItem(pgp[hCmdDoc], kind, askTag);
    if (!cmd)
        return nullptr;
    if (!cmd->Start())
        return TextCmdStatus(CMDSTART_DONE);
    return cmd;
}

}  // namespace

// A new command forgets the checked document: it is named again here.
CCmdTxItem::CCmdTxItem(IMObject* doc, const char16_t* kind, bool askTag)
    : CDrawCmd(kTxItemRow), m_kind(kind), m_askTag(askTag ? 1 : 0)
{
    hDoc = doc;
    pgp[hCmdDoc] = doc;
}

CCmdTxItem::~CCmdTxItem()
{
    if (m_tagName)
        m_tagName->Release();
}

bool CCmdTxItem::Start()
{
    DrawCmdMarkUndo();
    IMObject* item = MakeNext();
    if (!item)
        return false;   // the command has ended
    // Made: no document is named for the requests, as for TEXT2.
    pgp[hCmdDoc] = nullptr;
    TextCmdSetEnumText(item, u"item_type", m_kind);
    item->Msg(MSG_EntDataChanged, nullptr);
    state = m_askTag ? 0 : 1;
    DrawCmdRequest(m_askTag ? u"$REQTEXT" : u"$REQPT2", false);
    return true;
}

// While the place is asked, the item follows the cursor; before, nothing
// is drawn.
void* CCmdTxItem::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    IMObject* item = Made();
    if (state != 1 || !m || !m->point || !item)
        return IM_RTN_NOTHING;
    const GPOINT2D at{m->point->x, m->point->y};
    DrawCmdSetField(item, kTxItemOriginKey, &at, MDT_PT2);
    item->Msg(MSG_EntDataChanged, nullptr);
    if (m->view) {
        MSGS_DocDrawEnt draw{item, 0};
        m->view->Msg(MSG_DocDrawEnt, &draw);
    }
    return IM_RTN_NOTHING;
}

// The tag's name, exactly as typed.
void* CCmdTxItem::OnCmdText(MSGP)
{
    auto* typed = static_cast<const char16_t*>(MPPTR);
    if (m_tagName)
        m_tagName->Release();
    m_tagName = MakeStr(typed ? typed : u"");
    if (IMObject* item = Made())
        DrawCmdSetField(item, u"tag_name", &m_tagName, MDT_STR);
    state = 1;
    DrawCmdRequest(u"$REQPT2", false);
    return IM_RTN_NOTHING;
}

// The item stays where the cursor last put it and takes the document's
// current properties.
void CCmdTxItem::OnPoint(const GPOINT2D&)
{
    IMObject* item = Made();
    if (!item)
        return;
    item->Msg(MSG_EntSetProps, nullptr);
    HandOver();
    Release();
}

IMObject* StartCmdTDate()
{
    return StartTxItemCmd(u"Date", false);
}

IMObject* StartCmdTTime()
{
    return StartTxItemCmd(u"Time", false);
}

IMObject* StartCmdTFileName()
{
    return StartTxItemCmd(u"FileName", false);
}

IMObject* StartCmdTxTag()
{
    return StartTxItemCmd(u"Tag", true);
}
