#include "pages/CAStyFields.h"

#include <new>

#include <drawkit.h>

#include "drawkit/dialogs/DrawingDlgs.h"

#include "panekit/pages/FieldGridPages.h"

IPSPage* MakeAStyPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    ObjRef<CAStyFields> fields(new (std::nothrow) CAStyFields(doc));
    if (!fields)
        return nullptr;
    // The page takes its own reference on the fields object.
    return MakeFieldGridPSPage(doc, sheet, u"Arrowhead Style", fields.Get(), kFieldGridLayout);
}

CAStyFields::CAStyFields(IDocFile* doc) : m_doc(doc) {}

void* CAStyFields::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MDMEnumObjData: return OnEnumObjData(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged();
    }
    return IM_RTN_NOTHING;
}

// The document hands out its record, set to the default arrowhead when its
// length is 0; a document without one gives a page of the header row alone.
void* CAStyFields::OnEnumObjData(MSGP)
{
    MPARMPTR(MSGS_MDMEnumObjData*, m);
    auto* arrow = static_cast<MDMARROW*>(MsgTo(m_doc, MSG_DocGetArrowSize));
    if (!m || !m->metadata || !arrow)
        return IM_RTN_NOTHING;
    m_record = arrow;
    const struct {
        const char16_t* key;
        void* data;
        uint32_t type;
    } items[] = {
        {u"length", &arrow->length, MDT_FLOAT},
        {u"height", &arrow->height, MDT_FLOAT},
        {u"astyle", &arrow->style, MDT_UINT8},
        {u"thick", &arrow->thick, MDT_UINT8},
    };
    for (const auto& f : items) {
        MSGS_MDMDataItem item{m->parm, f.key, f.data, f.type, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    return IM_RTN_NOTHING;
}

// The document hears of the record, whichever of its fields changed.
void* CAStyFields::OnDataChanged()
{
    if (m_record)
        MsgTo(m_doc, MSG_EntDataChanged, m_record);
    return IM_RTN_NOTHING;
}
