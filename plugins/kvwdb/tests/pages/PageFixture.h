#pragma once
// The drawing's property pages in a real property sheet: the core with the
// resource script (the pages' layouts and texts), the control maker, the
// metadata manager and the palette; a window manager and a command manager
// that keep what they are asked; and a drawing document double whose
// sheets are real tree nodes under its "Entities" list. The alert and ask
// boxes are this program's own (PageBoxDoubles.cpp).

#include <KvCoreFixture.h>
#include <drawkit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../support/CountSent.h"
#include "pages/CKvwSheetsPSPage.h"

// What the boxes were asked to show, newest last.
struct PageBoxLog {
    struct Box {
        std::u16string title, text;
        IMObject* asker;
    };
    std::vector<Box> alerts, asks;
    std::vector<std::pair<uint32_t, std::u16string>> askButtons;
    // The colour dialog: what it was given, and whether its asker left it.
    IMObject* colorAsker = nullptr;
    void* colorData = nullptr;
    int colorDialogs = 0;
    int colorClosed = 0;
    bool colorFails = false;
};
PageBoxLog& PageBoxes();

// Keeps every message and its parameter; answers from `answers`.
class PageRecorder : public IWinMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        if (id == MSG_CmdMgrAlert && parm)
            alerts.push_back(static_cast<MSGS_CmdMgrAlert*>(parm)->text);
        if (id == MSG_WinMgrPopupMenu && parm)
            popup = *static_cast<MSGS_WinMgrPopupMenu*>(parm);
        return nullptr;
    }
    int Count(uint32_t id) const { return CountSent(got, id); }
    std::vector<std::pair<uint32_t, void*>> got;
    std::vector<std::u16string> alerts;
    MSGS_WinMgrPopupMenu popup{};
};

// A sheet: a node of the document's "Entities" list with a name and the
// states the page shows.
class PageSheet : public CDbObject {
public:
    PageSheet(IMObject* list, uint32_t id, const char16_t* name) : CDbObject(list, id), name(name) {}
    void* Msg(uint32_t id, void* parm) override
    {
        const bool on = (reinterpret_cast<uintptr_t>(parm) & 0xFF) != 0;
        switch (id) {
        case MSG_DbOType: return MsgParm(0x60024);
        case MSG_EntGetId: return Msg(MSG_DbId, nullptr);
        case MSG_EntSheetName: return const_cast<char16_t*>(name.c_str());
        case MSG_EntSetSheetName: name = static_cast<const char16_t*>(parm); return nullptr;
        case MSG_EntSheetFlag7: return MsgParmBool(common);
        case MSG_EntSheetFlag6: return MsgParmBool(protect);
        case MSG_EntSheetHidden: return MsgParmBool(hidden);
        case MSG_EntSheetLocked: return MsgParmBool(locked);
        case MSG_EntSheetFlag4: return MsgParmBool(overlay);
        case MSG_EntSheetPrint: return MsgParmBool(print);
        case MSG_EntSetSheetHidden: hidden = on; return nullptr;
        case MSG_EntSetSheetLocked: locked = on; return nullptr;
        case MSG_EntSetSheetFlag4: overlay = on; return nullptr;
        case MSG_EntSetSheetPrint: print = on; return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    std::u16string name;
    bool common = false, protect = false, hidden = false, locked = false, overlay = false, print = true;
};

// The drawing document: its sheets in list order, the current one, new
// sheets at the end of the list.
class PageDoc : public IDocFile {
public:
    PageDoc() : IDocFile(nullptr, 0) { list = new CDbObject(nullptr, 0); }
    ~PageDoc() override { list->Release(); }
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back(id);
        switch (id) {
        case MSG_DocEnumSheets: return EnumSheets(static_cast<IMObject*>(parm));
        case MSG_DocGetCurSheetObj: return current;
        case MSG_DocSetCurSheet: current = static_cast<IMObject*>(parm); return nullptr;
        case MSG_DocNewSheet: return NewSheet(static_cast<MSGS_DocNewSheet*>(parm));
        case MSG_DocGetHideOtherSheets: return MsgParm(hideOthers);
        case MSG_DocSetHideOtherSheets: hideOthers = MsgU32(parm) & 0xFF; return nullptr;
        case MSG_DocGetMenuSet: return MsgParm(5);
        case MSG_GridGetCur: return grid;
        case MSG_DocGetTrackMode: return MsgParm(trackMode);
        case MSG_DocSetTrackMode: trackMode = MsgU32(parm); return nullptr;
        }
        for (auto& f : flags) {
            if (id == f.get)
                return MsgParmBool(f.on);
            if (id == f.set) {
                f.on = (reinterpret_cast<uintptr_t>(parm) & 0xFF) != 0;
                return nullptr;
            }
        }
        return nullptr;
    }
    PageSheet* Add(const char16_t* name) { return new PageSheet(list, nextId++, name); }
    std::vector<PageSheet*> Sheets()
    {
        std::vector<PageSheet*> out;
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            if (auto* sheet = dynamic_cast<PageSheet*>(o); sheet && !MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(sheet);
        return out;
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }
    struct Flag {
        uint32_t get, set;
        bool on;
    };
    Flag flags[5] = {{MSG_DocGetGridOn, MSG_DocSetGridOn, false},
                     {MSG_DocGetSnapOn, MSG_DocSetSnapOn, true},
                     {MSG_DocGetOrthoLock, MSG_DocSetOrthoLock, false},
                     {MSG_DocGetAttachOn, MSG_DocSetAttachOn, false},
                     {MSG_DocGetDepthOn, MSG_DocSetDepthOn, false}};
    uint32_t trackMode = 1;
    IMObject* grid = nullptr;
    IMObject* list;
    IMObject* current = nullptr;
    uint32_t hideOthers = 1;
    uint32_t nextId = 200;
    std::vector<uint32_t> got;

private:
    void* EnumSheets(IMObject* callback)
    {
        for (PageSheet* s : Sheets())
            callback->Msg(MSG_DocEnumSheetsItem, s);
        return nullptr;
    }
    void* NewSheet(MSGS_DocNewSheet* m) { return Add(m ? m->name : u""); }
};

struct PageTop : CControl {
    PageTop() : CControl(nullptr, 0) {}
};

class PageFixture : public KvCoreFixture {
protected:
    static constexpr int32_t kSheetW = 900;
    static constexpr int32_t kSheetH = 600;

    void SetUp() override
    {
        KvCoreFixture::SetUp();
        PageBoxes() = PageBoxLog{};
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
        MakeRscMgr();
        ASSERT_NE(pgp[hRscMgr], nullptr);
        pgp[hMetadata] = MakeMetadata();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hWinMgr] = &winMgr;
        pgp[hCmdMgr] = &cmdMgr;
        ASSERT_NE(MakeUIStyleMgr(), nullptr);
        ASSERT_NE(MakeCMakeMgr(), nullptr);
        image.Reset(MakeImage(kSheetW, kSheetH));
        paper.Reset(MakeDraw(image.Get()));
        top = new PageTop();
        top->CtlSetDraw(paper.Get());
        const CTRLLOC loc{int32_t(CTRLLOC_PARENT), 0, 0, float(kSheetW), float(kSheetH), 0};
        sheet = MakePropSheetCtl(top, 50, &loc, 100, PSHEET_LEFT);
        ASSERT_NE(sheet, nullptr);
    }
    void TearDown() override
    {
        if (top)
            top->Release();   // the sheet and its pages
        top = nullptr;
        paper.Reset();
        image.Reset();
        for (size_t slot : {hMakeMgr, hUIStyleMgr, hPaletteMgr, hMetadata, hRscMgr, hPackMgr, hXPMgr, hDbMasterList}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        pgp[hWinMgr] = nullptr;
        pgp[hCmdMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // Activates the page (its first activation wires it up) with the sheet laid out.
    void Show(IPSPage* page)
    {
        RECT area{0, 0, kSheetW - 1, kSheetH - 1};
        top->CtlResize(&area);
        page->PSPageActivate(paper.Get());
    }

    PageRecorder winMgr, cmdMgr;
    ObjRef<IImage> image;
    ObjRef<IDraw> paper;
    PageTop* top = nullptr;
    IPSheetCtl* sheet = nullptr;
};
