// The process's table of linked-in packs: what a module's resource section
// of type PACKRSC is elsewhere. The generated pack sources fill it from their
// static initialisers, before any code of their module runs, and empty their
// entry again when the module is unloaded.

#include "packs/PackRscTable.h"

#include <algorithm>

namespace {

std::vector<PackRscEntry>& Table()
{
    static std::vector<PackRscEntry> table;
    return table;
}

} // namespace

void KvRegisterPackRsc(const char16_t* name, const uint8_t* block, uint32_t size)
{
    if (!block || !name)
        return;
    Table().push_back(PackRscEntry{name, block, size});
}

void KvUnregisterPackRsc(const uint8_t* block)
{
    auto& t = Table();
    t.erase(std::remove_if(t.begin(), t.end(), [block](const PackRscEntry& e) { return e.block == block; }), t.end());
}

std::vector<PackRscEntry> LinkedPacks()
{
    return Table();
}
