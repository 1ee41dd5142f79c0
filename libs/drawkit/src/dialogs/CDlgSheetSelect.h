#pragma once
// The sheets of a document by name, the one given marked; the answer carries
// the sheet the document finds by the clicked name.

#include "dialogs/CDlgGridSelect.h"

class CDlgSheetSelect : public CDlgGridSelect {
public:
    CDlgSheetSelect(IDocFile* doc, IMObject* owner, IMObject* sheet, void* data);

    static const GridSelectKind kKind;

private:
    void OnEntry(void* entry) override;
    void Choose(const char16_t* name) override;
    void SendAnswer(const char16_t* name, uint32_t id) override;

    IMObject* m_marked;             // not counted; may be null
    IMObject* m_chosen = nullptr;
};
