#pragma once
// The receiver of one export: the metadata manager reports each field of an
// entity to it as text, and it writes the entity's XML element from them.
// Sub-lists are walked here, one child entity after the other.

#include <cstdint>

#include "basekit/core/MsgVocab.h"

class IEntity;
class IMetadata;
class IStr;

class CXmlExporter : public IMObject {
public:
    CXmlExporter(IEntity* entity, const char16_t* path);
    ~CXmlExporter() override;

    void* Msg(MSGDISPATCH) override;

    // Builds the whole text and puts it on the clipboard or into the file.
    void Run();

private:
    void* OnFieldText(MSGP);

    void WriteEntity(IMObject* entity);
    void WriteSublist(IMObject* entity);
    void OpenEntity(const char16_t* type);
    void Indent();
    void Deepen();
    void Shallow();
    // Appends the text with the characters that would end a quoted value or
    // start markup written as references, so that any text reads back as it was.
    void AppendEscaped(const char16_t* text);

    IEntity* m_entity;          // not held: the caller keeps it for the call
    IStr* m_path;               // empty: the clipboard
    IStr* m_out;
    IStr* m_heldId;             // the "entid" text until "enttype" writes it
    IMetadata* m_mdm = nullptr;
    uint32_t m_indent = 0;
    bool m_opened = false;      // the current entity's element was written
};
