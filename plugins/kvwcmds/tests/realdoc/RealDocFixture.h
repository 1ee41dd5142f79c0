#pragma once
// The drawing commands working in the drawing plug-in's real document: the
// objects are the plug-in's own 2-D and 3-D lines, made by the document by
// kind, kept in its entity list and undone and redone by the real master
// list. The cursor is over that document, and it is the current one.

#include <gtest/gtest.h>

#include <vector>

#include "../support/LineCmdFixture.h"
// The drawing plug-in's document and its tables' doubles.
#include "KvwDocFixture.h"
#include "entities/geom/CKvwLine2.h"
#include "entities/geom/CKvwLine3.h"

// A line of the document as it stands.
struct Made {
    bool is3d;
    GPOINT3D a, b;
};

class RealDocFixture : public LineCmdFixture {
protected:
    void SetUp() override
    {
        LineCmdFixture::SetUp();
        // The document subscribes to the real subscription service.
        recordedSubscribe = pgp[hSubscribe];
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hPaletteMgr] = &palette;
        palette.hook = [](uint32_t id, void* parm, void** r) {
            if (id != MSG_PalResolve)
                return false;
            *r = parm;
            return true;
        };
        real = MakeDoc(&header);
        // The cursor is over the real drawing: the commands work in it.
        canvas.answers[MSG_CtlGetDoc] = real;
        pgp[hCsrDoc] = real;
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        pgp[hCsrDoc] = nullptr;
        pgp[hCurDoc] = nullptr;
        if (real)
            real->Release();
        real = nullptr;
        delete header;
        pgp[hPaletteMgr] = nullptr;
        if (pgp[hSubscribe])
            pgp[hSubscribe]->Release();
        pgp[hSubscribe] = recordedSubscribe;
        LineCmdFixture::TearDown();
    }
    // A real document with the tables' doubles; *h receives its header.
    CKvwFile* MakeDoc(KvwHeaderDouble** h)
    {
        auto* d = new CKvwFile();
        *h = new KvwHeaderDouble(d);
        d->DocSetIBlock(IBLOCK_HEADER, *h);
        d->DocSetIBlock(IBLOCK_LAYERS, &layers);
        d->DocSetIBlock(IBLOCK_LSTYLES, &lstyles);
        d->DocSetIBlock(IBLOCK_FSTYLES, &fstyles);
        return d;
    }
    // Each object of the list that stands: neither erased (undone) nor
    // temporary; its children are not visited.
    template <class Visit>
    static void ForEachStanding(IMObject* list, Visit visit)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)) && !MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                visit(o);
    }
    // The document's lines that stand (erased ones are undone), in order;
    // the members of a group in its place.
    std::vector<Made> Lines()
    {
        std::vector<Made> out;
        CollectLines(real->DocGetEntList(), &out);
        return out;
    }
    static void CollectLines(IMObject* list, std::vector<Made>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                continue;
            if (auto* l2 = dynamic_cast<CKvwLine2*>(o))
                out->push_back({false, {l2->Line().p1.x, l2->Line().p1.y, 0}, {l2->Line().p2.x, l2->Line().p2.y, 0}});
            else if (auto* l3 = dynamic_cast<CKvwLine3*>(o))
                out->push_back({true, l3->Line().p1, l3->Line().p2});
            else if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == kRealDocGroup)
                CollectLines(o, out);
            else
                ADD_FAILURE() << "an object that is no line: " << std::hex << MsgU32(o->Msg(MSG_DbOType, nullptr));
        }
    }
    static constexpr uint32_t kRealDocGroup = 0x6000A;

    CKvwFile* real = nullptr;
    KvwHeaderDouble* header = nullptr;
    KvwTableDouble layers{1000};
    KvwTableDouble lstyles{2000};
    KvwTableDouble fstyles{3000};
    KvwRecorder palette;
    IMObject* recordedSubscribe = nullptr;
};
