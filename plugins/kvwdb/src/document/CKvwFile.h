#pragma once
// The drawing document: the object behind IDocFile that commands, dialogs
// and drawing objects talk to. It owns the object lists of one drawing, the
// 256 table slots, the id index, the object cache and the named-object index,
// and the state flags of one open file. Its one handler publishes every
// message to its subscribers first, then routes it by class to the object
// tree, the tables, the cache and the index, then answers its own ids, and
// hands every other id to the header in table slot 0.

#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>
#include <drawkit.h>

namespace hk {
struct FileOps;
}
class IIndex;
class IDbList;
class ISubscribe;

// The drawing document's object kind.
constexpr uint32_t kKvwFileObjType = 0x50002;

// List ids of the document's five lists.
enum : uint32_t {
    KVWLIST_IBLOCKS = 0x28001,
    KVWLIST_SYMDEFS = 0x28002,
    KVWLIST_ENTITIES = 0x28003,
    KVWLIST_VIEWS = 0x28004,
    KVWLIST_NOSAVE = 0x28005,
};

// Numbers of the menus a document names.
constexpr uint32_t kKvwObjectMenu = 108;
constexpr uint32_t kKvwCircularMenu = 201;

class CKvwFile : public IDocFile {
public:
    CKvwFile();
    ~CKvwFile() override;
    CKvwFile(const CKvwFile&) = delete;
    CKvwFile& operator=(const CKvwFile&) = delete;

    void* Msg(MSGDISPATCH) override;

    // The drawing document behind an object, or null when it is another kind.
    static CKvwFile* From(IMObject* doc);

    // Set by the file reader for version-6 and version-7 files whose ids
    // are not to be kept; the record readers ask for it by message
    // (MSG_DocIsOldFile).
    bool OldFile() const { return m_oldFile != 0; }
    void SetOldFile(bool old) { m_oldFile = old ? 1 : 0; }

    // The file reader's and writer's view of the open file's state.
    void SetLoading(bool on) { m_loading = on ? 1 : 0; }
    IMObject* CommonSheet() const { return m_commonSheet; }
    void SetCommonSheet(IMObject* sheet) { m_commonSheet = sheet; }
    uint8_t* FileHeader() { return m_fileHeader; }
    bool ReadOnly() const { return m_readOnly != 0; }
    bool QuietSave() const { return m_quietSave != 0; }
    void SetQuietSave(bool quiet) { m_quietSave = quiet ? 1 : 0; }
    void ClearModified() { m_modified = 0; }
    // While a file is read: the highest id its records may keep (answered
    // to MSG_DocIdCeiling, with the claim of MSG_DocIdClaim); 0 when
    // nothing is read.
    void SetIdCeiling(uint32_t ceiling) { m_idCeiling = ceiling; m_idClaim = 0; }
    // Whether the user has been told that a redraw drew the drawing
    // simplified (MSG_DocTellSimplified).
    bool ToldSimplified() const { return m_toldSimplified; }
    bool Modified() const { return m_modified != 0; }

    // The safe save (file/CKvwFileSave.cpp). The prior-copy flag asks for
    // the old file to be kept under its ".prior" name at the next save.
    bool PriorCopyPending() const { return m_backupPending != 0; }
    void SetPriorCopyPending(bool on) { m_backupPending = on ? 1 : 0; }
    // Checks the image's record chain and removes its empty sub-lists;
    // false (with an alert posted) when the lengths do not chain.
    bool PurgeScan(IArray* image, uint32_t headerSize, const char16_t* expanded);
    // The prior-copy name of a file name: ".prior" before its extension.
    // False when the name is itself a prior copy.
    static bool KeepPriorCopy(const char16_t* name, std::u16string* prior);
    // The file operations the save makes; a test makes one of them fail.
    void SetFileOps(const hk::FileOps* ops) { m_fileOps = ops; }

private:
    void* Route(uint32_t id, void* parm);
    void* OnOwnId(uint32_t id, void* parm, bool* handled);
    void* OnOwnDocId(uint32_t id, void* parm, bool* handled);
    void* OnFileId(uint32_t id, void* parm, bool* handled);
    void* OnViewId(uint32_t id, void* parm, bool* handled);
    void* OnQueryId(uint32_t id, void* parm, bool* handled);
    void* OnTellSimplified();
    void* OnIdClaim(void* parm);
    void* ToTable(uint32_t slot, uint32_t id, void* parm);
    void* OnColorDef(uint32_t id, void* parm);
    void* ToHeader(uint32_t id, void* parm);

    void* OnSetIBlock(MSGP);
    void* OnGetIBlock(MSGP);
    void* OnGetEntEnum(MSGP);
    void* OnPostLoad(MSGP);
    void* OnMakeEnt(MSGP);
    void* OnEditEnt(MSGP);
    void* OnProperties(MSGP);
    void* OnScriptText(MSGP);
    void* OnEnumData(MSGP);
    void* OnRelease();
    void* OnMenuSet();

    // New, open, save and close.
    void* OnSetName(MSGP);
    void* OnInitNew(MSGP);
    void* OnInitNewHidden(MSGP);
    void* OnOpen(MSGP);
    void* OnNewFromTemplate(MSGP);
    void* OnLoad(MSGP);
    void* OnSave();
    void* OnSaveAs(MSGP);
    void* OnSaveIfModified();
    void* OnQueryClose(MSGP);
    void* OnAskResult(MSGP);
    void* OnCloseViaMgr();
    void* OnDesktopShortcut();
    void* OnGetWorkPath();
    bool StartNew(const char16_t* name);
    bool ReadNamedFile();
    bool SaveUnder(const char16_t* name);
    void TellPlugins();
    void SetFileVersion(uint32_t version);

    // Views, redrawing and the command cursor.
    void* OnShowView(MSGP);
    void* OnNewView(MSGP);
    void* OnViewClosed();
    void* OnRedraw();
    void* OnRefreshViews();
    void* OnDrawEnt(MSGP);
    void* OnDrawCursor(MSGP);
    void* OnEraseCursor(MSGP);
    void* OnEnumViews(MSGP);
    void* OnForEachView(MSGP);
    void* OnSaveViews(MSGP);
    void* OnRestoreView(MSGP);
    std::vector<IMObject*> Views();
    IMObject* ViewShowing(IMObject* sheet);
    void ShowView(WINPLACE* placement, uintptr_t kind, IMObject* sheet);

    // Printing.
    void* OnPrint();
    void* OnPrintWith(MSGP);
    void* OnPrintRun();
    void* OnGetPixelScale();
    void PrintPage(IMObject* printMgr, IGeoProc* gdraw);
    void HoldPrintList(IMObject* list);

    // Sheets, symbol definitions and queries.
    void* OnGetCurSheet();
    void* OnNewSheet(MSGP);
    void* OnFindSheet(MSGP);
    void* OnEnumSheets(MSGP);
    void* OnSetCommonSheet(MSGP);
    void* OnSubstCurSheet(MSGP);
    void* OnFindSymDef(MSGP);
    void* OnDeleteSymDef(MSGP);
    void* OnMarkUsed();
    void* OnAddCopy(MSGP);
    void* OnFindTag(MSGP);
    void* OnFindToolbar(MSGP);
    template <typename Fn>
    IMObject* EachObject(Fn&& fn);
    void* OnDeselectAll();
    void* OnHasEntKind(MSGP);

    void LeaveGlobalSlots();

    void* SaveDrawingFile(MSGP);
    // Takes away the temporary files that saves of the drawing cut short
    // left beside it; a save still writing keeps its own.
    void RemoveSaveLeftovers();
    void* ReadOnlySaveAlert(MSGP);
    void PostSaveAlert(IStr* message);

    IStr* m_name = nullptr;
    IMObject* m_defaultContainer = nullptr;   // not held
    ISubscribe* m_subs = nullptr;
    bool m_subscribed = false;   // a subscriber was left after the last publication
    uint32_t m_popupMenu = 1;
    uint32_t m_viewCount = 0;
    uint32_t m_pixelScale = 1;
    uint8_t m_loading = 0;
    uint8_t m_closing = 0;
    uint8_t m_printing = 0;
    uint8_t m_oldFile = 0;
    uint8_t m_backupPending = 1;
    uint8_t m_modified = 0;
    uint8_t m_quietSave = 0;
    uint8_t m_askedForExit = 0;   // the open question came from EXIT
    uint8_t m_readOnly = 0;
    // Read-only only because the file it was read from may not be written:
    // the drawing may still be saved under another name.
    uint8_t m_fileReadOnly = 0;
    // The last save failure the user was told of, until a save goes through
    // with nothing to say: the automatic save tells the same one once.
    std::u16string m_saidSaveFailure;
    // Whether the user allowed this drawing's outside events to run; kept
    // for the open document only, never saved.
    uint8_t m_eventsAllowed = 0;
    bool m_toldSimplified = false;
    uint32_t m_idCeiling = 0;
    uint32_t m_idClaim = 0;
    IDbList* m_iblocks = nullptr;             // the lists are children of the document
    IDbList* m_symDefs = nullptr;
    IDbList* m_entities = nullptr;
    IMObject* m_commonSheet = nullptr;
    // What the next job prints, counted from the request until another
    // request or the document's end: the print dialog may stay up while
    // the owner of a named object closes it.
    ObjRef<IMObject> m_printList;
    IDbList* m_views = nullptr;
    IDbList* m_noSave = nullptr;
    IMObject* m_iblock[IBLOCK_COUNT] = {};    // held by the "IBlocks" list
    IIndex* m_index = nullptr;
    INamedObjIdx* m_namedIdx = nullptr;
    IObjCache* m_cache = nullptr;
    uint8_t m_fileHeader[16] = {};
    // Set once the drawing was read from its file or written to it: a new
    // drawing that never was asks for a name on its first save.
    uint8_t m_onDisk = 0;
    // The work path handed out last; it lives as long as the document.
    std::u16string m_workPath;
    const hk::FileOps* m_fileOps = nullptr;   // null: the system's
};
