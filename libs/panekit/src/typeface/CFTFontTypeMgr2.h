#pragma once
// The ".ttf" font type manager: starts the TrueType engine, knows the fonts
// folder and opens font files as faces registered with its manager.

#include <cstdint>

#include <basekit.h>

#include "panekit/typeface/IFontMgr2.h"
#include "panekit/typeface/IFontTypeMgr2.h"

class CFTFontTypeMgr2 : public IFontTypeMgr2 {
public:
    // The manager is not referenced: it owns the type manager.
    explicit CFTFontTypeMgr2(IFontMgr2* mgr);
    ~CFTFontTypeMgr2() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnOpenFace(MSGP);

    IFontMgr2* m_mgr;
    ObjRef<IStr> m_folder;   // the fonts folder with its trailing "/", null without an engine
    int32_t m_error;         // the engine's start error, 0 when started
};
