#pragma once
// A drawing document that takes a stored COMMON sheet in place of the one
// made for the reading, as the document does: the children move over and
// the old sheet goes. The document's own handling comes with its sheets;
// this stands in for it here.

#include "document/CKvwFile.h"

class KvwCommonSheetFile : public CKvwFile {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_DocSetCommonSheet)
            return CKvwFile::Msg(id, parm);
        auto* sheet = static_cast<IMObject*>(parm);
        IMObject* old = CommonSheet();
        if (old && old != sheet) {
            sheet->Msg(MSG_DbAppendSL, old);
            old->Release();
        }
        SetCommonSheet(sheet);
        return nullptr;
    }
};
