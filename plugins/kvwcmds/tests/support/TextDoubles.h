#pragma once
// Doubles for driving the text commands: an object that keeps the fields the
// text commands set on single-line texts, multi-line texts, paragraph texts
// and text field items (the multi-line and paragraph objects being only as
// much of those as the commands reach: their metadata fields and what they
// are told), and a drawing document that makes it for the text kinds it
// takes.

#include <drawkit.h>

#include <string>
#include <vector>

#include "LineDoubles.h"
#include <KvQueueDouble.h>

constexpr uint32_t kTestText2 = 0x60005;
constexpr uint32_t kTestMText = 0x6003A;
constexpr uint32_t kTestPText = 0x60046;
constexpr uint32_t kTestTxItem = 0x60032;

class TextObjectDouble : public CDbObject {
public:
    TextObjectDouble(IMObject* doc, uint32_t kind) : CDbObject(doc, 0), m_doc(doc), m_kind(kind), text(MakeStr()),
                                                     tagName(MakeStr())
    {
        Msg(MSG_DbSetUndoable, MsgParm(1));
    }
    ~TextObjectDouble() override
    {
        text->Release();
        tagName->Release();
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(m_kind);
        case MSG_EntGetDoc: return m_doc;
        case MSG_EntChgDraws:
            if (MPPTR)
                *static_cast<IMObject**>(MPPTR) = this;
            return nullptr;
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(MPPTR));
        case MSG_MDMEnumObjData: return OnEnum(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        case MSG_EntEditNewText: ++editorsStarted; return nullptr;
        case MSG_EntSetProps: ++propsTaken; return nullptr;
        case MSG_EntNewDrop:
        case MSG_EntDataChanged: return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        return nullptr;
    }
    std::u16string Text() const { return text->StrText(); }
    uint32_t Kind() const { return m_kind; }

    GPOINT2D origin{};
    GSIZE2 size{};
    TXSTYLE style{0.2, 1.0, 1.5, 0.0, 0, 0, 0};
    uint8_t outline = 0;
    uint8_t autosize = 1;
    int32_t itemType = 2;
    int editorsStarted = 0;
    int propsTaken = 0;

private:
    // A short mark at the insertion point, so the view shows where it is.
    void* OnDraw(IGeoProc* gp)
    {
        if (gp)
            gp->GPLine3({origin.x, origin.y, 0}, {origin.x + 1, origin.y, 0});
        return nullptr;
    }
    void* OnEnum(MSGS_MDMEnumObjData* m)
    {
        static constexpr char16_t kTypes[] = u"Date\0Time\0FileName\0Tag\0";
        static constexpr int32_t kValues[] = {0, 1, 2, 3, -1};
        Report(m, u"origin", &origin, MDT_PT2);
        Report(m, u"text", &text, MDT_STR);
        switch (m_kind) {
        case kTestText2: Report(m, u"txstyle", &style, MDT_TEXTSTYLE); break;
        case kTestMText: Report(m, u"size", &size, MDT_SIZE2); break;
        case kTestPText:
            Report(m, u"size", &size, MDT_SIZE2);
            Report(m, u"outline", &outline, MDT_BOOL);
            Report(m, u"autosize", &autosize, MDT_BOOL);
            break;
        case kTestTxItem:
            Report(m, u"item_type", &itemType, MDT_ENUM, kTypes, kValues);
            Report(m, u"tag_name", &tagName, MDT_STR);
            break;
        }
        return nullptr;
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type,
                       const char16_t* texts = nullptr, const void* table = nullptr)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, texts, table, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }

    IMObject* m_doc;
    uint32_t m_kind;

public:
    IStr* text;
    IStr* tagName;
};

// The line document, which also makes the text kinds in its `takes` set.
class TextDocDouble : public LineDocDouble {
public:
    TextDocDouble(IMObject* parent, int32_t w, int32_t h) : LineDocDouble(parent, w, h)
    {
        takes = {kTestText2, kTestMText, kTestPText, kTestTxItem};
    }
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_DocMakeEnt) {
            auto* m = static_cast<MSGS_DocMakeEnt*>(MPPTR);
            if (!m || makesNothing || !takes.count(m->kind))
                return nullptr;
            return new TextObjectDouble(this, m->kind);
        }
        if (MSGID == MSG_IndexGet)
            return Find(MsgU32(MPPTR));
        return LineDocDouble::Msg(MSGID, MPPTR);
    }
    // The object of the id among the drawing's, erased ones too: they stay
    // in the index until destroyed.
    IMObject* Find(uint32_t id)
    {
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            if (id != 0 && MsgU32(o->Msg(MSG_DbId, nullptr)) == id)
                return o;
        }
        return nullptr;
    }
    // The objects of the drawing, neither temporary nor erased.
    std::vector<TextObjectDouble*> Texts()
    {
        std::vector<TextObjectDouble*> out;
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            auto* t = dynamic_cast<TextObjectDouble*>(o);
            if (t && !MsgBool(o->Msg(MSG_DbIsTemp, nullptr)) && !MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(t);
        }
        return out;
    }
};
