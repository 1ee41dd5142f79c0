#pragma once
// The layers of a document by name. The layer table enumerates records, not
// objects: each row takes the record's name and id.

#include "dialogs/CDlgGridSelect.h"

class CDlgLayerSelect : public CDlgGridSelect {
public:
    CDlgLayerSelect(IDocFile* doc, IMObject* asker, uint32_t curId, void* data);

    static const GridSelectKind kKind;

private:
    void OnEntry(void* entry) override;
};
