#pragma once
// The internal-font manager (slot 25): the program's font list, face loading
// by file name from the packs and the fonts folders, and UI font objects.

#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/fonts/IIntFontMgr.h"

class CFTFontMgr;

class CIntFontMgr : public IMObject {
public:
    CIntFontMgr();   // stores itself in slot 25
    ~CIntFontMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnGetFont(MSGP);
    void* OnLoad(MSGP);
    void* OnFind(MSGP);
    void* OnGet(MSGP);
    void* OnReload();
    void* OnFileFound(MSGP);

    // Loads a face through slot 25 and keeps the answer as the default face.
    void LoadDefault(const char16_t* name);
    // The bytes of one font file name from the packs, then the folders.
    bool FindFile(const char16_t* name, INTFONTFILE* file);
    bool ReadFile(const char16_t* path, INTFONTFILE* file);

    CFTFontMgr* m_engineOwner;
    IMObject* m_default = nullptr;       // borrowed from m_kept
    std::vector<IMObject*> m_kept;       // the faces loaded as defaults, one reference each
    IStrList* m_list;
    std::u16string m_found;              // the last match of a fonts-folder search
};
