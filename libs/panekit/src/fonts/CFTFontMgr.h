#pragma once
// The engine owner under the internal-font manager: its own TrueType engine
// instance, which loads faces and makes UI font objects on them.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <basekit.h>

class CFTFontMgr : public IMObject {
public:
    explicit CFTFontMgr(uint32_t kind);
    ~CFTFontMgr() override;

    void* Msg(MSGDISPATCH) override;

    // The folder of the system fonts, or null when the engine did not start.
    IStr* Folder() const { return m_folder; }

private:
    void* OnMakeFont(MSGP);
    void* OnLoadFace(MSGP);

    uint32_t m_kind;
    FT_Library m_engine = nullptr;
    IStr* m_folder = nullptr;
    FT_Error m_startError;
};
