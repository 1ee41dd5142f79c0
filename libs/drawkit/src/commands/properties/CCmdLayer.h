#pragma once
// LAYER, LAYER1, SHOW, HIDE, SWLAYER, TLAYER, MOVELAYER and COPYLAYER: ask
// for a layer of the current drawing and make it current, show or hide
// layers, or put picked entities (or copies of them) on it.
//
// It stands on CCmd's handlers alone: six of its eight commands change the
// drawing's layers, not objects; all eight first ask for a layer through a
// request that is told the current layer once it runs, and Esc ends them
// without taking their step back, which the editing rung's start and
// abandoned run would change.

#include <drawkit.h>

struct LAYERREC;

class CCmdLayer : public CCmd {
public:
    enum Kind : int32_t {
        kLayer = 0,
        kLayer1 = 1,
        kShow = 2,
        kHide = 3,
        kSwLayer = 4,
        kTLayer = 5,
        kMoveLayer = 6,
        kCopyLayer = 7,
    };

    CCmdLayer(Kind kind, IMObject* document);

    // Marks the undo step and runs the layer request.
    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdLayer(MSGP) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnEachMember(MSGP);
    void* OnEnumItem(MSGP);

    // The record of a layer of the document, or null.
    LAYERREC* RecordOf(uint32_t id);
    void SetHidden(uint32_t id, bool hidden);
    // Every layer but the chosen one hidden, the chosen one current.
    void ShowAlone();
    void Redraw();

    IMObject* m_doc;           // not held: a closing document ends the command
    Kind m_kind;
    uint32_t m_layer = 0;
};

// Registers the eight commands with the command manager.
void RegisterLayerCmds(IMObject* cmdMgr);
