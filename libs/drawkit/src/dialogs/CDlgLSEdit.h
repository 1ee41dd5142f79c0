#pragma once
// A line style's editor: the shared style-editor frame over the record the
// line style answers. While it is open the style's sample shows the line
// alone over the full width; every change is told to the style (which
// derives what follows from the record) before the editor shows it again.

#include "dialogs/CDlgStyleEdit.h"

class ILStyleIB;

class CDlgLSEdit : public CDlgStyleEdit {
protected:
    CDlgLSEdit(IMObject* owner, ILStyleIB* style);

    // Refills the editor after a change and redraws the sample and the
    // control given (may be null).
    void Update(IMObject* control);

    // The world length of one pattern as typed in the edit, when it reads as
    // a length a float can hold and is above 0.
    static bool ReadLength(IMObject* edit, float* out);

    void Ending() override;

    // Enter in a field other than the name's, and the buttons.
    virtual void* OnEnter(MSGP) = 0;
    virtual void* OnButton(MSGP) = 0;

private:
    void* OnOther(MSGDISPATCH) override;
};
