#pragma once
// A view: the live window onto a drawing document. It is shown by one
// canvas, owns one drawing engine through which everything it shows is
// drawn, and shows either the whole drawing (the visible sheets' objects and
// the loose objects of the "Entities" list, in list order, with the current
// grid over them) or one object chosen by its id. It draws and takes out the
// running command's cursor over a saved copy of the finished image, measures
// what it shows, zooms, keeps the 3-D view record and writes its window
// placement into the session file as a "VIEW" line.

#include <cstdint>

#include <basekit.h>
#include <drawkit.h>
#include "basekit/protocol/ObjKinds.h"

class ICanvas;
class IStr;

// The id every view node carries under the document's "Views" list.
constexpr uint32_t kKvwViewNodeId = 4096;

class CKvwView : public CDbObject {
public:
    // A view of the document on the canvas: of the single object when one is
    // given, else of the whole drawing. Starts with one reference, which
    // MSG_ViewClose gives up.
    CKvwView(ICanvas* canvas, IMObject* object, IMObject* doc);
    ~CKvwView() override;
    CKvwView(const CKvwView&) = delete;
    CKvwView& operator=(const CKvwView&) = delete;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDataChanged();
    void* OnEnumObjData(MSGP);
    void* OnDeviceChanged(MSGP);
    void* OnGetEntList();
    void* OnDrawEnt(MSGP);
    void* OnDrawCursor(MSGP);
    void* OnEraseCursor(MSGP);
    void* OnSaveViews(MSGP);
    void* OnRedraw(MSGP);
    void* OnClose();
    void* OnGetExtents(MSGP);
    void* OnSetPerspective(MSGP);
    void* OnSetRendered(MSGP);
    void* OnSetWireframe(MSGP);
    void* OnSetOverlay(MSGP);
    void* OnSetSheet(MSGP);
    void* OnDrawTo(MSGP);
    void* OnSetRecord(MSGP);
    void* OnZoom(MSGP);

    // The engine is told the device, the view record and the single object.
    void BindEngine();
    // The document's colour pages resolve through its colour table.
    void UseDocColors();
    IMObject* SingleObject();
    // Every child of the root that a redraw shows, in list order, to fn.
    template <typename Fn>
    void ForEachShown(bool skipTemp, Fn&& fn);
    bool Extents(GEXT3REC* out);
    void RecordCursor(bool on);

    ICanvas* m_canvas = nullptr;       // not held
    IGeoProc* m_engine = nullptr;      // held
    IDraw* m_device = nullptr;         // not held
    IMObject* m_overlay = nullptr;     // held: the grid table can delete a grid it shows
    IMObject* m_doc = nullptr;         // not held
    IMObject* m_root = nullptr;        // not held
    uint32_t m_singleId = 0;
    int32_t m_rect[4] = {};
    GVIEW m_view{};
    uint8_t m_cursorSaved = 0;
    uint8_t m_recording = 0;   // m_device records its writes for the cursor
    uint32_t m_clearMode = 0;
    uint32_t m_pendingZoom = 0;
};

// What the drawing document and the plug-in object make a view with.
CKvwView* MakeKvwView(ICanvas* canvas, IMObject* object, IMObject* doc);
