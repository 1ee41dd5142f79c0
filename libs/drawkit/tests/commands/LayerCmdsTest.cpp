// The layer commands over a drawing with a small layer table: which layers
// each leaves visible and current, what HIDE and TLAYER refuse, and the
// copies MOVELAYER and COPYLAYER make. The layer request is a stand-in that
// takes a layer name and answers its id, as the real one does.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScriptCmdFixture.h"

namespace {

// The document's layer table: records by id, the current one, names.
struct LayerTable {
    // One layer: its name and the record the layer commands read and change; only the record's id
    // and hidden flag are used by the table.
    struct Layer {
        std::u16string name;
        LAYERREC rec{};
    };
    // Kept in the order given to Reset, which is the order Visible reports and MSG_LayerEnum hands
    // out.
    std::vector<Layer> layers;
    uint32_t current = 0;
    // A function-local static, so the fixture, the document hook and LayerRequest share one table;
    // SetUp and each case call Reset to start it afresh.
    static LayerTable& Get()
    {
        static LayerTable t;
        return t;
    }
    // Needs at least one name, since the current layer is taken from the front; with the fixture's
    // six names Standard gets 100, Merge 101, and so on up to Roof at 105, and Standard is
    // current.
    void Reset(std::initializer_list<const char16_t*> names)
    {
        layers.clear();
        // Ids start above zero so that Id's answer of 0 can only mean a name the table lacks.
        uint32_t id = 100;
        for (const char16_t* n : names) {
            Layer l;
            l.name = n;
            l.rec.id = id++;
            layers.push_back(l);
        }
        current = layers.front().rec.id;
    }
    // Linear search by id; an unknown id gives nullptr, which is what MSG_LayerGetRec then
    // answers.
    LAYERREC* Rec(uint32_t id)
    {
        for (Layer& l : layers)
            if (l.rec.id == id)
                return &l.rec;
        return nullptr;
    }
    // First layer with exactly that name, or 0; the LAYER1;Nowhere case relies on this 0 to leave
    // every layer as it was.
    uint32_t Id(const std::u16string& name)
    {
        for (Layer& l : layers)
            if (l.name == name)
                return l.rec.id;
        return 0;
    }
    // The visible layers' names, in table order.
    std::vector<std::u16string> Visible()
    {
        std::vector<std::u16string> out;
        for (Layer& l : layers)
            if (!l.rec.hidden)
                out.push_back(l.name);
        return out;
    }
    // The document's hook: true when the message was answered here, with any reply put in *r, and
    // false for every other message.
    bool Answer(uint32_t id, void* parm, void** r)
    {
        switch (id) {
        // parm is the enumerating object; each record goes out by pointer, in table order, so a
        // command that changes a record changes the table that Visible reads.
        case MSG_LayerEnum:
            for (Layer& l : layers)
                static_cast<IMObject*>(parm)->Msg(MSG_LayerEnumItem, &l.rec);
            return true;
        case MSG_LayerGetCurId: *r = MsgParm(current); return true;
        case MSG_LayerSetCur: current = MsgU32(parm); return true;
        case MSG_LayerFindByName: *r = MsgParm(Id(static_cast<const char16_t*>(parm))); return true;
        // Only MSG_LayerGetRec is answered, and its slot is taken as a layer id; other indexed
        // messages return false.
        case MSG_IndexSend: {
            auto* m = static_cast<MSGS_IndexSend*>(parm);
            if (m->msg != MSG_LayerGetRec)
                return false;
            *r = Rec(m->slot);
            return true;
        }
        }
        return false;
    }
};

// The layer request: a typed name gives the layer's id (0 for a name the
// table does not have), an empty answer a break.
class LayerRequest : public CCmd {
public:
    LayerRequest() : CCmd(CMDTYPE_REQUEST) {}
    // Database-object messages go to CDbObject; command messages not handled below go to CCmd;
    // anything else gets nullptr.
    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        // Keeps the value the command offers as the default; the prompt test expects it to be the
        // current layer's id.
        case MSG_CmdReqStyleInit: s_offered = MsgU32(MPPTR); return nullptr;
        case MSG_CmdRestore: return hParent->Msg(MSG_CmdRestore, nullptr);
        // A null text counts as empty and ends the request with MSG_CmdBreak; any other text
        // answers MSG_CmdLayer with the id, 0 for an unknown name. The request then releases
        // itself.
        case MSG_CmdText: {
            const std::u16string name = MPPTR ? static_cast<const char16_t*>(MPPTR) : u"";
            if (name.empty())
                nResultMsg = MSG_CmdBreak;
            else {
                nResultMsg = MSG_CmdLayer;
                pResult = MsgParm(LayerTable::Get().Id(name));
            }
            Release();
            return nullptr;
        }
        case MSG_CmdIsRequest: return MsgParmBool(true);
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    // Static, so the test can read it after the request is gone; SetUp zeroes it.
    static uint32_t s_offered;
};
uint32_t LayerRequest::s_offered = 0;

// Registered under "$REQLAYER" in SetUp, so the commands that start that request get this one.
IMObject* StartLayerRequest() { return new LayerRequest(); }

// A line that copies itself as the drawing types do: the copy goes into
// the document and says whether it was to take the original's place.
class CopyingLine : public LineEntity {
public:
    using LineEntity::LineEntity;
    // Only MSG_EntDuplicate is handled here; every other message goes to LineEntity.
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_EntDuplicate) {
            const auto* m = static_cast<const MSGS_EntDuplicate*>(MPPTR);
            auto* copy = new CopyingLine(m_owner, line.p1, line.p2, 1000 + MsgU32(Msg(MSG_DbId, nullptr)));
            // Records the insert flag; the test expects it set for MOVELAYER and clear for
            // COPYLAYER.
            copy->insertedCopy = m->insert != 0;
            // The copy starts on the original's layer, so a copy found on Walls shows the command
            // moved the copy and not the original.
            copy->EntGetProps()[ENTPROP_LAYER] = EntGetProps()[ENTPROP_LAYER];
            // m_owner must be set before duplication; AddCopyingLine sets it to the document.
            m_owner->Msg(MSG_DbAppend, copy);
            copies.push_back(copy);
            return copy;
        }
        return LineEntity::Msg(MSGID, MPPTR);
    }
    IMObject* m_owner = nullptr;
    bool insertedCopy = false;
    // Every copy made by any line; cleared in SetUp and at the start of each round.
    static std::vector<CopyingLine*> copies;
};
std::vector<CopyingLine*> CopyingLine::copies;

class LayerCmds : public ScriptCmdFixture {
protected:
    void SetUp() override
    {
        ScriptCmdFixture::SetUp();
        LayerTable::Get().Reset({u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"});
        LayerRequest::s_offered = 0;
        CopyingLine::copies.clear();
        mgr->CmdMgrRegister(u"$REQLAYER", &StartLayerRequest);
        // The document answers layer messages from the table; TearDown clears the hook before the
        // base tear-down.
        doc->hook = [](uint32_t id, void* parm, void** r) { return LayerTable::Get().Answer(id, parm, r); };
    }
    void TearDown() override
    {
        doc->hook = nullptr;
        ScriptCmdFixture::TearDown();
    }
    LayerTable& Table() { return LayerTable::Get(); }
    CopyingLine* AddCopyingLine(GPOINT2D p, GPOINT2D q, uint32_t id, uint32_t layer)
    {
        auto* l = new CopyingLine(doc.get(), p, q, id);
        l->m_owner = doc.get();
        l->EntGetProps()[ENTPROP_LAYER] = layer;
        doc->Msg(MSG_DbAppend, l);
        return l;
    }
    using Names = std::vector<std::u16string>;
};

// Each case plays a script and checks the visible names and the current layer; among them, HIDE
// and TLAYER on the current layer leave every layer visible, and TLAYER twice on Roof shows it
// again.
TEST_F(LayerCmds, EachKindLeavesTheLayersAsItSays)
{
    const struct {
        const char16_t* script;
        Names visible;
        const char16_t* current;
    } cases[] = {
        {u"LAYER;Walls;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"}, u"Walls"},
        {u"LAYER1;Doors;", {u"Doors"}, u"Doors"},
        {u"SWLAYER;Doors;", {u"Standard", u"Merge", u"Tools", u"Doors"}, u"Doors"},
        {u"HIDE;Roof;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors"}, u"Standard"},
        {u"HIDE;Standard;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"}, u"Standard"},
        {u"LAYER1;Roof;SHOW;Walls;", {u"Walls", u"Roof"}, u"Roof"},
        {u"TLAYER;Roof;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors"}, u"Standard"},
        {u"TLAYER;Roof;TLAYER;Roof;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"}, u"Standard"},
        {u"TLAYER;Standard;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"}, u"Standard"},
        {u"LAYER1;Nowhere;", {u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"}, u"Standard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.script));
        // Cases change hidden flags and the current layer, so each starts from a fresh table.
        Table().Reset({u"Standard", u"Merge", u"Tools", u"Walls", u"Doors", u"Roof"});
        Play(c.script);
        EXPECT_EQ(Table().Visible(), c.visible);
        EXPECT_EQ(Table().current, Table().Id(c.current));
        EXPECT_TRUE(AtRest());
    }
}

TEST_F(LayerCmds, TheRequestOffersTheCurrentLayerUnderTheLayerPrompt)
{
    Table().current = Table().Id(u"Tools");
    // Counted first, so the check sees only the undo mark made when LAYER starts.
    const int marks = masterList.Count(MSG_DbMLMarkUndo);
    Type(u"LAYER");
    EXPECT_EQ(LayerRequest::s_offered, Table().Id(u"Tools"));
    EXPECT_EQ(prompt.prompts.back(), u"Layer name [dialog]:");
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), marks + 1);
    Type(u"");
    EXPECT_TRUE(AtRest()) << "an empty answer ends it";
    EXPECT_EQ(Table().current, Table().Id(u"Tools"));
}

TEST_F(LayerCmds, WithoutADrawingTheCommandsDoNotStart)
{
    // Without a document from the canvas, LAYER refuses to start and shows the alert checked
    // below.
    canvas.answers.erase(MSG_CtlGetDoc);
    Type(u"LAYER");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(AlertText(), u"Command not valid for current document: ");
}

TEST_F(LayerCmds, MoveAndCopyPutCopiesOfThePickedEntitiesOnTheLayer)
{
    const uint32_t standard = Table().Id(u"Standard");
    const uint32_t walls = Table().Id(u"Walls");
    // MOVELAYER runs first, then COPYLAYER, each on two fresh lines.
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "MOVELAYER" : "COPYLAYER");
        CopyingLine::copies.clear();
        std::vector<CopyingLine*> picked = {AddCopyingLine({0, 10}, {20, 10}, 4, standard),
                                            AddCopyingLine({0, 30}, {20, 30}, 9, standard)};
        const int marks = masterList.Count(MSG_DbMLMarkUndo);
        const int modified = doc->Count(MSG_DocSetModified);
        Type(move ? u"MOVELAYER" : u"COPYLAYER");
        Type(u"Walls");
        ClickAt(10, 10);
        ClickAt(10, 30);
        Type(u"");
        // One copy for each picked line.
        ASSERT_EQ(CopyingLine::copies.size(), 2u);
        for (CopyingLine* copy : CopyingLine::copies) {
            EXPECT_EQ(copy->insertedCopy, move);
            EXPECT_EQ(copy->EntGetProps()[ENTPROP_LAYER], walls);
        }
        for (CopyingLine* l : picked) {
            EXPECT_EQ(l->EntGetProps()[ENTPROP_LAYER], standard) << "the picked entity keeps its layer";
            EXPECT_FALSE(MsgBool(l->Msg(MSG_DbIsSelected, nullptr)));
            // Out of the way of the next round's clicks.
            l->line = {{200, 200}, {201, 201}};
        }
        // Copies sit where their originals were, so they are moved too, or the next round's clicks
        // could pick them.
        for (CopyingLine* copy : CopyingLine::copies)
            copy->line = {{200, 200}, {201, 201}};
        // Two undo marks per round: one at the start and one just before the layers change.
        EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), marks + 2) << "at the start and before the change";
        EXPECT_EQ(doc->Count(MSG_DocSetModified), modified + 1);
        EXPECT_TRUE(AtRest());
    }
}

// With nothing picked, Enter ends MOVELAYER without duplicating anything.
TEST_F(LayerCmds, AnEmptySelectionChangesNothing)
{
    AddCopyingLine({0, 10}, {20, 10}, 4, Table().Id(u"Standard"));
    Type(u"MOVELAYER");
    Type(u"Walls");
    Type(u"");
    EXPECT_TRUE(CopyingLine::copies.empty());
    EXPECT_TRUE(AtRest());
}

}  // namespace
