#pragma once
// The metadata manager behind IMetadata. It walks the field descriptions
// that objects report and acts on each field by the mode of the request:
// collecting descriptors, matching a key, or sending text.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/metadata/IMetadata.h"

class CMetadata : public IMetadata {
public:
    CMetadata();
    ~CMetadata() override;

    void* Msg(MSGDISPATCH) override;

private:
    // Requests.
    void* OnGetFields(MSGP);
    void* OnFromText(MSGP);
    void* OnToText(MSGP);
    void* OnSetText(MSGP);
    void* OnSendText(MSGP);
    void* OnGetData(MSGP);
    void* OnSetData(MSGP);
    void* OnGetEnumText(MSGP);
    void* OnSetEnumText(MSGP);
    // Reported fields, by mode.
    void* OnDataItem(MSGP);
    void* OnAddField(MSGP);
    void* OnExpandField(MSGP);
    void* OnMatchField(MSGP);
    void* OnFieldToText(MSGP);

    // The object's fields (and its attribute children's) as descriptors.
    IArray* Collect(IMObject* object, bool expand, bool altFirst, bool skipOwn, bool hidden);
    // Asks the object to report its fields into the request.
    void Describe(IMObject* object, MDPARM* parm);
    // The field with the key, sub-fields included; false when none.
    bool FindField(IMObject* object, const char16_t* key, MDMMATCH* match);
    // Tells the object that the field at `field` was written.
    static void NotifyChanged(IMObject* object, void* field);
    // Expands the structured value of the item when the request asks for it.
    void ExpandIfAsked(MSGS_MDMDataItem* item);

    uint8_t m_includeHidden = 0;
};
