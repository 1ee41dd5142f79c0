#pragma once
// The system object. Its state is the process's view of the platform: the
// named paths, the main thread, the timer resolution and the run flags.
// Every platform call goes through the host layer.

#include <cstdint>
#include <string>
#include <vector>

#include "basekit/core/MsgVocab.h"
#include "basekit/system/ISystem.h"
#include "hostkit/TimerThread.h"

class CSystemM : public ISystem {
public:
    explicit CSystemM(int32_t instance);
    ~CSystemM() override;

    void* Msg(uint32_t id, void* parm) override;

    // Makes the core services in their fixed order (CSystemMStartup.cpp).
    void StartCore();

    // The named paths in the order they are kept.
    enum PathSlot : uint32_t {
        kAppPath,
        kInstalledAt,
        kLogicalPgmPath,
        kDesktop,
        kAppData,
        kUserAppData,
        kDocuments,
        kRscPath,
        kStartMenu,
        kFonts,
        kDebugScratch,
        kInstallTo,
        kPathCount,
    };

private:
    // The run (CSystemM.cpp).
    void* OnVersionText();
    void* OnQuit();
    void* OnEndApp();
    void* OnEndLib();
    void* OnStartupDone();
    void* OnRunQueue();
    void* OnTestAppFlags(MSGP);
    void* OnLogMsg(uint32_t id, MSGP);
    void Shutdown();

    // Memory, time and counters (CSystemM.cpp).
    void* OnAlloc(MSGP);
    void* OnRealloc(MSGP);
    void* OnFree(MSGP);
    void* OnGetTime(MSGP);
    void* OnTzBias(MSGP);
    void* OnPerfCounter(MSGP);
    void* OnPerfFreq(MSGP);
    void* OnTimerMark();
    void* OnTimerElapsed();

    // Files, folders, drives, modules and programs (CSystemMFiles.cpp).
    void* OnFileExists(MSGP);
    void* OnDeleteFile(MSGP);
    void* OnFileSize(MSGP);
    void* OnIsReadOnly(MSGP);
    void* OnOpen(uint32_t id, MSGP);
    void* OnReadFile(MSGP);
    void* OnWriteFile(MSGP);
    void* OnSeek(MSGP);
    void* OnCloseFile(MSGP);
    void* OnGetFileTime(MSGP);
    void* OnSetFileTime(MSGP);
    void* OnMoveFile(MSGP);
    void* OnTempFileName(MSGP);
    void* OnGetCurDir();
    void* OnSetCurDir(MSGP);
    void* OnCreateDir(MSGP);
    void* OnRemoveDir(MSGP);
    void* OnEnumFiles(MSGP);
    void* OnIsFolder(MSGP);
    void* OnEnumDrives(MSGP);
    void* OnLoadLibrary(MSGP);
    void* OnFreeLibrary(MSGP);
    void* OnRunProgram(MSGP);
    std::string ExpandedHostPath(const char16_t* spec);
    // The folder walk below an expanded folder: host paths as found.
    void WalkFolder(const MSGS_SysEnumFiles& m, std::string folder, int32_t level);

    // Named paths, the command line and the environment (CSystemMPaths.cpp).
    void* OnInitPaths();
    void* OnNamedPath(MSGP);
    void* OnArgv(MSGP);
    void* OnCmdLineText();
    void* OnDumpInfo(MSGP);
    void* OnGetEnv(MSGP);
    void InitPaths();
    void SetPath(PathSlot slot, std::u16string value);
    const std::u16string* FindNamedPath(const char16_t* name) const;
    void LoadArguments();

    // The key store, the console, the keyboard, the machine and the
    // multimedia timers (CSystemMHost.cpp).
    void* OnRegKeyExists(MSGP);
    void* OnRegRead(MSGP);
    void* OnRegWrite(MSGP);
    void* OnRegDelete(MSGP);
    void* OnDefUserInfo(MSGP);
    void* OnConPutChar(MSGP);
    void* OnConGetChar(MSGP);
    void* OnConPrint(MSGP);
    void* OnConGetLine(MSGP);
    void* OnKeyDown(uint32_t vk);
    void* OnMemStatus(MSGP);
    void* OnComputerName(MSGP);
    void* OnIPTable();
    void* OnAdapters(MSGP);
    void* OnStartTimer(MSGP);
    void* OnStopTimer(MSGP);
    void* OnHoldTimer(MSGP);
    void* OnTakeHeldTimer(MSGP);
    static void TimerExpired(uint32_t timerId, void* context);
    void InitTimerResolution();

    // Fields in the order the system keeps them.
    int32_t m_instance;
    int32_t m_inputLang = 1;
    uintptr_t m_mainThread = 0;
    uint32_t m_mainThreadId = 0;
    uint32_t m_netAddress = 0;
    uint8_t m_debugPaths = 0;
    std::u16string m_paths[kPathCount];
    uint32_t m_timerRes = 0;
    uint32_t m_wantedRes = 10;
    void* m_threadPseudoHandle = nullptr;
    uint8_t m_queueStop = 0;

    // Run state.
    uint8_t m_shuttingDown = 0;
    bool m_inShutdown = false;       // while Shutdown runs
    uint32_t m_runState = 0;
    int64_t m_perfMark = 0;
    std::u16string m_curDir;
    std::u16string m_versionText;
    std::vector<std::u16string> m_args;
    std::vector<char16_t*> m_argv;
    bool m_argsLoaded = false;
    hk::TimerThread m_timerThread;
};
