#include "basekit/binread/IBDScan.h"

#include <new>

namespace {

// Stands in where an object is required but nothing should happen.
class CBitBucket final : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

} // namespace

IMObject* MakeBitBucket()
{
    return new (std::nothrow) CBitBucket;
}
