#include "drop/CDropTarget.h"

#include "drop/CDropData.h"
#include "hostkit/Display.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// The window manager brings a window forward for this reason when the
// pointer rolls over it.
constexpr uint32_t kRaiseRollover = 13;

// The order in which a drop's formats are asked for: the bitmap first, then
// the richer texts before the plainer ones.
constexpr uint32_t kKindOrder[] = {CLIP_DIB,  CLIP_TEXTHTML,  CLIP_HTMLFORMAT, CLIP_MOZMESSAGE,  CLIP_URLW,
                                   CLIP_URL, CLIP_FILENAMEW, CLIP_FILENAME,   CLIP_UNICODETEXT, CLIP_TEXT};

int32_t LowWord(int64_t l)
{
    return int16_t(uint16_t(uint64_t(l) & 0xFFFF));
}

int32_t HighWord(int64_t l)
{
    return int16_t(uint16_t((uint64_t(l) >> 16) & 0xFFFF));
}

} // namespace

uint32_t DropKindOf(IDropData* data)
{
    if (!data)
        return CLIP_FIRSTFREE;
    for (uint32_t slot : kKindOrder)
        if (data->DropDataHas(slot))
            return slot;
    return CLIP_FIRSTFREE;
}

uint32_t DropEffectOf(uint32_t keys, uint32_t allowed)
{
    uint32_t effect = DROPEFFECT_NONE;
    if (keys & kDropKeyControl)
        effect = allowed & DROPEFFECT_COPY;
    else if (keys & kDropKeyShift)
        effect = allowed & DROPEFFECT_MOVE;
    if (effect == DROPEFFECT_NONE) {
        if (allowed & DROPEFFECT_COPY)
            effect = DROPEFFECT_COPY;
        if (allowed & DROPEFFECT_MOVE)
            effect = DROPEFFECT_MOVE;
    }
    return effect;
}

void* CDropTarget::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_WinWin32: return OnHostMessage(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDropTarget::OnHostMessage(MSGP)
{
    MPARMPTR(const MSGS_WinWin32*, m);
    if (!m)
        return IM_RTN_NOTHING;
    switch (m->message) {
    case hk::HM_DROPBEGIN: return OnDropBegin();
    case hk::HM_DROPCOMPLETE: return OnDropComplete(m->wParam, m->lParam);
    }
    return IM_RTN_NOTHING;
}

// The host names the data only when it is dropped, so what a drag over the
// window does happens once, as the drop begins.
void* CDropTarget::OnDropBegin()
{
    DragOverWork();
    return IM_RTN_NOTHING;
}

// Each dropped file or text is its own drop, at the point where the pointer
// is now; the host lets every source copy.
void* CDropTarget::OnDropComplete(uint64_t keys, int64_t point)
{
    const uint32_t allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    bool taken = false;
    const std::vector<hk::HostDropItem> items = hk::HostTakeDrop();
    // A source that names its formats drops once, with all of them.
    if (!items.empty() && !items.front().type.empty()) {
        ObjRef<IDropData> data(MakeDropDataOfTypes(items));
        if (!data)
            return IM_RTN_FALSE;
        DragEnter(data.Get(), uint32_t(keys), allowed);
        if (m_accepting)
            taken = Drop(data.Get(), LowWord(point), HighWord(point)) != DROPEFFECT_NONE;
        return MRTNVAL(taken);
    }
    for (const hk::HostDropItem& item : items) {
        if (item.utf8.size() >= CDropData::kMaxBlock)
            continue;
        ObjRef<IDropData> data(MakeDropDataItem(item.file, item.utf8.data(), uint32_t(item.utf8.size())));
        if (!data)
            continue;
        DragEnter(data.Get(), uint32_t(keys), allowed);
        if (m_accepting)
            taken |= Drop(data.Get(), LowWord(point), HighWord(point)) != DROPEFFECT_NONE;
    }
    return MRTNVAL(taken);
}

uint32_t CDropTarget::DragEnter(IDropData* data, uint32_t keys, uint32_t allowed)
{
    m_accepting = DropKindOf(data) != CLIP_FIRSTFREE;
    return m_accepting ? DropEffectOf(keys, allowed) : DROPEFFECT_NONE;
}

uint32_t CDropTarget::DragOver(uint32_t keys, uint32_t allowed)
{
    if (!m_accepting)
        return DROPEFFECT_NONE;
    DragOverWork();
    return DropEffectOf(keys, allowed);
}

void CDropTarget::DragOverWork()
{
    if (!m_window)
        return;
    IMObject* doc = static_cast<IMObject*>(m_window->Msg(MSG_CtlGetDoc, nullptr));
    pgp[hCsrDoc] = doc;
    if (IMObject* docs = pgp[hDocMgr])
        docs->Msg(MSG_DMgrSetCurDoc, doc);
    const SESSIONDATA* s = KvSession();
    if (s && (s->rolloverDrag || s->rolloverAlways)) {
        pgp[hMouseWin] = m_window;
        pgp[hDocWindow] = m_window;
        if (IMObject* mgr = pgp[hWinMgr]) {
            MSGS_WinMgrRaise raise{AsView<IWindow>(m_window), kRaiseRollover};
            mgr->Msg(MSG_WinMgrRaiseWindow, &raise);
        }
    }
}

// The source is always told that the data was copied.
uint32_t CDropTarget::Drop(IDropData* data, int32_t x, int32_t y)
{
    if (!m_accepting || !m_window)
        return DROPEFFECT_NONE;
    if (DropKindOf(data) == CLIP_FIRSTFREE)
        return DROPEFFECT_NONE;
    MSGS_WinDrop drop{x, y, data};
    m_window->Msg(MSG_WinDrop, &drop);
    return DropEffectOf(0, DROPEFFECT_COPY);
}

IMObject* MakeDropTarget(IMObject* window)
{
    return new CDropTarget(window);
}
