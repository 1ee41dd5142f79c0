#include "menu/CMenuMgr.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "menu/MenuParser.h"
#include "panekit/window/IWinMgr.h"
#include "basekit/services/SvcExpandedPath.h"

namespace {

constexpr uint32_t kRecordGrow = 32;
constexpr uint32_t kUserWordStart = 1;
constexpr char16_t kMenuPattern[] = u"*.MNU";
// Submenus that lead back to each other without a navigation entry would
// build without end; no real menu nests this deep.
constexpr int32_t kMaxBuildDepth = 16;
// One build makes at most as many entries as a full menu bar of 64 menus at
// every level could hold: menu files whose submenus fan out into each other
// cannot make a build run for ever.
constexpr uint32_t kMaxBuildEntries = 64 * kMaxBuildDepth;
// Bar entries whose item lies at or below this open menus that are not
// counted when a new bar menu is numbered.
constexpr int32_t kBarItemFloor = -90;
// The byte-order-mark sized end a decoder needs behind a pack entry's text.
constexpr size_t kTextEndBytes = 2;

IMObject* MenuServices() { return pgp[hServices]; }

} // namespace

IMenuMgr* MakeMenuMgr()
{
    auto* mgr = new CMenuMgr();
    // The packs known so far; the window manager repeats the walk whenever
    // packs are added later.
    if (auto* packs = GPObj<IPackMgr>(hPackMgr))
        packs->PackForEach(nullptr, mgr, MSG_PackOnPack);
    return mgr;
}

CMenuMgr::CMenuMgr()
{
    for (uint32_t& w : m_words)
        w = kUserWordStart;
}

CMenuMgr::~CMenuMgr()
{
    for (uint32_t set = 0; set < kMenuSetCount; ++set)
        ClearSet(set);
    if (pgp[hMenuMgr] == this)
        pgp[hMenuMgr] = nullptr;
}

void* CMenuMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MenuMgrLoadFile: return OnLoadFile(MPPTR);
    case MSG_MenuMgrParse: return OnParse(MPPTR);
    case MSG_MenuMgrLoadPath: return OnLoadPath(MPPTR);
    case MSG_MenuMgrGetSet: return OnGetSet(MPPTR);
    case MSG_MenuMgrSetItemFlags: return OnSetItemFlags(MPPTR);
    case MSG_MenuMgrSetUserWord: return OnSetUserWord(MPPTR);
    case MSG_MenuMgrGetUserWord: return OnGetUserWord(MPPTR);
    case MSG_MenuMgrAccelerator: return OnAccelerator(MPPTR);
    case MSG_MenuMgrBuildMenu: return OnBuildMenu(MPPTR);
    case MSG_MenuMgrAddBarMenu: return OnAddBarMenu(MPPTR);
    case MSG_MenuMgrInsertItem: return OnInsertItem(MPPTR);
    case MSG_PackOnPack: return OnPackOnPack(MPPTR);
    case MSG_PackOnEntry: return OnPackOnEntry(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- Sets ---------------------------------------------------------------------

IArray* CMenuMgr::Records(uint32_t set)
{
    return set < kMenuSetCount ? m_records[set] : nullptr;
}

void CMenuMgr::ClearSet(uint32_t set)
{
    if (IArray* records = m_records[set]) {
        const uint32_t n = records->ArrayCount();
        for (uint32_t i = 0; i < n; ++i) {
            auto* rec = static_cast<MENUITEM*>(records->ArrayAt(i));
            if (rec->image && !(rec->flags & MIF_MARKED))
                rec->image->Release();
        }
        records->Release();
    }
    if (m_texts[set])
        m_texts[set]->Release();
    m_records[set] = nullptr;
    m_texts[set] = nullptr;
}

bool CMenuMgr::Parse(const char16_t* text)
{
    IMObject* svc = MenuServices();
    if (!text || !svc)
        return false;
    const char16_t* cursor = text;
    int32_t set = 1;
    char16_t stop = 0;
    MSGS_SvcParseInt number{&cursor, &set, &stop};
    if (!svc->Msg(MSG_SvcParseInt, &number))
        set = 0;
    if (set < static_cast<int32_t>(kMenuSetFirstFile) || set > static_cast<int32_t>(kMenuSetLastFile))
        return false;
    // The rest of the first line is a title for the reader of the file.
    svc->Msg(MSG_SvcCountLines, &cursor);
    ObjRef<IStr> body(MakeStr(cursor));
    ObjRef<IArray> records(MakeArray(sizeof(MENUITEM), kRecordGrow, alignof(MENUITEM)));
    if (!body || !records)
        return false;
    ClearSet(static_cast<uint32_t>(set));
    // The records point into the set text's own buffer, which the parser
    // cuts in place; it is never resized while the set lives.
    const bool clean = MenuParser::Parse(const_cast<char16_t*>(body->StrText()), records.Get());
    m_texts[set] = body.Detach();
    m_records[set] = records.Detach();
    return clean;
}

void* CMenuMgr::OnParse(MSGP)
{
    MPARMPTR(const char16_t*, text);
    return MRTNVAL(Parse(text));
}

void* CMenuMgr::OnLoadFile(MSGP)
{
    MPARMPTR(const MSGS_SysFileFound*, found);
    IMObject* svc = MenuServices();
    auto* sys = GPObj<ISystem>(hSystem);
    if (!found || !found->path || !(found->bits & SYSFILE_FILE) || !svc || !sys)
        return IM_RTN_FALSE;
    std::u16string path = SvcExpandedPath(found->path);
    if (path.empty() || !sys->SysFileExists(path.c_str()))
        return IM_RTN_FALSE;
    KvLogStr(u"Loading .mnu file: ", path.c_str());
    ObjRef<IStr> text(static_cast<IStr*>(svc->Msg(MSG_SvcReadText, path.data())));
    if (!text)
        return IM_RTN_FALSE;
    return MRTNVAL(Parse(text->StrText()));
}

void* CMenuMgr::OnLoadPath(MSGP)
{
    IMObject* svc = MenuServices();
    if (!MPPTR || !svc)
        return IM_RTN_NOTHING;
    ObjRef<IStr> text(static_cast<IStr*>(svc->Msg(MSG_SvcBytesToStr, MPPTR)));
    if (text)
        Parse(text->StrText());
    return IM_RTN_NOTHING;
}

void* CMenuMgr::OnGetSet(MSGP)
{
    IArray* records = Records(MsgU32(MPPTR));
    return records ? records->ArrayData() : IM_RTN_NULL;
}

void* CMenuMgr::OnSetItemFlags(MSGP)
{
    MPARMPTR(const MSGS_MenuMgrSetItemFlags*, m);
    IArray* records = m ? Records(m->set) : nullptr;
    if (!records)
        return IM_RTN_NOTHING;
    const uint32_t n = records->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        auto* rec = static_cast<MENUITEM*>(records->ArrayAt(i));
        if (rec->id != m->id)
            continue;
        if (m->on)
            rec->flags = static_cast<uint16_t>(rec->flags | m->bits);
        else
            rec->flags = static_cast<uint16_t>(rec->flags & ~m->bits);
        break;
    }
    return IM_RTN_NOTHING;
}

void* CMenuMgr::OnSetUserWord(MSGP)
{
    MPARMPTR(const MSGS_MenuMgrSetUserWord*, m);
    if (m && m->set < kMenuSetCount)
        m_words[m->set] = m->value;
    return IM_RTN_NOTHING;
}

void* CMenuMgr::OnGetUserWord(MSGP)
{
    const uint32_t set = MsgU32(MPPTR);
    return set < kMenuSetCount ? MsgParm(m_words[set]) : IM_RTN_NULL;
}

// ---- Accelerators -------------------------------------------------------------

bool CMenuMgr::ModifiersHeld(uint16_t flags)
{
    IMObject* wm = pgp[hWinMgr];
    if (!(flags & (MIF_SHIFT | MIF_CTRL | MIF_ALT)))
        return true;
    if (!wm)
        return false;
    // Only the modifiers the entry names are asked: more held keys still match.
    if ((flags & MIF_SHIFT) && !wm->Msg(MSG_WinMgrIsShiftDown, nullptr))
        return false;
    if ((flags & MIF_CTRL) && !wm->Msg(MSG_WinMgrIsCtrlDown, nullptr))
        return false;
    if ((flags & MIF_ALT) && !wm->Msg(MSG_WinMgrIsAltDown, nullptr))
        return false;
    return true;
}

void* CMenuMgr::OnAccelerator(MSGP)
{
    MPARMPTR(const MSGS_MenuMgrAccelerator*, m);
    IArray* records = m ? Records(m->set) : nullptr;
    if (!records)
        return IM_RTN_FALSE;
    // Held while the command runs: the script may load menu files.
    ObjRef<IStr> text(m_texts[m->set]);
    text->AddRef();
    records->AddRef();
    ObjRef<IArray> hold(records);
    for (auto* rec = static_cast<MENUITEM*>(records->ArrayData()); rec->menu != 0; ++rec) {
        if (rec->key != m->key || !ModifiersHeld(rec->flags))
            continue;
        if (!rec->command || !*rec->command)
            return IM_RTN_FALSE;
        IMObject* scripts = pgp[hScriptMgr];
        if (!scripts)
            return IM_RTN_FALSE;
        // The set may be replaced while the script runs; the command is
        // copied first.
        std::u16string command(rec->command);
        scripts->Msg(MSG_ScriptRunText, command.data());
        return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

// ---- Building and editing ---------------------------------------------------------

bool CMenuMgr::Build(IMObject* receiver, uint32_t set, int32_t menu, int32_t level, BuildState& state)
{
    bool command = false;
    state.open.push_back(menu);
    // By index, fetched anew each turn: the receiver may insert records.
    for (uint32_t i = 0; state.entries < kMaxBuildEntries; ++i) {
        IArray* records = Records(set);
        if (!records || i >= records->ArrayCount())
            break;
        auto* rec = static_cast<MENUITEM*>(records->ArrayAt(i));
        if (rec->menu == 0)
            break;
        if (rec->menu != menu || rec->id == kMenuIdNavigation)
            continue;
        MSGS_MenuMgrAddItem add{rec, level};
        const int32_t item = rec->item;
        receiver->Msg(MSG_MenuMgrAddItem, &add);
        ++state.entries;
        if (item >= 0) {
            command = true;
            continue;
        }
        // A submenu already open on the way here would be built inside
        // itself: menus that name each other show it empty instead.
        const int32_t sub = -item;
        const bool onThePath = std::find(state.open.begin(), state.open.end(), sub) != state.open.end();
        if (!onThePath && int32_t(state.open.size()) < kMaxBuildDepth)
            Build(receiver, set, sub, level + 1, state);
    }
    state.open.pop_back();
    return command;
}

void* CMenuMgr::OnBuildMenu(MSGP)
{
    MPARMPTR(const MSGS_MenuMgrBuildMenu*, m);
    if (!m || !m->receiver || !Records(m->set))
        return IM_RTN_FALSE;
    ObjRef<IMObject> receiver(m->receiver);
    m->receiver->AddRef();
    BuildState state;
    return MRTNVAL(Build(m->receiver, m->set, m->menu, m->level, state));
}

void* CMenuMgr::OnAddBarMenu(MSGP)
{
    MPARMPTR(const MSGS_MenuMgrAddBarMenu*, m);
    IArray* records = m ? Records(m->set) : nullptr;
    if (!records || !m->item)
        return IM_RTN_NULL;
    const uint32_t n = records->ArrayCount();
    uint32_t bar = 0;
    int32_t last = 0;
    bool found = false;
    for (; bar < n; ++bar) {
        auto* rec = static_cast<MENUITEM*>(records->ArrayAt(bar));
        if (rec->menu != kMenuBar)
            break;
        if (rec->item > kBarItemFloor) {
            last = rec->item;
            found = true;
        }
    }
    if (bar == 0) {
        // No bar: the record goes behind the terminator, where no reader looks.
        m->item->item = 0;
        records->ArrayAppend(m->item, 1);
        return IM_RTN_NULL;
    }
    m->item->item = found ? last - 1 : 0;
    records->ArrayInsert(m->item, 1, bar - 1);
    return MRTNVAL(-m->item->item);
}

void* CMenuMgr::OnInsertItem(MSGP)
{
    MPARMPTR(const MSGS_MenuMgrInsertItem*, m);
    IArray* records = m ? Records(m->set) : nullptr;
    if (!records || !m->item)
        return IM_RTN_FALSE;
    const uint32_t n = records->ArrayCount();
    // In front of the last entry and the terminator, so the trailing entry
    // stays last.
    records->ArrayInsert(m->item, 1, n >= 2 ? n - 2 : n);
    return IM_RTN_TRUE;
}

// ---- Packs ---------------------------------------------------------------------

void* CMenuMgr::OnPackOnPack(MSGP)
{
    if (auto* packs = GPObj<IPackMgr>(hPackMgr))
        packs->PackEnumEntries(static_cast<const uint8_t*>(MPPTR), kMenuPattern, this);
    return IM_RTN_NOTHING;
}

void* CMenuMgr::OnPackOnEntry(MSGP)
{
    MPARMPTR(const MSGS_PackOnEntry*, m);
    // An entry not stored plainly would need unpacking first: skipped.
    if (!m || !m->data || m->storedSize != m->unpackedSize)
        return IM_RTN_NOTHING;
    // A pack pads its entries with as little as one zero byte; the decoder
    // wants two, so the text is copied behind a sure end.
    std::vector<uint8_t> bytes(m->storedSize + kTextEndBytes, 0);
    std::memcpy(bytes.data(), m->data, m->storedSize);
    return OnLoadPath(bytes.data());
}
