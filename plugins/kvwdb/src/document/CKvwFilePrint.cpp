// The drawing document's printing: the print dialog, and the page loop
// that the dialog starts. Each page gets a fresh drawing engine bound to the
// printer's page, fitted to what prints, with the background, the grid and
// the printable objects drawn into it. The object printed is the "Entities"
// list, or an object a caller names, which may draw and page itself.

#include "document/CKvwFile.h"
#include "document/KvwDocSend.h"

using kvwdoc::ObjOf;
using kvwdoc::Send;

namespace {

// Line weights grow with the printer's resolution: one step per 96 dots.
constexpr int32_t kScreenDpi = 96;
constexpr uint32_t kFitWhole = 1;
constexpr uint32_t kWhitePage = 0xFFFFFFFF;

// The pixel scale of a printer of r dots per inch: (r + 48) / 96, at least 1.
uint32_t PixelScaleOf(int32_t dpi)
{
    const int64_t scale = (int64_t{dpi} + kScreenDpi / 2) / kScreenDpi;
    return scale < 1 ? 1u : static_cast<uint32_t>(scale);
}

// Every object the enumeration gives that is pickable, and neither
// temporary nor erased, draws itself: the page is fitted to what prints.
void DrawList(IMObject* list, IMObject* gp, bool printing)
{
    ObjRef<IDbEnumObj> each(static_cast<IDbEnumObj*>(ObjOf(list->Msg(MSG_DbGetEnum, nullptr))));
    if (!each) {
        list->Msg(MSG_EntDraw, gp);
        return;
    }
    if (printing)
        each->DbEnumPrinting();
    for (IDbObject* o = each->DbEnumNext(); o; o = each->DbEnumNext()) {
        if (o->DbIsTemp() || o->DbIsErased())
            continue;
        if (o->Msg(MSG_EntIsPickable, nullptr))
            o->Msg(MSG_EntDraw, gp);
    }
}

} // namespace

void* CKvwFile::OnPrint()
{
    HoldPrintList(m_entities);
    if (auto* pm = GPObj<IPrintMgr>(hPrintMgr); pm && pm->Reset())
        MakeDlgPrint(this, this);
    return IM_RTN_NOTHING;
}

void* CKvwFile::OnPrintWith(MSGP)
{
    MPARMPTR(const MSGS_DocPrintWith*, m);
    if (!m)
        return IM_RTN_NOTHING;
    HoldPrintList(reinterpret_cast<IMObject*>(m->object));
    auto* owner = reinterpret_cast<IMObject*>(m->owner);
    if (auto* pm = GPObj<IPrintMgr>(hPrintMgr); pm && pm->Reset())
        MakeDlgPrint(owner ? owner : this, this);
    return IM_RTN_NOTHING;
}

void CKvwFile::HoldPrintList(IMObject* list)
{
    if (list)
        list->AddRef();
    m_printList.Reset(list);
}

void* CKvwFile::OnGetPixelScale()
{
    return MRTNVAL(m_printing ? m_pixelScale : 1);
}

// One job of every page of the print list; 0 when the job could not start.
void* CKvwFile::OnPrintRun()
{
    auto* pm = GPObj<IPrintMgr>(hPrintMgr);
    if (!pm || !pm->StartDoc(DocGetName()))
        return IM_RTN_FALSE;
    ObjRef<IGeoProc> gdraw(MakeGDraw(nullptr));
    uint32_t page = 0;
    do {
        if (m_printList)
            m_printList->Msg(MSG_PrintSelectPage, MsgParm(++page));
        DEVICE device{};
        IDraw* renderer = nullptr;
        pm->StartPage(&device, &renderer);
        m_pixelScale = PixelScaleOf(device.xdpi);
        if (gdraw) {
            const RECT* r = pm->GetDevice();
            int32_t rect[4] = {r ? r->left : 0, r ? r->top : 0, r ? r->right : 0, r ? r->bottom : 0};
            gdraw->GPSetDevice(renderer, rect, device.xdpi, device.ydpi);
            PrintPage(pm, gdraw.Get());
        }
        pm->EndPage();
    } while (m_printList && m_printList->Msg(MSG_PrintMorePages, nullptr));
    pm->EndDoc();
    return IM_RTN_TRUE;
}

// A page without anything to print stays blank: there is nothing to fit.
void CKvwFile::PrintPage(IMObject* printMgr, IGeoProc* gdraw)
{
    m_printing = 1;
    GEXT3REC box{};
    if (ObjRef<IGeoProc> extents(MakeGExtents()); extents && m_printList) {
        if (!m_printList->Msg(MSG_PrintDrawPage, extents.Get()))
            DrawList(m_printList.Get(), extents.Get(), false);
        if (const auto* got = static_cast<const GEXT3REC*>(extents->Msg(MSG_GPGetExtents, nullptr)))
            box = *got;
    }
    gdraw->Msg(MSG_GPClear, MsgParm(kWhitePage));
    if (box.valid) {
        GEXT3 fit{box.lo, box.hi};
        MSGS_GPStdView view{kFitWhole, &fit, 0};
        gdraw->Msg(MSG_GPStdView, &view);
        if (printMgr->Msg(MSG_PrintMgrGetBackground, nullptr)) {
            MSGS_GPFillBackground bg{this, MsgU32(Msg(MSG_DocGetBkColor, nullptr)),
                                     MsgU32(Msg(MSG_EntGetBackFill, nullptr))};
            gdraw->Msg(MSG_GPFillBackground, &bg);
        }
        if (printMgr->Msg(MSG_PrintMgrGetGrid, nullptr)) {
            MSGS_GridDraw grid{gdraw, 0};
            Send(ObjOf(Msg(MSG_GridGetCur, nullptr)), MSG_GridDraw, &grid);
        }
        printMgr->Msg(MSG_PrintMgrColorMode, MsgParm(1));
        if (!m_printList->Msg(MSG_PrintDrawPage, gdraw))
            DrawList(m_printList.Get(), gdraw, true);
        printMgr->Msg(MSG_PrintMgrColorMode, MsgParm(0));
    }
    m_printing = 0;
}
