// The makers the attribute registry makes each kind with: an empty
// attribute below the entity it is handed.

#include <drawkit.h>

namespace {

template <IAttribute* (*Make)(IEntity*)>
void* RegisteredMaker(void* owner)
{
    return Make(AsView<IEntity>(static_cast<IMObject*>(owner)));
}

// One row per kind, in kind order.
const ATRMAKER kMakers[] = {
    {ATRKIND_TOOLTIP, &RegisteredMaker<static_cast<IAttribute* (*)(IEntity*)>(&MakeAtrTooltip)>},
    {ATRKIND_NOTIFY, &RegisteredMaker<static_cast<IAttribute* (*)(IEntity*)>(&MakeAtrNotify)>},
    {ATRKIND_LINKREF, &RegisteredMaker<static_cast<IAttribute* (*)(IEntity*)>(&MakeAtrLinkRef)>},
    {ATRKIND_EVENT, &RegisteredMaker<static_cast<IAttribute* (*)(IEntity*)>(&MakeAtrEvent)>},
    {ATRKIND_TAG, &RegisteredMaker<static_cast<IAttribute* (*)(IEntity*)>(&MakeAtrTag)>},
    {ATRKIND_TOOLBAR, &RegisteredMaker<static_cast<IAttribute* (*)(IEntity*)>(&MakeAtrToolbar)>},
    {0, nullptr},
};

} // namespace

const ATRMAKER* AtrMakers()
{
    return kMakers;
}

void AtrRegisterMakers(IMObject* registry)
{
    if (!registry)
        return;
    for (const ATRMAKER* m = kMakers; m->maker; ++m) {
        MSGS_AtrMgrRegister r{m->maker, m->kind};
        registry->Msg(MSG_AtrMgrRegister, &r);
    }
}
