#pragma once
// One URL taken apart: scheme, user, password, host, port, path and query,
// each present or not, and the whole text. Immutable once made; its texts
// stay valid while the object lives.

#include <basekit.h>

#include <optional>
#include <string>

class CURLObj : public IMObject {
public:
    explicit CURLObj(const char16_t* text);

    void* Msg(uint32_t id, void* parm) override;

    const std::u16string& Text() const { return m_text; }
    const std::optional<std::u16string>& Scheme() const { return m_scheme; }
    const std::optional<std::u16string>& User() const { return m_user; }
    const std::optional<std::u16string>& Password() const { return m_password; }
    const std::optional<std::u16string>& Host() const { return m_host; }
    const std::optional<std::u16string>& Path() const { return m_path; }
    const std::optional<std::u16string>& Query() const { return m_query; }
    // The port written in the URL, 0 when none or no digits.
    uint32_t Port() const;

private:
    std::u16string m_text;
    std::optional<std::u16string> m_scheme, m_user, m_password, m_host, m_portText, m_path, m_query;
};
