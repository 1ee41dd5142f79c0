#pragma once
// The system object (slot 1, hSystem): the framework's one road to the
// operating system for memory, time, files and folders, the key store,
// processes, the console, key state, network addresses and multimedia timers,
// and the keeper of the named paths. ISystem is a view: every method sends
// one fixed id of class 0x500.

#include <cstddef>
#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"

class IStr;

enum : uint32_t {
    MSG_SysVersionText = 0x500,
    MSG_SysQuit = 0x501,
    MSG_SysShutdown = 0x502,          // sent by the shutdown to the outer managers
    MSG_SysGetTime = 0x503,
    MSG_SysTzBias = 0x504,
    MSG_SysIsShuttingDown = 0x505,
    MSG_SysMainThread = 0x507,
    MSG_SysMainThreadId = 0x508,
    MSG_SysInitPaths = 0x509,
    MSG_SysWake = 0x50A,              // answered by the window manager, not the system object
    MSG_SysAlloc = 0x50B,
    MSG_SysRealloc = 0x50C,
    MSG_SysFree = 0x50D,
    MSG_SysMemStatus = 0x50E,
    MSG_SysStartTimer = 0x50F,
    MSG_SysStopTimer = 0x510,
    MSG_SysTimerRes = 0x511,
    MSG_SysGetEnv = 0x513,
    MSG_SysConPutChar = 0x514,
    MSG_SysConGetChar = 0x515,
    MSG_SysConPrint = 0x516,
    MSG_SysConGetLine = 0x517,
    MSG_SysShiftDown = 0x518,
    MSG_SysCtrlDown = 0x519,
    MSG_SysAltDown = 0x51A,
    MSG_SysKeyDown = 0x51B,
    MSG_SysThreadPseudoHandle = 0x51C,
    MSG_SysIsMainThread = 0x51D,
    MSG_SysFileExists = 0x51E,
    MSG_SysDeleteFile = 0x51F,
    MSG_SysFileSize = 0x520,
    MSG_SysIsReadOnly = 0x521,
    MSG_SysOpenRW = 0x522,
    MSG_SysOpenRead = 0x523,
    MSG_SysCreateFile = 0x524,
    MSG_SysReadFile = 0x525,
    MSG_SysWriteFile = 0x526,
    MSG_SysSeek = 0x527,
    MSG_SysCloseFile = 0x528,
    MSG_SysGetFileTime = 0x529,
    MSG_SysSetFileTime = 0x52A,
    MSG_SysAnswerOne = 0x52B,
    MSG_SysMoveFile = 0x52D,
    MSG_SysTempFileName = 0x52E,
    MSG_SysGetCurDir = 0x532,
    MSG_SysSetCurDir = 0x533,
    MSG_SysCreateDir = 0x534,
    MSG_SysRemoveDir = 0x535,
    MSG_SysEnumFiles = 0x536,
    MSG_SysIsFolder = 0x537,
    MSG_SysEnumDrives = 0x538,
    MSG_SysDriveFound = 0x539,        // sent to the target of 0x538
    MSG_SysFileFound = 0x53A,         // what file-group builds and font searches ask 0x536 to send
    MSG_SysStartupDone = 0x546,
    MSG_AppStartupDone = 0x547,       // sent to every control after the start
    MSG_SysSetInputLang = 0x548,
    MSG_AppGetVersion = 0x55A,        // answered by the application: wide version text
    MSG_AppGetBuildDate = 0x55B,      // answered by the application: 8-bit build date
    MSG_AppGetName = 0x55E,           // answered by the application: wide short name or null
    MSG_SysComputerName = 0x549,
    MSG_SysRunQueue = 0x54A,
    MSG_SysStopQueue = 0x54B,
    MSG_SysLoadLibrary = 0x551,
    MSG_SysFreeLibrary = 0x552,
    MSG_SysRunProgram = 0x553,
    MSG_SysIPTable = 0x555,
    MSG_SysDefUserInfo = 0x556,
    MSG_SysArgv = 0x557,
    MSG_SysAdapters = 0x558,
    MSG_SysNamedPath = 0x559,
    MSG_SysDumpInfo = 0x55C,
    MSG_SysCmdLineText = 0x55D,
    MSG_SysRegKeyExists = 0x564,
    MSG_SysRegRead = 0x565,
    MSG_SysRegWrite = 0x566,
    MSG_SysRegDelete = 0x567,
    MSG_SysInstance = 0x568,
    MSG_SysPerfCounter = 0x5BF,
    MSG_SysPerfFreq = 0x5C0,
    MSG_SysTimerMark = 0x5C1,
    MSG_SysTimerElapsed = 0x5C2,
    MSG_SysHoldTimer = 0x5C3,         // a periodic timer's next expiries pass without a call for now
    MSG_SysTakeHeldTimer = 0x5C4,     // the held expiries that came, answered instead of called
    MSG_SysSetRunState = 0x5E7,
    MSG_SysGetRunState = 0x5E8,
    MSG_SysEndApp = 0x5E9,
    MSG_SysTestAppFlags = 0x5EA,
    MSG_SysEndLib = 0x5EB,
};

// Every path the system object keeps or hands back holds at most this many
// UTF-16 units, the terminating 0 included.
constexpr size_t kSysPathMax = 260;

// A file handle of the file messages; kSysInvalidHandle when none.
using SysHandle = intptr_t;
constexpr SysHandle kSysInvalidHandle = -1;

// Roots of the key store (the values the registry's predefined keys had).
enum SysRegRoot : uintptr_t {
    REGROOT_CLASSES = 0x80000000u,
    REGROOT_CURRENT_USER = 0x80000001u,
    REGROOT_LOCAL_MACHINE = 0x80000002u,
    REGROOT_USERS = 0x80000003u,
};

// Kinds of key-store values.
enum SysRegKind : uint32_t {
    REGKIND_NONE = 0,
    REGKIND_SZ = 1,
    REGKIND_EXPAND_SZ = 2,
    REGKIND_BINARY = 3,
    REGKIND_DWORD = 4,
    REGKIND_MULTI_SZ = 7,
    REGKIND_QWORD = 11,
};

// Attribute bits of the record that 0x536 sends for each entry.
enum : uint32_t {
    SYSFILE_SYSTEM = 0x01,
    SYSFILE_HIDDEN = 0x02,
    SYSFILE_FOLDER_START = 0x04,
    SYSFILE_FILE = 0x08,
    SYSFILE_READONLY = 0x10,
    SYSFILE_FOLDER_END = 0x20,
};

// Kinds of drives that 0x538 reports.
enum SysDriveKind : uint32_t {
    SYSDRIVE_OTHER = 0,
    SYSDRIVE_REMOVABLE = 1,
    SYSDRIVE_FIXED = 2,
    SYSDRIVE_OPTICAL = 3,
    SYSDRIVE_NETWORK = 4,
};

// Message records, fields in declaration order.
struct MSGS_SysRealloc {          // 0x50C
    void* ptr;
    size_t size;
};

struct MSGS_SysMemStatus {        // 0x50E
    uint32_t length;              // set to 127
    uint32_t memoryLoad;          // percent
    uint64_t totalPhys;
    uint64_t availPhys;
    uint64_t totalPageFile;
    uint64_t availPageFile;
    uint64_t totalVirtual;
    uint64_t availVirtual;
};

struct MSGS_SysStartTimer {       // 0x50F
    IMObject* target;
    uint32_t msg;
    double seconds;
    uint8_t periodic;
    void* parm;
};

// A running multimedia timer, the answer of 0x50F; 0x510 takes it back.
struct SysTimerRec {
    uint32_t spare;
    IMObject* target;
    void* parm;
    uint32_t msg;
    uint32_t timerId;
    uint8_t periodic;
};

// The parameter of 0x5C3: the timer's next `expiries` expiries are held (0
// ends a hold). The timer thread sleeps through them and calls them in a row
// at the first expiry after them, unless 0x5C4 (parameter: the timer) takes
// the ones whose time has come first and answers their number. Either may be
// sent from any thread, the timer's own delivery included.
struct MSGS_SysHoldTimer {        // 0x5C3
    SysTimerRec* timer;
    uint32_t expiries;
};

struct MSGS_SysConGetLine {       // 0x517
    char16_t* buffer;
    uint32_t size;                // in characters, the terminating 0 included
};

struct MSGS_SysCreateFile {       // 0x524
    const char16_t* path;
};

struct MSGS_SysFileIO {           // 0x525, 0x526
    SysHandle file;
    void* buffer;
    uint32_t size;
};

struct MSGS_SysSeek {             // 0x527
    SysHandle file;
    int32_t offset;
    uint32_t origin;              // 1 the current place, 2 the end, else the start
};

struct MSGS_SysFileTime {         // 0x529, 0x52A
    const char16_t* path;
    uint64_t* time;               // 100-ns steps since 1601-01-01 UTC
};

struct MSGS_SysMoveFile {         // 0x52D
    const char16_t* from;
    const char16_t* to;
};

struct MSGS_SysEnumFiles {        // 0x536
    IMObject* target;
    uint32_t msg;
    const char16_t* folder;
    const char16_t* patterns;     // wildcard patterns separated by ';'
    uint8_t recursive;
    int32_t level;
};

struct MSGS_SysFileFound {        // what the target of 0x536 receives
    const char16_t* path;
    uint32_t bits;                // SYSFILE_ bits
    int32_t level;
};

struct MSGS_SysDriveFound {       // 0x539
    const char16_t* root;
    uint32_t kind;                // SysDriveKind
};

struct MSGS_SysRunProgram {       // 0x553
    const char16_t* path;
    const char16_t* args;         // or null
    uint8_t wait;
};

struct MSGS_SysDefUserInfo {      // 0x556; each buffer holds kSysPathMax units
    char16_t* name;
    char16_t* company;
};

struct MSGS_SysAdapters {         // 0x558
    uint8_t* buffer;
    uint32_t size;                // bytes; 6 per adapter
};

struct MSGS_SysNamedPath {        // 0x559
    const char16_t* name;
    char16_t* out;                // kSysPathMax units, or null
};

struct MSGS_SysRegKey {           // 0x564
    uintptr_t root;
    const char16_t* subKey;
};

struct MSGS_SysRegRead {          // 0x565
    uintptr_t root;
    const char16_t* subKey;
    const char16_t* valueName;
    void* data;                   // or null to ask for the size
    uint32_t* size;               // in: room at data; out: the value's size
    uint32_t* type;               // out: the value's kind; may be null
};

struct MSGS_SysRegWrite {         // 0x566
    uintptr_t root;
    const char16_t* subKey;
    const char16_t* valueName;
    const void* data;
    uint32_t size;
    uint32_t type;
};

struct MSGS_SysRegDelete {        // 0x567
    uintptr_t root;
    const char16_t* subKey;
    const char16_t* valueName;
};

class KV_EXPORT ISystem : public IMObject {
public:
    // Memory.
    void* SysAlloc(size_t size) { return Msg(MSG_SysAlloc, MsgParm(size)); }
    void* SysRealloc(void* ptr, size_t size)
    {
        MSGS_SysRealloc m{ptr, size};
        return Msg(MSG_SysRealloc, &m);
    }
    void SysFree(void* ptr) { Msg(MSG_SysFree, ptr); }
    uint32_t SysMemStatus(MSGS_SysMemStatus* out) { return MsgU32(Msg(MSG_SysMemStatus, out)); }

    // Time and counters.
    void SysGetTime(uint64_t* out) { Msg(MSG_SysGetTime, out); }
    void SysTzBias(int64_t* out) { Msg(MSG_SysTzBias, out); }
    void SysPerfCounter(int64_t* out) { Msg(MSG_SysPerfCounter, out); }
    void SysPerfFreq(int64_t* out) { Msg(MSG_SysPerfFreq, out); }
    void SysTimerMark() { Msg(MSG_SysTimerMark, nullptr); }
    int32_t SysTimerElapsed() { return MsgI32(Msg(MSG_SysTimerElapsed, nullptr)); }
    // A one-shot timer frees its record after its delivery, a periodic one
    // after the target's first answer 0: the record must not be stopped
    // after that.
    SysTimerRec* SysStartTimer(MSGS_SysStartTimer* m) { return static_cast<SysTimerRec*>(Msg(MSG_SysStartTimer, m)); }
    void SysStopTimer(SysTimerRec* timer) { Msg(MSG_SysStopTimer, timer); }
    void SysHoldTimer(SysTimerRec* timer, uint32_t expiries)
    {
        MSGS_SysHoldTimer m{timer, expiries};
        Msg(MSG_SysHoldTimer, &m);
    }
    uint32_t SysTakeHeldTimer(SysTimerRec* timer) { return MsgU32(Msg(MSG_SysTakeHeldTimer, timer)); }
    uint32_t SysTimerRes() { return MsgU32(Msg(MSG_SysTimerRes, nullptr)); }

    // State of the run.
    const char16_t* SysVersionText() { return static_cast<const char16_t*>(Msg(MSG_SysVersionText, nullptr)); }
    bool SysIsShuttingDown() { return MsgBool(Msg(MSG_SysIsShuttingDown, nullptr)); }
    bool SysIsMainThread() { return MsgBool(Msg(MSG_SysIsMainThread, nullptr)); }
    uint32_t SysMainThreadId() { return MsgU32(Msg(MSG_SysMainThreadId, nullptr)); }
    int32_t SysInstance() { return MsgI32(Msg(MSG_SysInstance, nullptr)); }
    void SysSetRunState(uint32_t v) { Msg(MSG_SysSetRunState, MsgParm(v)); }
    uint32_t SysGetRunState() { return MsgU32(Msg(MSG_SysGetRunState, nullptr)); }
    bool SysTestAppFlags(uint32_t mask) { return MsgBool(Msg(MSG_SysTestAppFlags, MsgParm(mask))); }
    void* SysMainThread() { return Msg(MSG_SysMainThread, nullptr); }
    void* SysThreadPseudoHandle() { return Msg(MSG_SysThreadPseudoHandle, nullptr); }
    void SysSetInputLang(int32_t v) { Msg(MSG_SysSetInputLang, MsgResult(v)); }
    bool SysAnswerOne() { return MsgBool(Msg(MSG_SysAnswerOne, nullptr)); }
    void SysStartupDone() { Msg(MSG_SysStartupDone, nullptr); }
    void SysDumpInfo(IStr* out) { Msg(MSG_SysDumpInfo, out); }
    // The queue loop of programs without a window manager: delivers the main
    // queue until SysStopQueue.
    void SysRunQueue() { Msg(MSG_SysRunQueue, nullptr); }
    void SysStopQueue() { Msg(MSG_SysStopQueue, nullptr); }
    // The end of the run. Each may release the system object: the caller
    // must not use it afterwards.
    void SysQuit() { Msg(MSG_SysQuit, nullptr); }
    void SysEndApp() { Msg(MSG_SysEndApp, nullptr); }
    void SysEndLib() { Msg(MSG_SysEndLib, nullptr); }

    // Files and folders.
    bool SysFileExists(const char16_t* path) { return MsgBool(Msg(MSG_SysFileExists, const_cast<char16_t*>(path))); }
    bool SysDeleteFile(const char16_t* path) { return MsgBool(Msg(MSG_SysDeleteFile, const_cast<char16_t*>(path))); }
    uint32_t SysFileSize(const char16_t* path) { return MsgU32(Msg(MSG_SysFileSize, const_cast<char16_t*>(path))); }
    bool SysIsReadOnly(const char16_t* path) { return MsgBool(Msg(MSG_SysIsReadOnly, const_cast<char16_t*>(path))); }
    bool SysIsFolder(const char16_t* path) { return MsgBool(Msg(MSG_SysIsFolder, const_cast<char16_t*>(path))); }
    SysHandle SysOpenRW(const char16_t* path) { return Handle(Msg(MSG_SysOpenRW, const_cast<char16_t*>(path))); }
    SysHandle SysOpenRead(const char16_t* path) { return Handle(Msg(MSG_SysOpenRead, const_cast<char16_t*>(path))); }
    SysHandle SysCreateFile(const char16_t* path)
    {
        MSGS_SysCreateFile m{path};
        return Handle(Msg(MSG_SysCreateFile, &m));
    }
    uint32_t SysReadFile(SysHandle file, void* buffer, uint32_t size)
    {
        MSGS_SysFileIO m{file, buffer, size};
        return MsgU32(Msg(MSG_SysReadFile, &m));
    }
    bool SysWriteFile(SysHandle file, const void* buffer, uint32_t size)
    {
        MSGS_SysFileIO m{file, const_cast<void*>(buffer), size};
        return MsgBool(Msg(MSG_SysWriteFile, &m));
    }
    bool SysSeek(SysHandle file, int32_t offset, uint32_t origin)
    {
        MSGS_SysSeek m{file, offset, origin};
        return MsgBool(Msg(MSG_SysSeek, &m));
    }
    void SysCloseFile(SysHandle file) { Msg(MSG_SysCloseFile, reinterpret_cast<void*>(file)); }
    bool SysGetFileTime(const char16_t* path, uint64_t* time)
    {
        MSGS_SysFileTime m{path, time};
        return MsgBool(Msg(MSG_SysGetFileTime, &m));
    }
    bool SysSetFileTime(const char16_t* path, uint64_t* time)
    {
        MSGS_SysFileTime m{path, time};
        return MsgBool(Msg(MSG_SysSetFileTime, &m));
    }
    bool SysMoveFile(const char16_t* from, const char16_t* to)
    {
        MSGS_SysMoveFile m{from, to};
        return MsgBool(Msg(MSG_SysMoveFile, &m));
    }
    bool SysTempFileName(char16_t* out) { return MsgBool(Msg(MSG_SysTempFileName, out)); }
    const char16_t* SysGetCurDir() { return static_cast<const char16_t*>(Msg(MSG_SysGetCurDir, nullptr)); }
    bool SysSetCurDir(const char16_t* path) { return MsgBool(Msg(MSG_SysSetCurDir, const_cast<char16_t*>(path))); }
    bool SysCreateDir(const char16_t* path) { return MsgBool(Msg(MSG_SysCreateDir, const_cast<char16_t*>(path))); }
    bool SysRemoveDir(const char16_t* path) { return MsgBool(Msg(MSG_SysRemoveDir, const_cast<char16_t*>(path))); }
    int32_t SysEnumFiles(MSGS_SysEnumFiles* m) { return MsgI32(Msg(MSG_SysEnumFiles, m)); }
    bool SysEnumDrives(IMObject* target) { return MsgBool(Msg(MSG_SysEnumDrives, target)); }

    // Named paths: the value of a name such as u"%UserAppData", or the name
    // itself when it is none of the kept paths.
    const char16_t* SysNamedPath(const char16_t* name, char16_t* out = nullptr)
    {
        MSGS_SysNamedPath m{name, out};
        return static_cast<const char16_t*>(Msg(MSG_SysNamedPath, &m));
    }
    void SysInitPaths() { Msg(MSG_SysInitPaths, nullptr); }

    // The key store. Text values (kinds 1 and 2) are UTF-16 with their 0.
    bool SysRegKeyExists(uintptr_t root, const char16_t* subKey)
    {
        MSGS_SysRegKey m{root, subKey};
        return MsgBool(Msg(MSG_SysRegKeyExists, &m));
    }
    bool SysRegRead(MSGS_SysRegRead* m) { return MsgBool(Msg(MSG_SysRegRead, m)); }
    bool SysRegWrite(MSGS_SysRegWrite* m) { return MsgBool(Msg(MSG_SysRegWrite, m)); }
    bool SysRegDelete(uintptr_t root, const char16_t* subKey, const char16_t* valueName)
    {
        MSGS_SysRegDelete m{root, subKey, valueName};
        return MsgBool(Msg(MSG_SysRegDelete, &m));
    }
    void SysDefUserInfo(char16_t* name, char16_t* company)
    {
        MSGS_SysDefUserInfo m{name, company};
        Msg(MSG_SysDefUserInfo, &m);
    }

    // Modules and programs.
    void* SysLoadLibrary(const char16_t* path) { return Msg(MSG_SysLoadLibrary, const_cast<char16_t*>(path)); }
    void SysFreeLibrary(void* module) { Msg(MSG_SysFreeLibrary, module); }
    bool SysRunProgram(const char16_t* path, const char16_t* args, bool wait)
    {
        MSGS_SysRunProgram m{path, args, static_cast<uint8_t>(wait ? 1 : 0)};
        return MsgBool(Msg(MSG_SysRunProgram, &m));
    }
    char16_t** SysArgv(int* count) { return static_cast<char16_t**>(Msg(MSG_SysArgv, count)); }
    IStr* SysCmdLineText() { return static_cast<IStr*>(Msg(MSG_SysCmdLineText, nullptr)); }
    IStr* SysGetEnv(const char16_t* name) { return static_cast<IStr*>(Msg(MSG_SysGetEnv, const_cast<char16_t*>(name))); }

    // The machine.
    void SysComputerName(char16_t* out) { Msg(MSG_SysComputerName, out); }
    uint32_t SysIPTable() { return MsgU32(Msg(MSG_SysIPTable, nullptr)); }
    uint32_t SysAdapters(uint8_t* buffer, uint32_t size)
    {
        MSGS_SysAdapters m{buffer, size};
        return MsgU32(Msg(MSG_SysAdapters, &m));
    }

    // The console and the keyboard.
    void SysConPutChar(char16_t c) { Msg(MSG_SysConPutChar, MsgParm(c)); }
    int32_t SysConGetChar(bool echo) { return MsgI32(Msg(MSG_SysConGetChar, MsgParmBool(echo))); }
    void SysConPrint(const char16_t* text) { Msg(MSG_SysConPrint, const_cast<char16_t*>(text)); }
    // One line into the buffer; the buffer, or null at the end of input.
    char16_t* SysConGetLine(char16_t* buffer, uint32_t size)
    {
        MSGS_SysConGetLine m{buffer, size};
        return static_cast<char16_t*>(Msg(MSG_SysConGetLine, &m));
    }
    bool SysShiftDown() { return MsgBool(Msg(MSG_SysShiftDown, nullptr)); }
    bool SysCtrlDown() { return MsgBool(Msg(MSG_SysCtrlDown, nullptr)); }
    bool SysAltDown() { return MsgBool(Msg(MSG_SysAltDown, nullptr)); }
    bool SysKeyDown(uint32_t vk) { return MsgBool(Msg(MSG_SysKeyDown, MsgParm(vk))); }

private:
    static SysHandle Handle(void* r) { return static_cast<SysHandle>(reinterpret_cast<intptr_t>(r)); }
};

// The system object of this process, or null before it is made.
inline ISystem* KvSystem()
{
    return GPObj<ISystem>(hSystem);
}

// Memory blocks through the system object; usable from every deliverable.
inline void* SysAlloc(size_t size)
{
    return KvSystem()->SysAlloc(size);
}
inline void* SysRealloc(void* ptr, size_t size)
{
    return KvSystem()->SysRealloc(ptr, size);
}
inline void SysFree(void* ptr)
{
    KvSystem()->SysFree(ptr);
}

// Makes the system object alone, without the core services, and stores it in
// slot 1. It keeps its own state (named paths, main thread, timer resolution);
// releasing it clears slot 1.
BASEKIT_API ISystem* MakeSystemObject(int32_t instance);
