// In-place text editing through the command manager: a text holder starts
// the edit, keys go to the editor, and a press elsewhere, Esc, a closing
// view or a second start behave as the user expects; checked on the
// holder's text, its visibility and the undo history.

#include <gtest/gtest.h>

#include <string>

#include "EditFixture.h"

namespace {

// A line carrying a text: its duplicate copies the text and, while an edit
// begins, binds itself and its text to the editor in slot 33.
class TextHolder : public LineEntity {
public:
    // The holder is a line from (0,30) to (20,30) with id 7. Its text starts as a fresh string
    // holding t.
    TextHolder(FixtureDocument* doc, const char16_t* t) : LineEntity(doc, {0, 30}, {20, 30}, 7), m_fixtureDoc(doc)
    {
        text.Reset(MakeStr());
        text->StrAppend(t);
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        // Begin and end are only recorded; ends counts how many times an edit was closed on this
        // object.
        case MSG_TxEditBegin: editing = true; return nullptr;
        case MSG_TxEditEnd: editing = false; ++ends; return nullptr;
        // The colour asked for is kept, and a null parameter is ignored.
        case MSG_EntSetColor:
            if (auto* c = static_cast<MSGS_EntSetColor*>(MPPTR))
                colorSet = c->color;
            return nullptr;
        case MSG_EntDuplicate: return OnDuplicate(static_cast<const MSGS_EntDuplicate*>(MPPTR));
        }
        return LineEntity::Msg(MSGID, MPPTR);
    }
    std::u16string Text() const
    {
        const char16_t* t = text->StrText();
        // A string with no text reads as empty.
        return t ? t : u"";
    }

    ObjRef<IStr> text;
    bool editing = false;
    int ends = 0;
    uint32_t colorSet = 0;

private:
    // With insert set, the copy goes in before this holder and this holder is erased, so the copy
    // takes its place in the drawing. Otherwise the copy is appended to the document.
    void* OnDuplicate(const MSGS_EntDuplicate* m)
    {
        auto* copy = new TextHolder(m_fixtureDoc, text->StrText());
        if (m && m->insert) {
            copy->Msg(MSG_DbInsBefore, this);
            Msg(MSG_DbErase, MsgParm(1));
        } else {
            m_fixtureDoc->Msg(MSG_DbAppend, copy);
        }
        // While an edit runs, the editor is rebound to the copy and its text, so keys typed after
        // the duplicate change the copy. This is why the tests find a holder other than the
        // original once the edit is committed.
        if (editing)
            if (auto* editor = static_cast<IGTextEdit*>(pgp[hTxEdit]))
                editor->TxEditBind(copy, copy->text.Get());
        return static_cast<IEntity*>(copy);
    }
    FixtureDocument* m_fixtureDoc;
};

class TxEdit : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // Each test starts with one holder reading "old" in the document.
        holder = new TextHolder(doc.get(), u"old");
        doc->Msg(MSG_DbAppend, holder);
    }
    // The holder the drawing shows (not erased), or null.
    TextHolder* Shown()
    {
        TextHolder* found = nullptr;
        int shown = 0;
        // This walks every object in the document, keeps the last non-erased TextHolder, and
        // counts them. A count above one fails the test, because it would mean the same object is
        // drawn twice.
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(doc->CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            if (auto* t = dynamic_cast<TextHolder*>(o); t && !o->DbIsErased()) {
                found = t;
                ++shown;
            }
        }
        EXPECT_LE(shown, 1) << "the object shows twice";
        return found;
    }
    // Starts the edit on the holder's own text with the last argument false; the second-start test
    // passes true.
    IMObject* Start() { return StartCmdTxEdit(holder, holder->text.Get(), false); }
    void TypeKeys(const std::u16string& keys)
    {
        for (char16_t k : keys)
            mgr->CmdMgrKey(k);
    }

    TextHolder* holder = nullptr;
};

TEST_F(TxEdit, APressElsewhereEndsTheEditAndKeepsTheText)
{
    ASSERT_NE(Start(), nullptr);
    // While the edit runs, no non-erased holder is in the document.
    EXPECT_EQ(Shown(), nullptr) << "the views draw the drawing without the object while it is edited";
    TypeKeys(u"XY");
    Click(PixelX(50), PixelY(5));   // nothing there
    EXPECT_TRUE(AtRest());
    TextHolder* now = Shown();
    ASSERT_NE(now, nullptr);
    // After the commit the document shows the duplicate, not the original, and the duplicate's
    // text contains the typed keys.
    EXPECT_NE(now, holder);
    EXPECT_NE(now->Text(), u"old");
    EXPECT_NE(now->Text().find(u"XY"), std::u16string::npos) << std::string(now->Text().begin(), now->Text().end());
    // Once the edit ends, both editor slots are empty.
    EXPECT_EQ(pgp[hTxEdit], nullptr);
    EXPECT_EQ(pgp[hActiveTextEdit], nullptr);
}

TEST_F(TxEdit, UndoAfterTheEditBringsTheOldTextBack)
{
    ASSERT_NE(Start(), nullptr);
    TypeKeys(u"Z");
    Click(PixelX(50), PixelY(5));
    Type(u"UNDO");
    // Undo erases the duplicate and brings the original back, with its text unchanged.
    ASSERT_EQ(Shown(), holder);
    EXPECT_EQ(holder->Text(), u"old");
}

TEST_F(TxEdit, EscPutsTheTextBack)
{
    ASSERT_NE(Start(), nullptr);
    TypeKeys(u"Q");
    // 27 is the Esc key's code. Esc ends the edit with the text as it was before the keys.
    mgr->CmdMgrKey(27);
    EXPECT_TRUE(AtRest());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Text(), u"old");
}

TEST_F(TxEdit, ASecondStartAnswersNullAndLeavesTheFirstRunning)
{
    IMObject* first = Start();
    ASSERT_NE(first, nullptr);
    // A second start while one edit runs returns null and leaves the first edit as the current
    // command.
    EXPECT_EQ(StartCmdTxEdit(holder, holder->text.Get(), true), nullptr);
    EXPECT_EQ(pgp[hCurCmd], first);
}

TEST_F(TxEdit, ClosingTheViewThatShowsTheObjectEndsTheEdit)
{
    ASSERT_NE(Start(), nullptr);
    pgp[hCurCmd]->Msg(MSG_EntViewClosing, doc.get());
    EXPECT_TRUE(AtRest());
    ASSERT_NE(Shown(), nullptr);
    // The holder shown afterwards received exactly one edit end.
    EXPECT_EQ(Shown()->ends, 1);
}

TEST_F(TxEdit, AColourChosenMeanwhileRecoloursTheEditedObject)
{
    ASSERT_NE(Start(), nullptr);
    MSGS_CmdSetColor c{0xFF0000FF, 0};
    // The colour is sent to the running edit, and the holder shown after the commit carries it.
    pgp[hCurCmd]->Msg(MSG_CmdSetColor, &c);
    Click(PixelX(50), PixelY(5));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->colorSet, 0xFF0000FFu);
}

TEST_F(TxEdit, ThePressOnTheObjectStaysInTheEdit)
{
    ASSERT_NE(Start(), nullptr);
    Click(PixelX(10), PixelY(30));   // on the holder's line
    // A press on the edited holder's own line does not end the command.
    EXPECT_FALSE(AtRest());
}

}  // namespace
