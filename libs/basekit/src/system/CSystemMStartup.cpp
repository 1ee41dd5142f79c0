// The core's start-up: the system object makes the core services in the
// order every later service relies on. A service may use those made before
// it while it is being made, and those released after it while it goes.

#include "system/CSystemM.h"

#include "basekit/attributes/IAtrMgr.h"
#include "basekit/attributes/IRefList.h"
#include "basekit/codetools/ICodeTools.h"
#include "basekit/core/GPShared.h"
#include "basekit/dictionary/IEnumMgr.h"
#include "basekit/geometry/IGCurve.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/metadata/IMetadata.h"
#include "basekit/packs/IPackMgr.h"
#include "basekit/palette/IPaletteMgr.h"
#include "basekit/plugins/IXPMgr.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/scripts/IScriptMgr.h"
#include "basekit/services/Services.h"
#include "basekit/settings/ISettingsMgr.h"
#include "basekit/startup/CoreStartup.h"
#include "basekit/timers/ITimeMgr.h"
#include "basekit/tree/CDbMasterList.h"

ISystem* MakeCSystemM(int instance)
{
    // The constructor is step 1 and keeps the system's own state: the named
    // paths, the main thread and its pseudo-handle, the timer resolution.
    auto* sys = new CSystemM(instance);
    sys->StartCore();
    return sys;
}

ISystem* InitConApp()
{
    return MakeCSystemM(0);
}

void CSystemM::StartCore()
{
    pgp[hServices] = MakeServices();
    MakeSettingsMgr();   // stores itself in slot 59
    pgp[hLogMgr] = MakeLogMgr();
    if (m_debugPaths)
        KvLogStr(u"Using debug paths.", nullptr);
    pgp[hDbMasterList] = DbInitMasterList();   // and the root lists, slots 71 to 80
    GPPublish(hMsgQueue, MakeMsgQueue2(MQTYPE_OWNER));
    pgp[hXPMgr] = MakeXPMgr();
    pgp[hPaletteMgr] = MakePaletteMgr();
    MakeEnumMgr();       // stores itself in slot 48
    MakeGCurve();        // stores itself in slot 12
    MakeAtrMgr();        // stores itself in slot 34
    pgp[hPackMgr] = MakePackMgr();
    MakeRscMgr();        // stores itself in slot 5; walks the packs made so far
    MakeMetadata();      // stores itself in slot 32
    MakeCodeTools();     // stores itself in slot 57
    pgp[hScriptMgr] = MakeScriptMgr();
    pgp[hRefList] = MakeRefList(kRefListSlots);
    // The timer resolution was set with the system's own state; the timer
    // manager comes last and starts its clock at once.
    MakeTimeMgr();       // stores itself in slot 30
}
