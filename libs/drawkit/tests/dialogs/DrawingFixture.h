#pragma once
// The pages and dialogs over a drawing's own settings, on the headless
// display with the real property sheet and data grid: a drawing double
// with its arrowhead record (reset to the default arrowhead when its length
// is 0, as the header does), its drawing aids and tracking mode and a
// current grid; a view that describes a few of its fields and keeps a view
// record; a canvas showing that view; and a document manager naming the
// current drawing and canvas. Every double keeps what it was told.

#include "StyleFixture.h"

#include "drawkit/dialogs/DrawingDlgs.h"

#include <string>
#include <utility>
#include <vector>

// Keeps the messages an object got, with their parameters.
struct DrawingHeard {
    std::vector<std::pair<uint32_t, void*>> got;
    int Count(uint32_t id) const
    {
        int n = 0;
        for (const auto& g : got)
            n += g.first == id;
        return n;
    }
    void* Last(uint32_t id) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == id)
                return it->second;
        return nullptr;
    }
};

// A grid of the grid table: its spacing, whether it shows, its kind and its
// name, described to the metadata manager; counts its own end.
class DrawingGrid : public IMObject, public DrawingHeard {
public:
    explicit DrawingGrid(int* ended) : name(MakeStr(u"Main")), m_ended(ended) {}
    ~DrawingGrid() override
    {
        name->Release();
        if (m_ended)
            ++*m_ended;
    }
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        if (id == MSG_MDMEnumObjData)
            Report(static_cast<MSGS_MDMEnumObjData*>(parm));
        return nullptr;
    }
    void Report(MSGS_MDMEnumObjData* m)
    {
        static const int32_t kKinds[] = {0, 1, 2, -1};
        auto item = [&](const char16_t* key, void* data, uint32_t type, const char16_t* texts = nullptr,
                        const void* table = nullptr, uint32_t flags = 0) {
            MSGS_MDMDataItem it{m->parm, key, data, type, texts, table, nullptr, flags};
            m->metadata->Msg(MSG_MDMDataItem, &it);
        };
        item(u"name", &name, MDT_STR);
        item(u"spacing", &spacing, MDT_DOUBLE);
        item(u"visible", &visible, MDT_BOOL);
        item(u"kind", &kind, MDT_ENUM, u"Rectangular\0Circular\0Angled\0", kKinds);
        item(u"id", &ownId, MDT_ID, nullptr, nullptr, 1);
    }
    IStr* name;
    double spacing = 0.5;
    uint8_t visible = 1;
    int32_t kind = 0;
    uint32_t ownId = 3;

private:
    int* m_ended;
};

class DrawingDoc : public IDocFile, public DrawingHeard {
public:
    DrawingDoc() : IDocFile(nullptr, 0) {}
    ~DrawingDoc() override
    {
        if (grid)
            grid->Release();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        switch (id) {
        case MSG_DocGetName: return const_cast<char16_t*>(u"/srv/plans/site.kvd");
        case MSG_DocGetArrowSize: return OnArrow();
        case MSG_DocGetTrackMode: return MsgParm(trackMode);
        case MSG_DocSetTrackMode: trackMode = MsgU32(parm); return nullptr;
        case MSG_GridGetCur: return grid;
        }
        for (int i = 0; i < 5; ++i) {
            if (id == kAids[i].get)
                return MsgParm(aids[i]);
            if (id == kAids[i].set)
                aids[i] = MsgU32(parm);
        }
        return nullptr;
    }
    void* OnArrow()
    {
        if (!hasArrow)
            return nullptr;
        if (arrow.length == 0.0f)
            arrow = MDMARROW{0.18f, 0.08f, 0, 0};
        return &arrow;
    }
    struct Aid {
        uint32_t get, set;
    };
    // Grid, Snap, Ortho Lock, Attach, Depth.
    static constexpr Aid kAids[5] = {{MSG_DocGetGridOn, MSG_DocSetGridOn},
                                     {MSG_DocGetSnapOn, MSG_DocSetSnapOn},
                                     {MSG_DocGetOrthoLock, MSG_DocSetOrthoLock},
                                     {MSG_DocGetAttachOn, MSG_DocSetAttachOn},
                                     {MSG_DocGetDepthOn, MSG_DocSetDepthOn}};
    uint32_t aids[5] = {1, 0, 0, 1, 0};
    uint32_t trackMode = 1;
    MDMARROW arrow{};
    bool hasArrow = true;
    DrawingGrid* grid = nullptr;   // held
};

// A view: its record, and some of its fields described (the wireframe
// switch, the forward offset and the centre as three numbered members).
class DrawingView : public IMObject, public DrawingHeard {
public:
    explicit DrawingView(int* ended) : m_ended(ended)
    {
        rec.center[0] = 10;
        rec.center[1] = 20;
        rec.width = 100;
        rec.height = 50;
        rec.fwdVector[2] = -1;
        rec.upVector[1] = 1;
        rec.fov = kGViewDefaultFov;
        rec.valid = 1;
    }
    ~DrawingView() override
    {
        if (m_ended)
            ++*m_ended;
    }
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        switch (id) {
        case MSG_MDMEnumObjData: Report(static_cast<MSGS_MDMEnumObjData*>(parm)); return nullptr;
        case MSG_ViewGetRecord: return hasRecord ? &rec : nullptr;
        case MSG_ViewSetRecord: rec = *static_cast<const GVIEW*>(parm); return nullptr;
        case MSG_ViewSetPerspective: rec.perspective = uint8_t(MsgU32(parm)); return nullptr;
        case MSG_ViewSetRendered: rec.rendered = uint8_t(MsgU32(parm)); return nullptr;
        case MSG_ViewSetWireframe: rec.wireframe = uint8_t(MsgU32(parm)); return nullptr;
        case MSG_ViewZoom: return OnZoom(static_cast<const MSGS_ViewZoom*>(parm));
        }
        return nullptr;
    }
    void Report(MSGS_MDMEnumObjData* m)
    {
        auto item = [&](const char16_t* key, void* data, uint32_t type) {
            MSGS_MDMDataItem it{m->parm, key, data, type, nullptr, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &it);
        };
        item(u"wireframe", &rec.wireframe, MDT_BOOL);
        item(u"fwd offset", &rec.fwdOffset, MDT_DOUBLE);
        item(u"center", nullptr, 199);
        ++m->parm->depth;
        for (double& c : rec.center)
            item(nullptr, &c, MDT_DOUBLE);
        --m->parm->depth;
    }
    // A standard view looks along one axis from a place of its own.
    void* OnZoom(const MSGS_ViewZoom* z)
    {
        zooms.push_back(*z);
        rec.center[2] = 100.0 * z->kind;
        return nullptr;
    }
    GVIEW rec{};
    bool hasRecord = true;
    std::vector<MSGS_ViewZoom> zooms;

private:
    int* m_ended;
};

class DrawingCanvas : public IMObject, public DrawingHeard {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        return id == MSG_CanvasGetView ? view : nullptr;
    }
    IMObject* view = nullptr;   // not held
};

class DrawingDocMgr : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_DMgrGetCurDoc:
        case MSG_DMgrGetActiveDoc: return doc;
        case MSG_DMgrGetCurCanvas: return canvas;
        }
        return nullptr;
    }
    IMObject* doc = nullptr;
    IMObject* canvas = nullptr;
};

class DrawingFixture : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        drawing = new DrawingDoc();
        drawing->grid = new DrawingGrid(&gridsEnded);
        view = new DrawingView(&viewsEnded);
        canvas.view = view;
        docMgr.doc = drawing;
        docMgr.canvas = &canvas;
        m_savedDocMgr = std::exchange(pgp[hDocMgr], &docMgr);
        m_savedCsrView = std::exchange(pgp[hCsrView], view);
        m_sheet = Sheet();
        ASSERT_NE(m_sheet, nullptr);
    }
    // The slots are given back first: the window manager releases the
    // object in the document manager's slot as it ends. The test's
    // references go while the core lives; pages and dialogs still open let
    // go of what they hold as the windows end.
    void TearDown() override
    {
        pgp[hDocMgr] = m_savedDocMgr;
        pgp[hCsrView] = m_savedCsrView;
        if (view)
            view->Release();
        drawing->Release();
        StyleFixture::TearDown();
    }
    // The page's grid once the sheet has shown it.
    IDataGridCtl* ShowPage(IPSPage* page)
    {
        if (!page)
            return nullptr;
        m_sheet->PSSelectPage(page->PSPageGetTitle());
        return AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(600)));
    }
    static std::vector<std::u16string> GridColumn(IDataGridCtl* grid, uint32_t col)
    {
        std::vector<std::u16string> out;
        for (uint32_t r = 0; grid && r < grid->GridGetRowCount(); ++r)
            out.emplace_back(grid->GridGetCellText(r, col));
        return out;
    }
    static uint32_t GridRow(IDataGridCtl* grid, const char16_t* tag)
    {
        for (uint32_t r = 1; grid && r < grid->GridGetRowCount(); ++r)
            if (std::u16string(grid->GridGetCellText(r, 0)) == tag)
                return r;
        return 0;
    }
    // Types over a value cell and presses Enter.
    static void TypeCell(IDataGridCtl* grid, uint32_t row, const std::u16string& text)
    {
        grid->GridSetCurCell(row, 1, true);
        for (char16_t c : text)
            grid->CtlKey(c);
        grid->CtlKey(KEY_ENTER);
    }

    DrawingDoc* drawing = nullptr;
    DrawingView* view = nullptr;   // one reference of the test's, dropped at the end
    DrawingCanvas canvas;
    DrawingDocMgr docMgr;
    IPSheetCtl* m_sheet = nullptr;
    int gridsEnded = 0;
    int viewsEnded = 0;

private:
    IMObject* m_savedDocMgr = nullptr;
    IMObject* m_savedCsrView = nullptr;
};
