#pragma once
// The drawing plug-in object: it hangs in the "XP Plug-Ins" list under the
// plug-in's id, registers the drawing document types with the document
// manager and then handles them: the manager asks it for new, opened, hidden
// and data documents, each a CKvwFile.

#include <basekit.h>
#include <drawkit.h>

class CKvwFile;

// The drawing plug-in's object kind.
constexpr uint32_t kKvwDbObjType = 0x10002;

class CKvwDb : public CDbObject {
public:
    explicit CKvwDb(void* module);

    void* Msg(MSGDISPATCH) override;

private:
    void RegisterTypes();
    static bool IsSiblingVariant();

    void* OnTypeNew(MSGP);
    void* OnMakeHiddenDoc(MSGP);
    void* OnTypeOpen(MSGP);
    void* OnLoadDataDoc(MSGP);
    void* OnNewFromTemplate(MSGP);
    void* OnOpenViewWindow(MSGP);
};

// Makes the plug-in object when the library is linked into a host directly.
extern "C" KV_EXPORT void InitKvwDb();
