#pragma once
// The document manager. It holds no documents: they are the children of the
// "Documents" root list, and the manager walks that list. It keeps the type
// registrations, the state of the file dialogs it starts, the switch history
// and the count of documents made through it.

#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/docs/IDocMgr.h"

// The object a message passed or answered by pointer.
inline IMObject* AsObj(void* p)
{
    return static_cast<IMObject*>(p);
}

class CDocMgr : public IDocMgr {
public:
    CDocMgr();
    ~CDocMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    // ---- types, the load road and documents (CDocMgr.cpp)
    void* OnShutdown();
    void* OnGetDocFolder();
    void* OnRegisterDocType(MSGP);
    void* OnIniLoadDoc(MSGP);
    void* OnWriteDocSet(MSGP);
    void* OnNewNamed(MSGP);
    void* OnMakeHiddenDoc(MSGP);
    void* OnLoadDoc(MSGP);
    void* OnLoadNamedDoc(MSGP);
    void* OnLoadDataDoc(MSGP);
    void* OnLoadDocCopy(MSGP);
    void* OnSave();
    void* OnPrint();
    void* OnPrintWith(MSGP);
    void* OnClose(MSGP);
    void* OnDocClosed(MSGP);
    void* OnShowView(MSGP);
    void* OnCountViewedDocs();
    void* OnFindDoc(MSGP);
    void* OnGetActiveDoc();
    void* OnGetLastLoaded();
    void* OnSetCurDoc(MSGP);
    void* OnGetCurDoc();
    void* OnSetCurCanvas(MSGP);
    void* OnGetCurCanvas();
    void* OnFindCanvas(MSGP);
    void* OnWindowActive(MSGP);
    void* OnRedrawAll();
    void* OnEraseCursors(MSGP);
    void* OnSetAutoSave();
    void* OnAutoSaveTick();
    void* OnBackupAll();
    void* OnDocRedraw();

    // ---- dialogs, switching and restoring (CDocMgrFiles.cpp)
    void* OnDlgFileResult(MSGP);
    void* OnDlgFileCancel();
    void* OnNew(MSGP);
    void* OnOpen(MSGP);
    void* OnSwitchDoc(MSGP);
    void* OnSwitchTo(MSGP);
    void* OnRestore();
    void* OnSaveAs(MSGP);
    void* OnFileNameDlg(MSGP);

    // ---- window placement (CDocMgrPlace.cpp)
    void* OnDefaultWinRect(MSGP);
    void* OnFitWinRect(MSGP);
    void* OnGetWinRect(MSGP);
    void* OnMakeDocWindow(MSGP);
    void* OnStdViews(MSGP);
    void* OnMakeWindowAtMouse(MSGP);

    // True, after an alert naming the file and the reason, when an existing
    // path is nothing a reader could open.
    static bool RefusedToOpen(ISystem* sys, const std::u16string& path);
    // The handler registered first for the path's extension, or null.
    IMObject* HandlerFor(const char16_t* path) const;
    // The extension of a path with its dot, or empty.
    static std::u16string ExtensionOf(const char16_t* path);
    // The documents of the document list, in list order.
    static std::vector<IMObject*> OpenDocuments();
    // The top-level windows that show a document.
    static std::vector<IMObject*> DocWindows(IMObject* doc);
    // The windows of a document's views.
    static std::vector<IMObject*> ViewWindows(IMObject* doc);
    // The canvas of a document's first view, or null.
    static IMObject* FirstViewCanvas(IMObject* doc);
    void CancelPopups();
    void MarkUndoLimit();
    // Fills out with the placement of the window a control lives in; false
    // when there is no such window.
    bool PlacementOf(IMObject* control, WINPLACE* out);
    // Builds the filter list for a dialog kind and initial path.
    void BuildFilters(uint32_t kind, const char16_t* initialPath);
    void StartDialog(uint32_t kind, const char16_t* name, int32_t* filterIndex);

    std::vector<MSGS_DMgrRegisterDocType> m_types;   // in registration order
    int32_t m_openFilterIndex = 1;
    int32_t m_saveFilterIndex = 1;
    IStrList* m_filters = nullptr;
    IMObject* m_lastLoaded = nullptr;
    int32_t m_openCount = 0;
    // The dialogs write the chosen name into this buffer after the request
    // returns, so it lives as long as the manager, at the size they take.
    std::vector<char16_t> m_nameBuffer;
    // The first path loaded in this run; the resource text the load road
    // once wrote it into belongs to the resource manager and stays as read.
    std::u16string m_firstPath;
    bool m_suppressWindows = false;
    bool m_switchDialogOpen = false;
    bool m_newCommand = false;
    std::vector<std::u16string> m_switchHistory;
    // Compared only, never sent to: the window may be gone since.
    IMObject* m_lastActiveWindow = nullptr;
};
