#pragma once
// A receiver that writes every parser event as one line of text, so that a
// test can compare the whole sequence with what it expects.

#include <drawkit.h>

#include <string>
#include <vector>

class XmlRecorder : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_XmlElemStart: Add("start ", Text(parm)); break;
        case MSG_XmlElemEnd: Add("end ", Text(parm)); break;
        case MSG_XmlPIStart: Add("pi ", Text(parm)); break;
        case MSG_XmlPIEnd: Add("/pi ", Text(parm)); break;
        case MSG_XmlDoctypeStart: Add("doctype ", Text(parm)); break;
        case MSG_XmlDoctypeEnd: Add("/doctype ", Text(parm)); break;
        case MSG_XmlDoctypeWord: Add("word ", Text(parm)); break;
        case MSG_XmlDoctypeString: Add("string ", Text(parm)); break;
        case MSG_XmlComment: Add("comment ", Text(parm)); break;
        case MSG_XmlText: Add("text ", Text(parm)); break;
        case MSG_XmlAttr: {
            auto* a = static_cast<MSGS_XmlAttr*>(parm);
            Add("attr ", Text(a->name) + "=" + Text(a->value));
            break;
        }
        case MSG_XmlDone: {
            auto* d = static_cast<MSGS_XmlDone*>(parm);
            Add("done ", std::to_string(d->error));
            break;
        }
        }
        return nullptr;
    }

    std::vector<std::string> events;

private:
    // The tests use ASCII only, so each unit maps to one byte; others show as '?'.
    static std::string Text(const void* p)
    {
        std::string out;
        for (auto* s = static_cast<const char16_t*>(p); *s; ++s)
            out.push_back(*s < 0x80 ? static_cast<char>(*s) : '?');
        return out;
    }
    void Add(const char* what, const std::string& s) { events.push_back(what + s); }
};
