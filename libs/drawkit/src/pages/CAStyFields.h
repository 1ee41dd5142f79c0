#pragma once
// What the "Arrowhead Style" page shows: the document's arrowhead record
// described field by field to the metadata manager, and every edit of it
// passed on to the document as a change of the whole record.

#include <cstdint>

#include <basekit.h>

class IDocFile;

class CAStyFields : public IMObject {
public:
    explicit CAStyFields(IDocFile* doc);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnEnumObjData(MSGP);
    void* OnDataChanged();

    IDocFile* m_doc;   // not held: the document outlives its property sheet
    // The record whose field addresses the page was given: the one the
    // document is told of, without asking it again (a length edited to 0
    // would have the document reset the record).
    MDMARROW* m_record = nullptr;
};
