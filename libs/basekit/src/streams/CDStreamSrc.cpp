/*
 * Sources that deliver a whole memory block or file to the consumer in one run started by Begin. A
 * file is read at creation. A text file becomes the services object's string, including its
 * terminating zero unit; a binary file becomes a system block that the source frees. A failed read
 * still yields a source, which reports the failure to the chain when begun.
 */
#include "streams/CDStreamSrc.h"

#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"

CDStreamSrc* CDStreamSrc::MakeMem(const void* data, uint32_t size, bool owns)
{
    if (!data && size)
        return nullptr;
    auto* src = new (std::nothrow) CDStreamSrc();
    if (!src)
        return nullptr;
    src->m_data = static_cast<const uint8_t*>(data);
    src->m_size = size;
    // An owned block is freed with SysFree by the destructor.
    src->m_ownsData = owns ? 1 : 0;
    return src;
}

CDStreamSrc* CDStreamSrc::MakeFile(const char16_t* path, bool text)
{
    auto* src = new (std::nothrow) CDStreamSrc();
    if (!src)
        return nullptr;
    IMObject* svc = pgp[hServices];
    if (!path || !svc) {
        src->m_readFailed = 1;
    } else if (text) {
        src->m_text = static_cast<IStr*>(svc->Msg(MSG_SvcReadText, const_cast<char16_t*>(path)));
        if (src->m_text) {
            src->m_data = reinterpret_cast<const uint8_t*>(src->m_text->StrText());
            // The added 2 bytes take in the terminator. Example: a length of 3 gives 8 bytes, the
            // last two zero, where a string sink stops.
            src->m_size = 2 * src->m_text->StrLength() + 2;
        } else {
            src->m_readFailed = 1;
        }
    } else {
        void* data = nullptr;
        uint32_t size = 0;
        if (SvcReadFile(path, &data, &size)) {
            src->m_data = static_cast<const uint8_t*>(data);
            src->m_size = size;
            src->m_ownsData = 1;
        } else {
            src->m_readFailed = 1;
        }
    }
    if (src->m_readFailed)
        src->m_status = DSSTATUS_FILE;
    return src;
}

IDStream* MakeDSMemSource(const void* data, uint32_t size, bool owns)
{
    return CDStreamSrc::MakeMem(data, size, owns);
}

IDStream* MakeDSFileSource(const char16_t* path, bool text)
{
    return CDStreamSrc::MakeFile(path, text);
}

CDStreamSrc::~CDStreamSrc()
{
    if (m_text)
        m_text->Release();
    else if (m_ownsData && m_data)
        SysFree(const_cast<uint8_t*>(m_data));
}

void* CDStreamSrc::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DSBegin: return OnBegin();
    // A source takes no written bytes.
    case MSG_DSWrite: return IM_RTN_NULL;
    }
    return MSGFWDBASE(CDStream, MSGID);
}

void* CDStreamSrc::OnBegin()
{
    // Each Begin restarts from the first byte, so a source can run again.
    m_read = m_data;
    m_remaining = m_size;
    m_status = DSSTATUS_OK;
    if (m_readFailed) {
        // A file that could not be read must not look like an empty one: the
        // chain learns the failure, so that no sink writes a file.
        ConsumerBegin();
        Status(DSSTATUS_FILE);
        return IM_RTN_NOTHING;
    }
    Run();
    return IM_RTN_NOTHING;
}

void CDStreamSrc::Run()
{
    ConsumerBegin();
    // A status set anywhere below ends the run at once, without the end.
    if (!PassOn(m_read, m_remaining))
        return;
    m_read += m_remaining;
    m_remaining = 0;
    ConsumerEnd();
}
