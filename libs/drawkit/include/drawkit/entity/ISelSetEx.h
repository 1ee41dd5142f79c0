#pragma once
// The document-aware selection set: it wraps one ISelSet of one document and
// adds what editing commands do with a selection as a whole. While the user
// drags, the members show faded in place and are drawn again at full
// strength under the drag transform; then they are moved or copied by one
// matrix. Commands that replace members (stretch, break, dynamic editing)
// build a replacement per member, preview the replacements and commit them.
// Every other selection-set message goes to the wrapped set.

#include <cstdint>

#include "basekit/attributes/ISelSet.h"
#include "basekit/geometry/GeomTypes.h"
#include "drawkit/core/Export.h"

class IGeoProc;

enum : uint32_t {
    MSG_SSDragStart = 0x2864,     // none
    MSG_SSDragDraw = 0x2865,      // MSGS_SSDrawXform*
    MSG_SSMoveAll = 0x2866,       // TMATD*
    MSG_SSMoveOne = 0x2867,       // the member
    MSG_SSDragEnd = 0x2868,       // none
    MSG_SSCopyStart = 0x2869,     // any
    MSG_SSDrawXform = 0x286A,     // MSGS_SSDrawXform*
    MSG_SSCopyAll = 0x286B,       // TMATD*
    MSG_SSCopyOne = 0x286C,       // the member
    MSG_SSDeselectAll = 0x286D,   // none
    MSG_SSEraseAll = 0x286E,      // none
    MSG_SSRestoreKept = 0x286F,   // MSGS_SSRestoreKept*
    MSG_SSEraseKeep = 0x2870,     // MSGS_SSEraseKeep*
    // Sent by the set to the receiver of the two messages above, once per
    // member: the receiver appends the member's replacement, if any, to the
    // kept set, handing it one reference.
    MSG_SSCollectKept = 0x2871,   // MSGS_SSCollectKept*
    MSG_SSAbort = 0x2872,         // any
};

struct MSGS_SSDrawXform {     // MSG_SSDragDraw, MSG_SSDrawXform
    IGeoProc* gp;
    TMATD* m;
};

struct MSGS_SSRestoreKept {   // MSG_SSRestoreKept
    IMObject* receiver;
    IMObject* doc;            // the document that draws the preview, or null
};

struct MSGS_SSEraseKeep {     // MSG_SSEraseKeep
    IMObject* receiver;
    uint8_t erase;            // nonzero: the members are erased (undoably)
};

struct MSGS_SSCollectKept {   // MSG_SSCollectKept
    IMObject* member;
    ISelSet* kept;
};

class KV_EXPORT ISelSetEx : public ISelSet {
public:
    void SSDragStart() { Msg(MSG_SSDragStart, nullptr); }
    void SSDragDraw(IGeoProc* gp, TMATD* m)
    {
        MSGS_SSDrawXform r{gp, m};
        Msg(MSG_SSDragDraw, &r);
    }
    void SSMoveAll(TMATD* m) { Msg(MSG_SSMoveAll, m); }
    void SSDragEnd() { Msg(MSG_SSDragEnd, nullptr); }
    void SSCopyStart() { Msg(MSG_SSCopyStart, nullptr); }
    void SSDrawXform(IGeoProc* gp, TMATD* m)
    {
        MSGS_SSDrawXform r{gp, m};
        Msg(MSG_SSDrawXform, &r);
    }
    void SSCopyAll(TMATD* m) { Msg(MSG_SSCopyAll, m); }
    void SSDeselectAll() { Msg(MSG_SSDeselectAll, nullptr); }
    void SSEraseAll() { Msg(MSG_SSEraseAll, nullptr); }
    void SSRestoreKept(IMObject* receiver, IMObject* doc)
    {
        MSGS_SSRestoreKept r{receiver, doc};
        Msg(MSG_SSRestoreKept, &r);
    }
    void SSEraseKeep(IMObject* receiver, bool erase)
    {
        MSGS_SSEraseKeep r{receiver, static_cast<uint8_t>(erase ? 1 : 0)};
        Msg(MSG_SSEraseKeep, &r);
    }
    void SSAbort() { Msg(MSG_SSAbort, nullptr); }
};

// A set over doc that takes over the caller's reference to set; a new empty
// set of doc when set is null. Null only when memory runs out. The document
// is borrowed: the set must not outlive it.
DRAWKIT_API ISelSetEx* MakeSelSetEx(IMObject* doc, ISelSet* set);
