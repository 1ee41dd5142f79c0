#pragma once
// The layout-font manager: registered file extensions with their type
// managers, the registered faces in registration order, and the face the
// last request chose.

#include <cstdint>

#include <basekit.h>

#include "panekit/bidi/IBiDi.h"
#include "panekit/typeface/IFontFace2.h"
#include "panekit/typeface/IFontMgr2.h"

class CFontMgr2 : public IFontMgr2 {
public:
    CFontMgr2(IArray* extensions, IArray* typeMgrs, IArray* faces);
    ~CFontMgr2() override;

    void* Msg(MSGDISPATCH) override;

    // The construction steps after the arrays: slot, glyph cache, the ".ttf"
    // type manager and the bidirectional-algorithm object.
    void Start();

private:
    void* OnGetFont(MSGP);
    void* OnMakeText(MSGP);
    void* OnMakeTextById(MSGP);
    void* OnFillList(MSGP);
    void* OnAddType(MSGP);
    void* OnAddFace(MSGP);
    void* OnFindFace(MSGP);
    void* OnFaceById(MSGP);
    void* OnLoadFile(MSGP);

    // Falls back to the substitute face with the requested name as its alias.
    void* Substitute(const char16_t* requested, const char16_t* attempted);
    IFontFace2* FaceAt(uint32_t i);
    IFontFace2* FindFace(const char16_t* name);
    IFontFace2* FaceById(uint32_t id);
    IMObject* MakeTextOnCurrent();

    ObjRef<IArray> m_extensions;   // ".ttf" 0 ... and a closing 0: a word list
    ObjRef<IArray> m_typeMgrs;     // owned, in registration order
    ObjRef<IArray> m_faces;        // owned, in registration order
    // The process-wide objects this manager made: the globals point to them
    // while it lives.
    ObjRef<IGlyphCache> m_glyphCache;
    ObjRef<IBiDi> m_biDi;
    uint32_t m_nextFaceId = 1;
    IFontFace2* m_current = nullptr;
};
