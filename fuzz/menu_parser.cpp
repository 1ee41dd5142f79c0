// The menu-file parser over arbitrary bytes, as 8-bit or UTF-16 text: every
// parse ends, every set it makes ends with its terminating record, and
// building (each menu a set names), accelerators and edits on the result stay
// inside the records. Inputs past 64 KiB are passed over.
#include "FuzzCore.h"

#include <panekit.h>

#include <bitset>
#include <cstring>
#include <vector>

namespace {

// Menu numbers below this are built.
constexpr size_t kMenuNumbers = 400;
// Longer inputs reach no part of the parser that a shorter one does not (the
// shipped menu files are under 8 KiB): they only make each run slower.
constexpr size_t kMaxInput = 64 * 1024;

// Counts the entries it is handed and reads every string of each.
struct Receiver : IMObject {
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_MenuMgrAddItem)
            return nullptr;
        const auto* m = static_cast<MSGS_MenuMgrAddItem*>(parm);
        for (const char16_t* s : {m->item->label, m->item->accelText, m->item->iconName, m->item->command})
            if (s)
                while (*s)
                    ++s;
        ++count;
        return nullptr;
    }
    size_t count = 0;
};

void Exercise(IMenuMgr* menus)
{
    static Receiver receiver;
    for (uint32_t set = 1; set < kMenuSetCount; ++set) {
        MENUITEM* first = menus->MenuMgrGetSet(set);
        if (!first)
            continue;
        size_t n = 0;
        for (MENUITEM* r = first; r->menu != 0; ++r)
            ++n;
        // Each menu the set names is built once: a build walks the whole
        // set, and building a menu again for each of its records adds no
        // path, only time.
        std::bitset<kMenuNumbers> built;
        for (const MENUITEM* r = first; r != first + n; ++r)
            if (r->menu > 0 && r->menu < int32_t(kMenuNumbers) && !built.test(size_t(r->menu))) {
                built.set(size_t(r->menu));
                menus->MenuMgrBuildMenu(&receiver, set, r->menu, 0);
            }
        menus->MenuMgrAccelerator(set, first->key);
        menus->MenuMgrSetItemFlags(set, first->id, 0x30, true);
        MENUITEM extra{};
        extra.menu = kMenuBar;
        menus->MenuMgrAddBarMenu(set, &extra);
        menus->MenuMgrInsertItem(set, &extra);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    if (size > kMaxInput)
        return 0;
    // Made without the shipped packs' menu files, which are seeds of their
    // own: parsing them again before every input explores nothing new. The
    // input's icons are still looked up in the packs.
    IMObject* packs = pgp[hPackMgr];
    pgp[hPackMgr] = nullptr;
    IMenuMgr* menus = MakeMenuMgr();
    pgp[hPackMgr] = packs;
    // As bytes from a pack: decoded as the file's own encoding says.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize(size + 2, 0);
    menus->MenuMgrLoadPath(bytes.data());
    Exercise(menus);
    // As wide text handed over directly.
    std::vector<char16_t> wide(size / 2 + 1, 0);
    std::memcpy(wide.data(), data, size / 2 * 2);
    menus->MenuMgrParse(wide.data());
    Exercise(menus);
    menus->Release();
    return 0;
}
