#include "data/CData.h"

#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/ObjRef.h"
#include "basekit/images/IImage.h"
#include "basekit/strings/IStr.h"

namespace {

void ReleaseAndClear(IMObject*& o)
{
    if (o)
        o->Release();
    o = nullptr;
}

void ReleaseAndClear(IStr*& s)
{
    if (s)
        s->Release();
    s = nullptr;
}

// A new string with the text of s, or null when s is null.
IStr* CopyOf(IStr* s)
{
    return s ? MakeStr(s) : nullptr;
}

} // namespace

CData::~CData()
{
    ReleaseAndClear(m_obj);
    ReleaseAndClear(m_obj2);
    ReleaseAndClear(m_payload);
    ReleaseAndClear(m_error);
    ReleaseAndClear(m_detail);
}

void* CData::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ObjCopy:
    case MSG_DataCopy: return OnCopy();
    case MSG_ObjDType: return MRTNVAL(DT_NONE);
    case MSG_DataIsData: return IM_RTN_TRUE;
    case MSG_DataGetKind: return MRTNVAL(m_kind);
    case MSG_DataSetStr: return OnSetPayload(DT_STRING, MPPTR);
    case MSG_DataSetArray: return OnSetPayload(DT_ARRAY, MPPTR);
    case MSG_DataSetImage: return OnSetPayload(DT_IMAGE, MPPTR);
    case MSG_DataGetStr: return OnGetPayload(DT_STRING);
    case MSG_DataGetArray: return OnGetPayload(DT_ARRAY);
    case MSG_DataGetImage: return OnGetPayload(DT_IMAGE);
    case MSG_DataTakeStr: return OnTakePayload(DT_STRING);
    case MSG_DataTakeArray: return OnTakePayload(DT_ARRAY);
    case MSG_DataTakeImage: return OnTakePayload(DT_IMAGE);
    case MSG_DataSetError: return OnSetError(MPPTR);
    case MSG_DataSetErrorStr: return OnSetErrorStr(MPPTR);
    case MSG_DataGetError: return m_error;
    case MSG_DataSetDetail: return OnSetDetail(MPPTR);
    case MSG_DataGetDetail: return m_detail;
    case MSG_DataSetCode: m_code = MRTNTYPE(int32_t, MPPTR); return MRTNVAL(m_code);
    case MSG_DataGetCode: return MRTNVAL(m_code);
    case MSG_DataSetValue: m_value = MsgU32(MPPTR); return MsgParm(m_value);
    case MSG_DataGetValue: return MsgParm(m_value);
    case MSG_DataSetParm: m_parm = MPPTR; return m_parm;
    case MSG_DataGetParm: return m_parm;
    case MSG_DataSetTag: m_tag = MsgU32(MPPTR); return MsgParm(m_tag);
    case MSG_DataGetTag: return MsgParm(m_tag);
    case MSG_DataSetObj: return OnSetObj(&m_obj, MPPTR);
    case MSG_DataGetObj: return m_obj;
    case MSG_DataSetObj2: return OnSetObj(&m_obj2, MPPTR);
    case MSG_DataGetObj2: return m_obj2;
    case MSG_DataSetValue2: m_value2 = MsgU32(MPPTR); return MsgParm(m_value2);
    case MSG_DataGetValue2: return MsgParm(m_value2);
    case MSG_DataClear: return OnClear();
    }
    return IM_RTN_IGNORED;
}

// The copy carries the payload, the texts, the kind, the code, the value and
// the parameter; the tag, value 2 and the objects belong to one request and
// stay behind.
void* CData::OnCopy()
{
    ObjRef<CData> copy(new (std::nothrow) CData());
    if (!copy)
        return IM_RTN_NULL;
    if (m_payload) {
        copy->m_payload = m_payload->ObjCopy();
        if (!copy->m_payload)
            return IM_RTN_NULL;
    }
    copy->m_error = CopyOf(m_error);
    copy->m_detail = CopyOf(m_detail);
    if ((m_error && !copy->m_error) || (m_detail && !copy->m_detail))
        return IM_RTN_NULL;
    copy->m_kind = m_kind;
    copy->m_code = m_code;
    copy->m_value = m_value;
    copy->m_parm = m_parm;
    return static_cast<IData*>(copy.Detach());
}

void* CData::OnSetPayload(DATATYPE kind, MSGP)
{
    MPARMPTR(IMObject*, payload);
    m_kind = kind;
    if (payload != m_payload) {
        ReleaseAndClear(m_payload);
        m_payload = payload;
    }
    return IM_RTN_NOTHING;
}

void* CData::OnGetPayload(DATATYPE kind)
{
    return m_kind == kind ? m_payload : nullptr;
}

// The payload leaves the data in any case; the caller owns it only when it
// is of the kind asked for, otherwise it is released here so that nothing
// leaks. The kind stays as it was.
void* CData::OnTakePayload(DATATYPE kind)
{
    IMObject* payload = m_payload;
    m_payload = nullptr;
    if (m_kind == kind)
        return payload;
    if (payload)
        payload->Release();
    return IM_RTN_NULL;
}

void* CData::OnSetError(MSGP)
{
    MPARMPTR(const char16_t*, text);
    ReleaseAndClear(m_error);
    m_error = MakeStr(text);
    return IM_RTN_NOTHING;
}

void* CData::OnSetErrorStr(MSGP)
{
    MPARMPTR(IStr*, s);
    if (s != m_error) {
        ReleaseAndClear(m_error);
        m_error = s;
    }
    return IM_RTN_NOTHING;
}

// Unlike the error, the detail is copied: the caller keeps its string.
void* CData::OnSetDetail(MSGP)
{
    MPARMPTR(IStr*, s);
    IStr* copy = s ? MakeStr(s) : MakeStr();
    ReleaseAndClear(m_detail);
    m_detail = copy;
    return IM_RTN_NOTHING;
}

// The data owns the reference it was given; one that is replaced is released
// so that setting twice does not lose the first object.
void* CData::OnSetObj(IMObject** slot, MSGP)
{
    MPARMPTR(IMObject*, o);
    if (o != *slot) {
        ReleaseAndClear(*slot);
        *slot = o;
    }
    return IM_RTN_NOTHING;
}

void* CData::OnClear()
{
    ReleaseAndClear(m_payload);
    ReleaseAndClear(m_error);
    ReleaseAndClear(m_detail);
    m_kind = DT_NONE;
    m_code = 0;
    return IM_RTN_NOTHING;
}

// ---- factories ---------------------------------------------------------------

namespace {

IData* MakeWithPayload(uint32_t setMsg, IMObject* payload)
{
    auto* d = new (std::nothrow) CData();
    if (!d) {
        if (payload)
            payload->Release();
        return nullptr;
    }
    d->Msg(setMsg, payload);
    return d;
}

} // namespace

IData* MakeData()
{
    return new (std::nothrow) CData();
}

IData* MakeStrData(IStr* s)
{
    return MakeWithPayload(MSG_DataSetStr, s);
}

IData* MakeStrData(const char16_t* text)
{
    IStr* s = MakeStr(text);
    return s ? MakeWithPayload(MSG_DataSetStr, s) : nullptr;
}

IData* MakeAryData(IArray* a)
{
    return MakeWithPayload(MSG_DataSetArray, a);
}

IData* MakeAryData(const uint8_t* bytes, uint32_t length)
{
    IArray* a = MakeArrayCopy(bytes, length);
    return a ? MakeWithPayload(MSG_DataSetArray, a) : nullptr;
}

IData* MakeImgData(IImage* image)
{
    return MakeWithPayload(MSG_DataSetImage, image);
}

IData* MakeErrData(const char16_t* error, const char16_t* detail, int32_t code)
{
    ObjRef<IData> d(MakeData());
    if (!d)
        return nullptr;
    if (error) {
        IStr* e = MakeStr(error);
        if (!e)
            return nullptr;
        d->DataSetErrorStr(e);
    }
    if (detail) {
        ObjRef<IStr> s(MakeStr(detail));
        if (!s)
            return nullptr;
        d->DataSetDetail(s.Get());
    }
    d->DataSetCode(code);
    return d.Detach();
}
