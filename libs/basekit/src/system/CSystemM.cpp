#include "system/CSystemM.h"

#include <climits>
#include <cstdlib>

#include "basekit/core/GPShared.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/tree/IDbObject.h"
#include "hostkit/Clock.h"
#include "hostkit/Threads.h"

namespace {

// The handle by which a thread names itself; the same constant in every
// thread, unlike the main-thread handle, which other threads can use.
void* const kCurrentThreadPseudoHandle = reinterpret_cast<void*>(static_cast<intptr_t>(-2));

constexpr char16_t kVersionHead[] = u"version 0381\nKorvane developers 2024-2026\nbuilt ";
constexpr int64_t kMicrosPerSecond = 1000000;

void ReleaseSlot(size_t slot)
{
    if (IMObject* obj = pgp[slot]) {
        // Another thread may still read the slot (a post waking the window
        // manager): it sees either the whole object or none.
        GPPublish(slot, nullptr);
        obj->Release();
    }
}

void SendIfSet(size_t slot, uint32_t msg)
{
    if (IMObject* obj = pgp[slot])
        obj->Msg(msg, nullptr);
}

} // namespace

ISystem* MakeSystemObject(int32_t instance)
{
    return new CSystemM(instance);
}

CSystemM::CSystemM(int32_t instance) : m_instance(instance)
{
    pgp[hSystem] = this;
    InitPaths();
    m_mainThread = hk::CurrentThreadHandle();
    m_mainThreadId = hk::CurrentThreadId();
    m_threadPseudoHandle = kCurrentThreadPseudoHandle;
    InitTimerResolution();

    m_versionText = kVersionHead;
    for (const char* p = __DATE__; *p; ++p)
        m_versionText += static_cast<char16_t>(static_cast<unsigned char>(*p));
}

CSystemM::~CSystemM()
{
    // Timers still running lose their records with the thread that serves them.
    for (void* rec : m_timerThread.KillAll())
        std::free(rec);
    // The main queue ends with the run: its ring is freed first, so that
    // nothing waiting in it is delivered any more, then the queue itself goes
    // (it would otherwise outlive everything that could release it).
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue)) {
        mq->MQFreeRing();
        GPPublish(hMsgQueue, nullptr);
        mq->Release();
    }
    if (m_instance)
        hk::PostQuit();
    if (pgp[hSystem] == this)
        pgp[hSystem] = nullptr;
}

void* CSystemM::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_LOG)
        return OnLogMsg(MSGID, MPPTR);
    switch (MSGID) {
    case MSG_SysVersionText: return OnVersionText();
    case MSG_SysQuit: return OnQuit();
    case MSG_SysGetTime: return OnGetTime(MPPTR);
    case MSG_SysTzBias: return OnTzBias(MPPTR);
    case MSG_SysIsShuttingDown: return MRTNVAL(m_shuttingDown);
    case MSG_SysMainThread: return reinterpret_cast<void*>(m_mainThread);
    case MSG_SysMainThreadId: return MRTNVAL(m_mainThreadId);
    case MSG_SysInitPaths: return OnInitPaths();
    case MSG_SysAlloc: return OnAlloc(MPPTR);
    case MSG_SysRealloc: return OnRealloc(MPPTR);
    case MSG_SysFree: return OnFree(MPPTR);
    case MSG_SysMemStatus: return OnMemStatus(MPPTR);
    case MSG_SysStartTimer: return OnStartTimer(MPPTR);
    case MSG_SysStopTimer: return OnStopTimer(MPPTR);
    case MSG_SysHoldTimer: return OnHoldTimer(MPPTR);
    case MSG_SysTakeHeldTimer: return OnTakeHeldTimer(MPPTR);
    case MSG_SysTimerRes: return MRTNVAL(m_timerRes);
    case MSG_SysGetEnv: return OnGetEnv(MPPTR);
    case MSG_SysConPutChar: return OnConPutChar(MPPTR);
    case MSG_SysConGetChar: return OnConGetChar(MPPTR);
    case MSG_SysConPrint: return OnConPrint(MPPTR);
    case MSG_SysConGetLine: return OnConGetLine(MPPTR);
    case MSG_SysShiftDown: return OnKeyDown(0x10);
    case MSG_SysCtrlDown: return OnKeyDown(0x11);
    case MSG_SysAltDown: return OnKeyDown(0x12);
    case MSG_SysKeyDown: return OnKeyDown(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(MPPTR)));
    case MSG_SysThreadPseudoHandle: return m_threadPseudoHandle;
    case MSG_SysIsMainThread: return MRTNVAL(hk::CurrentThreadId() == m_mainThreadId);
    case MSG_SysFileExists: return OnFileExists(MPPTR);
    case MSG_SysDeleteFile: return OnDeleteFile(MPPTR);
    case MSG_SysFileSize: return OnFileSize(MPPTR);
    case MSG_SysIsReadOnly: return OnIsReadOnly(MPPTR);
    case MSG_SysOpenRW:
    case MSG_SysOpenRead:
    case MSG_SysCreateFile: return OnOpen(MSGID, MPPTR);
    case MSG_SysReadFile: return OnReadFile(MPPTR);
    case MSG_SysWriteFile: return OnWriteFile(MPPTR);
    case MSG_SysSeek: return OnSeek(MPPTR);
    case MSG_SysCloseFile: return OnCloseFile(MPPTR);
    case MSG_SysGetFileTime: return OnGetFileTime(MPPTR);
    case MSG_SysSetFileTime: return OnSetFileTime(MPPTR);
    case MSG_SysAnswerOne: return IM_RTN_TRUE;
    case MSG_SysMoveFile: return OnMoveFile(MPPTR);
    case MSG_SysTempFileName: return OnTempFileName(MPPTR);
    case MSG_SysGetCurDir: return OnGetCurDir();
    case MSG_SysSetCurDir: return OnSetCurDir(MPPTR);
    case MSG_SysCreateDir: return OnCreateDir(MPPTR);
    case MSG_SysRemoveDir: return OnRemoveDir(MPPTR);
    case MSG_SysEnumFiles: return OnEnumFiles(MPPTR);
    case MSG_SysIsFolder: return OnIsFolder(MPPTR);
    case MSG_SysEnumDrives: return OnEnumDrives(MPPTR);
    case MSG_SysStartupDone: return OnStartupDone();
    case MSG_SysSetInputLang: m_inputLang = MRTNTYPE(int32_t, MPPTR); return IM_RTN_NOTHING;
    case MSG_SysComputerName: return OnComputerName(MPPTR);
    case MSG_SysRunQueue: return OnRunQueue();
    case MSG_SysStopQueue: m_queueStop = 1; return IM_RTN_NOTHING;
    case MSG_SysLoadLibrary: return OnLoadLibrary(MPPTR);
    case MSG_SysFreeLibrary: return OnFreeLibrary(MPPTR);
    case MSG_SysRunProgram: return OnRunProgram(MPPTR);
    case MSG_SysIPTable: return OnIPTable();
    case MSG_SysDefUserInfo: return OnDefUserInfo(MPPTR);
    case MSG_SysArgv: return OnArgv(MPPTR);
    case MSG_SysAdapters: return OnAdapters(MPPTR);
    case MSG_SysNamedPath: return OnNamedPath(MPPTR);
    case MSG_SysDumpInfo: return OnDumpInfo(MPPTR);
    case MSG_SysCmdLineText: return OnCmdLineText();
    case MSG_SysRegKeyExists: return OnRegKeyExists(MPPTR);
    case MSG_SysRegRead: return OnRegRead(MPPTR);
    case MSG_SysRegWrite: return OnRegWrite(MPPTR);
    case MSG_SysRegDelete: return OnRegDelete(MPPTR);
    case MSG_SysInstance: return MRTNVAL(m_instance);
    case MSG_SysPerfCounter: return OnPerfCounter(MPPTR);
    case MSG_SysPerfFreq: return OnPerfFreq(MPPTR);
    case MSG_SysTimerMark: return OnTimerMark();
    case MSG_SysTimerElapsed: return OnTimerElapsed();
    case MSG_SysSetRunState: m_runState = MRTNTYPE(uint32_t, MPPTR); return IM_RTN_NOTHING;
    case MSG_SysGetRunState: return MRTNVAL(m_runState);
    case MSG_SysEndApp: return OnEndApp();
    case MSG_SysTestAppFlags: return OnTestAppFlags(MPPTR);
    case MSG_SysEndLib: return OnEndLib();
    }
    return IM_RTN_IGNORED;
}

// ---- The run ---------------------------------------------------------------

void* CSystemM::OnVersionText()
{
    return const_cast<char16_t*>(m_versionText.c_str());
}

void* CSystemM::OnQuit()
{
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    if (m_shuttingDown || !mq)
        return OnEndApp();
    // The end runs later, when the queue is next delivered, so that the
    // sender's own message finishes first.
    mq->MQPost(this, MSG_SysEndApp);
    return IM_RTN_NOTHING;
}

void* CSystemM::OnEndApp()
{
    // An end sent from inside the shutdown (a manager told of it ending the
    // run once more) changes nothing: the message that runs the shutdown
    // releases this object when it is over.
    if (m_inShutdown)
        return IM_RTN_NOTHING;
    if (!m_shuttingDown)
        Shutdown();
    Release();
    return IM_RTN_NOTHING;
}

void* CSystemM::OnEndLib()
{
    m_instance = 0;
    return OnEndApp();
}

void CSystemM::Shutdown()
{
    m_shuttingDown = 1;
    m_inShutdown = true;
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQDispatch();
    ReleaseSlot(hCurTooltip);

    SendIfSet(hCmdMgr, MSG_SysShutdown);
    SendIfSet(hWinMgr, MSG_SysShutdown);
    SendIfSet(hDocMgr, MSG_SysShutdown);
    if (auto* plugins = GPObj<IDbObject>(hXPList))
        plugins->DbSendImmediate(MSG_SysShutdown, nullptr);
    SendIfSet(hApplication, MSG_SysShutdown);

    ReleaseSlot(hSettingsMgr);   // saves its file as it goes
    ReleaseSlot(hApplication);
    ReleaseSlot(hGEngine);
    ReleaseSlot(hReserved21);
    if (pgp[hWinMgr]) {
        ReleaseSlot(hIntFaceList);
        ReleaseSlot(hWinMgr);
    }
    // Each service may still use those released after it.
    for (size_t slot : {hTimeMgr, hScriptMgr, hPackMgr, hRscMgr, hRefList, hMetadata, hCodeTools, hAtrMgr,
                        hLogMgr, hGCurve, hEnumMgr, hPaletteMgr, hXPMgr, hServices, hDbMasterList})
        ReleaseSlot(slot);
    m_inShutdown = false;
}

void* CSystemM::OnStartupDone()
{
    if (auto* controls = GPObj<IDbObject>(hCtlList))
        controls->DbSendAll(MSG_AppStartupDone, nullptr);
    return IM_RTN_NOTHING;
}

void* CSystemM::OnRunQueue()
{
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    if (!mq)
        return IM_RTN_NOTHING;   // nothing would ever wake the loop
    m_queueStop = 0;
    for (;;) {
        mq->MQWait();
        // A delivery that ended the run has closed the queue and released
        // this object with it: nothing of either may be touched after it.
        if (mq->MQDispatch() || m_queueStop)
            break;
    }
    return IM_RTN_NOTHING;
}

void* CSystemM::OnTestAppFlags(MSGP)
{
    // The identity record begins with its 32-bit flags word.
    const auto* info = reinterpret_cast<const uint32_t*>(pgp[pAppInfo]);
    const uint32_t mask = MRTNTYPE(uint32_t, MPPTR);
    return MRTNVAL(info && (*info & mask) != 0);
}

void* CSystemM::OnLogMsg(uint32_t id, MSGP)
{
    IMObject* log = pgp[hLogMgr];
    return log ? log->Msg(id, MPPTR) : IM_RTN_IGNORED;
}

// ---- Memory ----------------------------------------------------------------

void* CSystemM::OnAlloc(MSGP)
{
    return std::malloc(reinterpret_cast<size_t>(MPPTR));
}

void* CSystemM::OnRealloc(MSGP)
{
    MPARMPTR(MSGS_SysRealloc*, m);
    if (!m)
        return IM_RTN_NULL;
    // A request for 0 bytes keeps a block: the C library would free the old
    // one and answer null, which callers read as "failed, old block kept".
    return std::realloc(m->ptr, m->size ? m->size : 1);
}

void* CSystemM::OnFree(MSGP)
{
    std::free(MPPTR);
    return IM_RTN_NOTHING;
}

// ---- Time and counters -----------------------------------------------------

void* CSystemM::OnGetTime(MSGP)
{
    MPARMPTR(uint64_t*, out);
    if (!out)
        return IM_RTN_FALSE;
    *out = hk::NowFileTime();
    return IM_RTN_TRUE;
}

void* CSystemM::OnTzBias(MSGP)
{
    MPARMPTR(int64_t*, out);
    if (!out)
        return IM_RTN_FALSE;
    // The offset already holds the daylight hour while daylight time is in force.
    *out = hk::TimeZoneBiasSeconds() * hk::kFileTimeTicksPerSecond;
    return IM_RTN_TRUE;
}

void* CSystemM::OnPerfCounter(MSGP)
{
    MPARMPTR(int64_t*, out);
    if (!out)
        return IM_RTN_FALSE;
    *out = hk::CounterNow();
    return IM_RTN_TRUE;
}

void* CSystemM::OnPerfFreq(MSGP)
{
    MPARMPTR(int64_t*, out);
    if (!out)
        return IM_RTN_FALSE;
    *out = hk::CounterFrequency();
    return IM_RTN_TRUE;
}

void* CSystemM::OnTimerMark()
{
    m_perfMark = hk::CounterNow();
    return IM_RTN_TRUE;
}

void* CSystemM::OnTimerElapsed()
{
    const int64_t freq = hk::CounterFrequency();
    const int64_t delta = hk::CounterNow() - m_perfMark;
    // Split so that the product cannot overflow; the answer is 32-bit, so a
    // span too long for it is held at the limit rather than wrapped.
    const int64_t micros = delta / freq * kMicrosPerSecond + delta % freq * kMicrosPerSecond / freq;
    if (micros > INT32_MAX)
        return MRTNVAL(INT32_MAX);
    if (micros < INT32_MIN)
        return MRTNVAL(INT32_MIN);
    return MRTNVAL(micros);
}
