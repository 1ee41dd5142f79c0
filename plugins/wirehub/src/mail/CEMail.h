#pragma once
// One e-mail message: composed by the program from a subject, a body and
// added parts and written in MIME form for the mail server, or received as
// raw bytes, whose header fields it answers and whose MIME parts it
// decodes into data objects.

#include <basekit.h>

#include <cstddef>
#include <string>
#include <vector>

class CEMail : public IMObject {
public:
    // A composed message.
    CEMail(const char16_t* subject, const char16_t* body);
    // A received message from its raw bytes.
    CEMail(const uint8_t* bytes, size_t n);

    void* Msg(uint32_t id, void* parm) override;

private:
    IStr* FieldValue(const char16_t* name);
    bool AddPart(IMObject* content, const char16_t* fileName);
    void Write(IStr* out, IStr* to, IStr* cc);
    IData* Part(uint32_t index);
    std::string Boundary();

    ObjRef<IStr> m_header;
    std::u16string m_subject;
    std::u16string m_body;
    std::vector<std::string> m_parts;   // composed: each part's MIME text
    std::vector<size_t> m_marks;        // received: where each boundary line begins in the body
};
