/*
 * Hands out the bidi class table held as a resource. If the table is missing or shorter than
 * kBiDiClassBytes, a static zero-filled table of that size is returned instead.
 */
#include "bidi/BiDiClassTable.h"

#include <array>

#include <basekit.h>

#include "panekit/bidi/IBiDi.h"

namespace {

constexpr std::array<uint8_t, kBiDiClassBytes> kNoClasses{};

} // namespace

const uint8_t* BiDiClassTable()
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* data = rsc ? static_cast<IArray*>(rsc->RscPtr(kBiDiClassRsc)) : nullptr;
    if (data && data->ArrayByteSize() >= kBiDiClassBytes && data->ArrayData())
        return static_cast<const uint8_t*>(data->ArrayData());
    return kNoClasses.data();
}
