// The sub-fields of structured values, reported back through the manager
// as if the object had reported them itself.

#include <cstddef>

#include "basekit/arrays/IArray.h"
#include "metadata/CMetadata.h"

namespace {

// One sub-field of a structured record. Key names it, and offset locates its bytes from the start
// of the parent's value. Type picks how it is read and written, and display is an optional label.
// Texts and table are passed on as the field's names list and values table; here only the text
// style's enumerated justification uses them.
struct SubField {
    const char16_t* key;
    size_t offset;
    uint32_t type;
    const char16_t* display;
    const char16_t* texts = nullptr;
    const void* table = nullptr;
};

// The justification of text: the corner or side of the text's box that
// stands at its insertion point. The 21 codes are offered with the far-side codes beside their
// rows: 0, 1, 2, 9, 3, 4, 5, 10, 6, 7, 8, then 11 to 20.
constexpr char16_t kJustifyTexts[] =
    u"Bottom Left\0Bottom Center\0Bottom Right\0Mid Far Left\0Mid Left\0Mid Center\0Mid Right\0"
    u"Mid Far Right\0Top Left\0Top Center\0Top Right\0Below Far Left\0Below Left\0Below Center\0"
    u"Below Right\0Below Far Right\0Above Far Left\0Above Left\0Above Center\0Above Right\0"
    u"Above Far Right\0";
// Each entry is the value for the name at the same place in kJustifyTexts, and the table ends in
// -1, which MdmEnumValueOf treats as its end. For example, the fourth name, Mid Far Left, takes 9.
constexpr int32_t kJustifyValues[] = {0, 1, 2, 9, 3, 4, 5, 10, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1};

// Offsets are taken from the record types themselves, so each table follows its record's layout
// with no byte counts written out.
#define MDM_AT(rec, member) offsetof(rec, member)

// Reporter::Fields walks each table in full and in this order, with no terminator, taking the
// length from the array type.
const SubField kLineAtr[] = {
    {u"lcolor", MDM_AT(MDMLINEATR, lcolor), MDT_COLOR, u"line color"},
    {u"layer", MDM_AT(MDMLINEATR, layer), MDT_LAYER, u"layer"},
    {u"lstyle", MDM_AT(MDMLINEATR, lstyle), MDT_LSTYLE, u"line style"},
    {u"lweight", MDM_AT(MDMLINEATR, lweight), MDT_LWEIGHT, u"line weight"},
};

const SubField kFillAtr[] = {
    {u"fcolor", MDM_AT(MDMFILLATR, fcolor), MDT_COLOR, u"fill color"},
    {u"fstyle", MDM_AT(MDMFILLATR, fstyle), MDT_FSTYLE, u"fill style"},
    {u"material", MDM_AT(MDMFILLATR, material), MDT_MATERIAL, u"material"},
};

const SubField kTextStyle[] = {
    {u"height", MDM_AT(MDMTEXTSTYLE, height), MDT_LENGTH, nullptr},
    {u"stretch", MDM_AT(MDMTEXTSTYLE, stretch), MDT_DOUBLE, nullptr},
    {u"line_spacing", MDM_AT(MDMTEXTSTYLE, lineSpacing), MDT_DOUBLE, nullptr},
    {u"bearing", MDM_AT(MDMTEXTSTYLE, bearing), MDT_ANGLE, nullptr},
    {u"flags", MDM_AT(MDMTEXTSTYLE, flags), MDT_HEX, nullptr},
    {u"styleid", MDM_AT(MDMTEXTSTYLE, styleId), MDT_UINT16, nullptr},
    {u"justification", MDM_AT(MDMTEXTSTYLE, justification), MDT_ENUM, nullptr, kJustifyTexts, kJustifyValues},
};

// The arrowstyle sub-field is itself of type MDT_ARROW, which OnExpandField also expands, using
// kArrow.
const SubField kDimStyle[] = {
    {u"styleid", MDM_AT(MDMDIMSTYLE, styleId), MDT_UINT16, nullptr},
    {u"dflags", MDM_AT(MDMDIMSTYLE, dimFlags), MDT_UINT16, nullptr},
    {u"ldrext", MDM_AT(MDMDIMSTYLE, ldrExt), MDT_FLOAT, nullptr},
    {u"ldrofst", MDM_AT(MDMDIMSTYLE, ldrOfst), MDT_FLOAT, nullptr},
    {u"tolplus", MDM_AT(MDMDIMSTYLE, tolPlus), MDT_FLOAT, nullptr},
    {u"tolminus", MDM_AT(MDMDIMSTYLE, tolMinus), MDT_FLOAT, nullptr},
    {u"spacing", MDM_AT(MDMDIMSTYLE, spacing), MDT_FLOAT, nullptr},
    {u"valscale", MDM_AT(MDMDIMSTYLE, valScale), MDT_FLOAT, nullptr},
    {u"arrowstyle", MDM_AT(MDMDIMSTYLE, arrow), MDT_ARROW, nullptr},
    {u"dtdecp", MDM_AT(MDMDIMSTYLE, decPlaces), MDT_UINT8, nullptr},
    {u"lnthick", MDM_AT(MDMDIMSTYLE, lnThick), MDT_UINT8, nullptr},
    {u"txheight", MDM_AT(MDMDIMSTYLE, txHeight), MDT_FLOAT, nullptr},
    {u"fontid", MDM_AT(MDMDIMSTYLE, fontId), MDT_UINT16, nullptr},
    {u"txlnthick", MDM_AT(MDMDIMSTYLE, txLnThick), MDT_UINT8, nullptr},
    {u"vpos", MDM_AT(MDMDIMSTYLE, vPos), MDT_UINT8, nullptr},
    {u"hpos", MDM_AT(MDMDIMSTYLE, hPos), MDT_UINT8, nullptr},
    {u"tolfmt", MDM_AT(MDMDIMSTYLE, tolFmt), MDT_UINT8, nullptr},
    {u"fmttext", MDM_AT(MDMDIMSTYLE, fmtText), MDT_STR, nullptr},
};

const SubField kArrow[] = {
    {u"length", MDM_AT(MDMARROW, length), MDT_FLOAT, nullptr},
    {u"height", MDM_AT(MDMARROW, height), MDT_FLOAT, nullptr},
    {u"astyle", MDM_AT(MDMARROW, style), MDT_UINT8, nullptr},
    {u"thick", MDM_AT(MDMARROW, thick), MDT_UINT8, nullptr},
};

const SubField kView[] = {
    {u"center", MDM_AT(MDMVIEW, center), MDT_PT3, nullptr},
    {u"size", MDM_AT(MDMVIEW, size), MDT_SIZE3, nullptr},
    {u"fwd_dv", MDM_AT(MDMVIEW, fwd), MDT_PT3, nullptr},
    {u"up_dv", MDM_AT(MDMVIEW, up), MDT_PT3, nullptr},
    {u"fwd_offset", MDM_AT(MDMVIEW, fwdOffset), MDT_LENGTH, nullptr},
    {u"field_of_view", MDM_AT(MDMVIEW, fieldOfView), MDT_ANGLE2, nullptr},
    {u"perspective", MDM_AT(MDMVIEW, perspective), MDT_BOOL, nullptr},
    {u"render", MDM_AT(MDMVIEW, render), MDT_BOOL, nullptr},
    {u"wireframe", MDM_AT(MDMVIEW, wireframe), MDT_BOOL, nullptr},
    {u"view_valid", MDM_AT(MDMVIEW, viewValid), MDT_BOOL, nullptr},
};

const SubField kIRect[] = {
    {u"left", MDM_AT(MDMIRECT, left), MDT_INT32, nullptr},
    {u"top", MDM_AT(MDMIRECT, top), MDT_INT32, nullptr},
    {u"right", MDM_AT(MDMIRECT, right), MDT_INT32, nullptr},
    {u"bottom", MDM_AT(MDMIRECT, bottom), MDT_INT32, nullptr},
};

// Keys for the 16 doubles of a matrix in row order. Key i names the double at index i, so [2,3] is
// index 6, that is 4 × (2 − 1) + (3 − 1).
constexpr const char16_t* kMatrixKeys[16] = {
    u"[1,1]", u"[1,2]", u"[1,3]", u"[1,4]", u"[2,1]", u"[2,2]", u"[2,3]", u"[2,4]",
    u"[3,1]", u"[3,2]", u"[3,3]", u"[3,4]", u"[4,1]", u"[4,2]", u"[4,3]", u"[4,4]",
};
// Keys for the four doubles of a four-part vector, in storage order.
constexpr const char16_t* kVec4Keys[4] = {u"x", u"y", u"z", u"w"};

#undef MDM_AT

// Reports the sub-fields of one parent item by building a new item for each and sending it to the
// manager's own data-item message.
struct Reporter {
    IMObject* manager;
    MSGS_MDMDataItem* parent;

    void operator()(const char16_t* key, void* data, uint32_t type, const char16_t* display = nullptr,
                    const char16_t* texts = nullptr, const void* table = nullptr) const
    {
        // The item lives on the stack for this call only, so it is valid just while the manager
        // handles the message.
        MSGS_MDMDataItem item{parent->parm, key, data, type, texts, table, display, parent->flags};
        manager->Msg(MSG_MDMDataItem, &item);
    }

    template <size_t N>
    void Fields(const SubField (&fields)[N]) const
    {
        // Offsets count bytes, so the parent's value is stepped through as bytes before each
        // sub-field's offset is added.
        auto* base = static_cast<uint8_t*>(parent->data);
        for (const SubField& f : fields)
            (*this)(f.key, base + f.offset, f.type, f.display, f.texts, f.table);
    }

    void Doubles(const char16_t* const* keys, uint32_t n) const
    {
        // The parent's value is read as n doubles in a row; the caller passes 16 for a matrix and
        // 4 for a vector.
        auto* values = static_cast<double*>(parent->data);
        for (uint32_t i = 0; i < n; ++i)
            (*this)(keys[i], values + i, MDT_DOUBLE);
    }

    void Elements(uint32_t type) const
    {
        // A point-array field holds a pointer to the array, not the points themselves; a null
        // array reports nothing.
        IArray* points = *static_cast<IArray**>(parent->data);
        if (!points)
            return;
        // Elements are reported with no key, one per index, until ArrayAt gives null. OnToText
        // skips keyless fields, because they belong to their parent's line.
        for (uint32_t i = 0;; ++i) {
            void* p = points->ArrayAt(i);
            if (!p)
                break;
            (*this)(nullptr, p, type);
        }
    }
};

} // namespace

// The sub-fields carry the parent's flags; while they are reported the
// request's structure flag is set, so that collecting marks them.
void* CMetadata::OnExpandField(MSGP)
{
    MPARMPTR(MSGS_MDMDataItem*, item);
    // With no item, request or value there is nothing to expand.
    if (!item || !item->parm || !item->data)
        return IM_RTN_NOTHING;
    // The previous flag is saved and put back rather than cleared. If expansions nest, the end of
    // an inner one then leaves the outer one's flag set.
    const uint32_t wasStruct = item->parm->structFlag;
    item->parm->structFlag = 1;
    Reporter report{this, item};
    // Types without a case report no sub-fields, and the flag is still restored below.
    switch (item->type) {
    case MDT_MATRIX: report.Doubles(kMatrixKeys, 16); break;
    case MDT_VEC4: report.Doubles(kVec4Keys, 4); break;
    case MDT_LINEATR: report.Fields(kLineAtr); break;
    case MDT_FILLATR: report.Fields(kFillAtr); break;
    case MDT_TEXTSTYLE: report.Fields(kTextStyle); break;
    case MDT_DIMSTYLE: report.Fields(kDimStyle); break;
    case MDT_ARROW: report.Fields(kArrow); break;
    case MDT_PTS2: report.Elements(MDT_PT2); break;
    case MDT_PTS3: report.Elements(MDT_PT3); break;
    case MDT_VIEW: report.Fields(kView); break;
    case MDT_IRECT: report.Fields(kIRect); break;
    }
    item->parm->structFlag = wasStruct;
    return IM_RTN_NOTHING;
}
