#pragma once
// Record type 32: the proxy of an entity type that another plug-in
// implements. When that plug-in is loaded and makes an implementation, the
// proxy hands it the object's own messages; otherwise it keeps the record's
// bytes after the common fields and writes them back.

#include <cstdint>
#include <vector>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwXPEnt : public CKvwEntity {
public:
    explicit CKvwXPEnt(IMObject* doc);
    ~CKvwXPEnt() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnEntityMsg(uint32_t id, void* parm);
    void* OnOwnMsg(uint32_t id, void* parm, bool* handled);
    void* OnSetImpl(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);
    void* OnListText(MSGP);

    uint32_t m_xpid = 0;
    IMObject* m_plugin = nullptr;     // not held
    IEntity* m_impl = nullptr;        // held
    // The bytes after the XP id, to the record's end.
    std::vector<uint8_t> m_data;
};
