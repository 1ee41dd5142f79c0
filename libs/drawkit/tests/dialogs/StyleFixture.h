#pragma once
// The style pages and editors on the headless display, over a document
// double whose fill-style table answers what the real table answers
// (enumeration in table order, the current style by id, "Solid", the
// new-kind list, copies joining the table's end, deletes that a protected or
// used style refuses) and styles that keep each kind's record and open
// their editor as the real ones do. The thumbnail strip, the sample, the bit
// editor and the property sheet are the real controls.

#include "SelectFixture.h"
#include "StyleTableDoc.h"

#include <cstring>
#include <string>
#include <vector>

// A fill style: its record, its kind, what the table's delete finds it is
// (protected, in use), and who asked it for its editor.
class StyleDouble : public IFStyleIB {
public:
    StyleDouble(IDocFile* doc, uint32_t kind, const char16_t* name, uint32_t id) : kind(kind), id(id), m_doc(doc)
    {
        rec.name = MakeStr(name);
        rec.ownId = id;
        hatch.name = rec.name;   // one name, whichever record is asked
        hatch.families = MakeArray(sizeof(FSTYLEHATCHFAMILY), 4, alignof(FSTYLEHATCHFAMILY));
        hatch.sampleSize = 2.0;
        hatch.scale = 1.0f;
        hatch.ownId = id;
        gradient.name = rec.name;
        gradient.ownId = id;
        bitmap.name = rec.name;
        bitmap.imageFile = MakeStr(u"BRICKS.BMP");
        bitmap.ownId = id;
        symbol.name = rec.name;
        symbol.symbolName = MakeStr(u"Door");
        symbol.sampleSize = 2.0;
        symbol.xStep = symbol.yStep = 1.0;
        symbol.xScale = symbol.yScale = 1.0;
        symbol.ownId = id;
    }
    ~StyleDouble() override
    {
        for (uint32_t i = 0; i < hatch.families->ArrayCount(); ++i)
            if (IArray* segs = Family(i).segments)
                segs->Release();
        hatch.families->Release();
        if (bitmap.image)
            bitmap.image->Release();
        bitmap.imageFile->Release();
        symbol.symbolName->Release();
        rec.name->Release();
        if (released)
            ++*released;
    }

    void* Msg(uint32_t msg, void* parm) override
    {
        switch (msg) {
        case MSG_DbId: return MsgParm(id);
        case MSG_EntItemName: return rec.name;
        case MSG_FStyleGetRec: return Rec();
        case MSG_FStyleGetKind: return MsgParm(kind);
        case MSG_FStyleGetName: return const_cast<char16_t*>(rec.name->StrText());
        case MSG_GCtlSampleName: return const_cast<char16_t*>(rec.name->StrText());
        case MSG_GCtlSampleColor: return MsgParm(MsgU32(parm) == 4 ? kClear : kFill);
        case MSG_GCtlSampleEdit: return OnEdit(static_cast<IMObject*>(parm));
        case MSG_EntDuplicate: return m_doc->Msg(MSG_EntDuplicate, this);
        case MSG_FStyleDelete: return m_doc->Msg(MSG_FStyleDelete, this);
        case MSG_EntGetDoc: return symbolDoc;
        }
        return nullptr;
    }
    std::u16string Name() const { return rec.name->StrText(); }
    void* Rec()
    {
        if (kind == FSTYLE_HATCH)
            return &hatch;
        if (kind == FSTYLE_BITMAP)
            return &bitmap;
        if (kind == FSTYLE_SYMBOL)
            return &symbol;
        return kind == FSTYLE_GRADIENT ? static_cast<void*>(&gradient) : &rec;
    }
    // A hatch set with these segments (none: a continuous set).
    void AddFamily(float spacing, std::vector<float> segments = {})
    {
        FSTYLEHATCHFAMILY f{};
        f.spacing = spacing;
        if (!segments.empty()) {
            f.segments = MakeArray(sizeof(float), 4, alignof(float));
            f.segments->ArrayAppend(segments.data(), uint32_t(segments.size()));
        }
        hatch.families->ArrayAppend(&f, 1);
    }
    FSTYLEHATCHFAMILY& Family(uint32_t i) { return *static_cast<FSTYLEHATCHFAMILY*>(hatch.families->ArrayAt(i)); }
    std::vector<float> Segments(uint32_t i)
    {
        std::vector<float> out;
        if (IArray* segs = Family(i).segments)
            for (uint32_t k = 0; k < segs->ArrayCount(); ++k)
                out.push_back(*static_cast<float*>(segs->ArrayAt(k)));
        return out;
    }

    static constexpr uint32_t kClear = 0xFFFFFFFF;
    static constexpr uint32_t kFill = 0xFF2040A0;

    FSTYLEREC_PATTERN rec{};
    FSTYLEREC_HATCH hatch{};
    FSTYLEREC_GRADIENT gradient{};
    FSTYLEREC_BITMAP bitmap{};
    FSTYLEREC_SYMBOL symbol{};
    IDocFile* symbolDoc = nullptr;   // the drawing whose symbols it names
    uint32_t kind;
    uint32_t id;
    uint32_t refusal = 0;        // FSTYLEDEL_ the table answers for it, 0: deleted
    std::vector<IMObject*> editOwners;
    IDialog* editor = nullptr;   // the last one it opened, while it lives
    int* released = nullptr;     // counts the style's end

private:
    void* OnEdit(IMObject* owner)
    {
        editOwners.push_back(owner);
        if (kind == FSTYLE_BRUSH)
            editor = MakeDlgFSEditBrush(owner, this);
        else if (kind == FSTYLE_HATCH)
            editor = MakeDlgFSEditHatch(owner, this);
        else if (kind == FSTYLE_GRADIENT)
            editor = MakeDlgFSEditGradient(owner, this);
        else if (kind == FSTYLE_ACADHATCH)
            editor = MakeDlgFSEditAHatch(owner, this);
        else if (kind == FSTYLE_BITMAP)
            editor = MakeDlgFSEditBmp(owner, this);
        else if (kind == FSTYLE_SYMBOL)
            editor = MakeDlgFSEditSym(owner, this);
        else
            editor = nullptr;
        return editor;
    }

    IDocFile* m_doc;   // not held
};

// The drawing: its fill-style table, counted messages, the redraws asked.
class StyleDoc : public StyleTableDoc<StyleDouble> {
public:
    StyleDoc() : StyleTableDoc(100) {}

    void* Msg(uint32_t msg, void* parm) override
    {
        got.push_back(msg);
        switch (msg) {
        case MSG_FStyleEnum:
            for (StyleDouble* s : std::vector<StyleDouble*>(styles))
                static_cast<IMObject*>(parm)->Msg(MSG_FStyleEnumItem, s);
            return nullptr;
        case MSG_FStyleGetCur: return ById(current);
        case MSG_FStyleGetCurId: return MsgParm(current);
        case MSG_FStyleSetCur: current = MsgU32(parm); return ById(current);
        case MSG_FStyleGetSolidId: return MsgParm(solidId);
        case MSG_FStyleNewKindMenu: return OnKindMenu(static_cast<MSGS_FStyleNewKindMenu*>(parm));
        case MSG_EntDuplicate: return OnCopy(static_cast<StyleDouble*>(parm));
        case MSG_FStyleDelete: return OnDelete(static_cast<StyleDouble*>(parm));
        }
        return nullptr;
    }

private:
    void* OnKindMenu(MSGS_FStyleNewKindMenu* m)
    {
        kindMenuPkt = m->pkt;
        StyleDouble* made = pickKind >= 0 ? Add(uint32_t(pickKind), u"(New Fill Style)") : nullptr;
        if (m->asker)
            m->asker->Msg(MSG_FStyleNewMade, made);
        return nullptr;
    }
    void* OnCopy(StyleDouble* s)
    {
        StyleDouble* copy = Add(s->kind, s->rec.name->StrText());
        std::memcpy(copy->rec.pattern, s->rec.pattern, sizeof copy->rec.pattern);
        return copy;
    }
    void* OnDelete(StyleDouble* s)
    {
        if (s->refusal)
            return MsgParm(s->refusal);
        Remove(s);
        return MsgParm(uint32_t(FSTYLEDEL_DONE));
    }
};

class StyleFixture : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        auto* makers = GPObj<IMakeMgr>(hMakeMgr);
        ASSERT_NE(makers, nullptr);
        makers->MakeMgrAddKeyword(CTLTYPE_GSAMPLE, u"GSAMPLE", &MakeCtlGSample);
        makers->MakeMgrAddKeyword(CTLTYPE_EDITBITS, u"EDITBITS", &MakeCtlEdBits);
        // The editors' grids are the real one.
        makers->MakeMgrAddKeyword(CTLTYPE_DATAGRID, u"DATAGRID",
                                  static_cast<IMObject* (*)(const char16_t**, IMObject**)>(&MakeDataGrid));
        styles = new StyleDoc();
    }
    void TearDown() override
    {
        // Editors still open end with the windows and tell their owners.
        styles->Release();
        SelectFixture::TearDown();
    }
    // A property sheet filling the test window.
    IPSheetCtl* Sheet()
    {
        const CTRLLOC loc{int32_t(CTRLLOC_ALL), 0, 24, -1, -1, 0};
        return MakePropSheetCtl(m_win, 50, &loc, 100, PSHEET_LEFT);
    }

    StyleDoc* styles = nullptr;
};
