#pragma once
// The segment-length line-style editor: the pattern length and the segment
// lengths as text, one to a line. "Update" reads the text into the style,
// as the end does; "Undo" brings back the lengths and the pattern length of
// the moment the editor opened, as often as asked.

#include <cstdint>

#include "dialogs/CDlgLSEdit.h"
#include "drawkit/docsvc/IDrawTables.h"

class CDlgLSEditSegLen : public CDlgLSEdit {
public:
    static constexpr uint32_t kLayout = 135;
    static constexpr uint32_t kTextId = 1603;
    static constexpr uint32_t kLengthId = 1604;
    static constexpr uint32_t kUndoId = 1605;
    static constexpr uint32_t kUpdateId = 1606;

    CDlgLSEditSegLen(IMObject* owner, ILStyleIB* style);

private:
    void FillOwn() override;
    void Changed() override;
    void NameEntered() override;
    void Ending() override;
    void* OnEnter(MSGP) override;
    void* OnButton(MSGP) override;

    LSTYLEREC1* Rec() const { return static_cast<LSTYLEREC1*>(Record()); }
    // The record's lengths := the numbers of the text up to the first word
    // that is none.
    void ReadText();

    ObjRef<IStr> m_text;      // what the text control shows and edits
    ObjRef<IArray> m_saved;   // the lengths at opening
    double m_savedLength = 0.0;
};
