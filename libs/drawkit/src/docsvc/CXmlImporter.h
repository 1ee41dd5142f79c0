#pragma once
// The receiver of one import: the parser sends it the elements of an
// exported text, and it sets the fields they name on the entities of a
// document, found by id. Entities are never created or deleted here.
//
// An import may rewrite what an entity's events do, so every entity whose
// fields it sets has its events marked untrusted, and the document's
// allowance to run outside events is withdrawn.

#include <cstdint>
#include <string>

#include "basekit/core/MsgVocab.h"

class IEntity;
class IMetadata;
class IStr;

class CXmlImporter : public IMObject {
public:
    CXmlImporter(IEntity* entity, const char16_t* path);

    void* Msg(MSGDISPATCH) override;

    // Reads the text, parses it onto the document and answers the parse
    // result; a clean parse redraws the document.
    uint32_t Run();

private:
    // The element names the import tells apart, by their place in kElements.
    enum Element : uint32_t {
        EL_OTHER = 0,
        EL_DOCUMENT = 1,
        EL_ENTITY = 2,
        EL_SUBLIST = 3,
    };
    // The attribute names, by their place in kAttributes.
    enum Attribute : uint32_t {
        AT_OTHER = 0,
        AT_TYPE = 1,
        AT_ID = 2,
    };

    void* OnElemStart(MSGP);
    void* OnElemEnd(MSGP);
    void* OnAttr(MSGP);
    void* OnText(MSGP);

    IStr* ReadText();
    void SelectEntity(const char16_t* idText);
    void SetField(const char16_t* key, const char16_t* text);
    void DistrustEvents();
    static uint32_t Find(const char16_t* list, const char16_t* name);

    [[maybe_unused]] IEntity* m_entity; // not held: the caller keeps it for the call
    IMObject* m_doc = nullptr;    // not held
    const char16_t* m_path;       // null or empty: the clipboard
    IMetadata* m_mdm = nullptr;
    std::u16string m_key;         // the name of the last field element started
    Element m_kind = EL_OTHER;    // the kind of the last element started
    uint32_t m_depth = 0;         // sub-lists open
    uint32_t m_id = 0;
    IMObject* m_current = nullptr;   // the entity whose fields are set
    bool m_withdrawn = false;        // the document's allowance was withdrawn
};
