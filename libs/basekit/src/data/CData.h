#pragma once
// The typed envelope behind IData: a payload object of one kind, an error
// and a detail string, a result code and the requester's words.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/data/IData.h"

class CData : public IData {
public:
    CData() = default;
    ~CData() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnCopy();
    void* OnSetPayload(DATATYPE kind, MSGP);
    void* OnGetPayload(DATATYPE kind);
    void* OnTakePayload(DATATYPE kind);
    void* OnSetError(MSGP);
    void* OnSetErrorStr(MSGP);
    void* OnSetDetail(MSGP);
    void* OnSetObj(IMObject** slot, MSGP);
    void* OnClear();

    IMObject* m_payload = nullptr;
    IStr* m_error = nullptr;
    IStr* m_detail = nullptr;
    void* m_parm = nullptr;          // the requester's word; pointer-sized
    IMObject* m_obj = nullptr;
    IMObject* m_obj2 = nullptr;
    uint32_t m_value2 = 0;
    int32_t m_code = 0;
    uint32_t m_value = 0;
    uint32_t m_tag = 0;
    DATATYPE m_kind = DT_NONE;
};
