#pragma once
// A drawing document at work among doubles: a document manager, a script
// manager and a plug-in object that record what they are asked, a plug-in
// object whose view windows are view doubles in the document's "Views"
// list, and a file reader and writer that answer as a test sets them.

#include <string>
#include <vector>

#include "KvwDocFixture.h"
#include "document/KvwDbLib.h"

// A view in the document's "Views" list: it shows the sheet of the id it is
// given (0: the whole drawing) and keeps what it is sent.
class KvwViewDouble : public CDbObject {
public:
    KvwViewDouble(IMObject* views, uint32_t shows) : CDbObject(views, 0), sheetId(shows) {}
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back(id);
        switch (id) {
        case MSG_ViewGetSheet: return MsgParm(sheetId);
        case MSG_ViewGetCanvas: return canvas;
        case MSG_DocDrawEnt: drawn.push_back(static_cast<MSGS_DocDrawEnt*>(parm)->entity); return nullptr;
        case MSG_DocEraseCursor: erased.push_back(MsgU32(parm)); return nullptr;
        case MSG_DocSaveViews: static_cast<IStr*>(parm)->StrAppend(line.c_str()); return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    int Count(uint32_t id) const { return CountSent(got, id); }
    uint32_t sheetId;
    IMObject* canvas = nullptr;
    std::u16string line = u"VIEW 1,2,3,4,0,9\n";
    std::vector<uint32_t> got;
    std::vector<IMObject*> drawn;
    std::vector<uint32_t> erased;
};

// What the file reader and writer doubles were asked and answer.
struct KvwFileCalls {
    bool readAnswer = true;
    bool writeAnswer = true;
    // Refuse a read-only drawing as the writer does (the doubles' names
    // mostly name no file, which counts as read-only).
    bool refuseReadOnly = false;
    int reads = 0;
    struct Write {
        std::u16string name;
        uint32_t version;
        bool quiet;
        bool readOnly;   // refused, as the writer refuses a read-only drawing
    };
    std::vector<Write> writes;
    int defaultTables = 0;
};

inline KvwFileCalls& KvwCalls()
{
    static KvwFileCalls calls;
    return calls;
}

class KvwDocWorkFixture : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        KvwCalls() = KvwFileCalls{};
        // A test may run SetUp again for each case of its table.
        for (KvwRecorder* r : {&docMgr, &scripts, &plugins, &commands, &db}) {
            r->got.clear();
            r->answers.clear();
            r->hook = nullptr;
        }
        opened.clear();
        ran.clear();
        viewedDocs = 1;
        windowsOpen = true;
        pgp[hDocMgr] = &docMgr;
        pgp[hScriptMgr] = &scripts;
        pgp[hXPList] = &plugins;
        pgp[hCmdList] = &commands;
        docMgr.hook = [this](uint32_t id, void*, void** r) {
            if (id != MSG_DMgrCountViewedDocs)
                return false;
            *r = MsgParm(viewedDocs);
            return true;
        };
        scripts.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_ScriptRunText)
                ran.push_back(static_cast<const char16_t*>(parm));
            return false;
        };
        db.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_DocOpenViewWindow)
                return false;
            auto* m = static_cast<MSGS_DocOpenViewWindow*>(parm);
            opened.push_back(*m);
            if (!windowsOpen) {
                *r = nullptr;
                return true;
            }
            const uint32_t shows = m->object ? MsgU32(m->object->Msg(MSG_DbId, nullptr)) : 0;
            *r = new KvwViewDouble(doc->DocGetViewList(), shows);
            return true;
        };
        KvwLib().db = &db;
        KvwDocParts& parts = KvwLib().parts;
        parts.readFile = [](CKvwFile*) {
            ++KvwCalls().reads;
            return KvwCalls().readAnswer;
        };
        parts.writeFile = [](CKvwFile* d, const char16_t* name, uint32_t version) {
            KvwCalls().writes.push_back({name, version, d->QuietSave(), d->ReadOnly()});
            return KvwCalls().writeAnswer && !(KvwCalls().refuseReadOnly && d->ReadOnly());
        };
        parts.defaultTables = [](CKvwFile*) { ++KvwCalls().defaultTables; };
        parts.commonSheet = [](CKvwFile* d) -> IMObject* { return new KvwLine(d, d->DocGetEntList()); };
    }
    void TearDown() override
    {
        KvwLib() = KvwDbLib{};
        for (size_t slot : {size_t(hDocMgr), size_t(hScriptMgr), size_t(hXPList), size_t(hCmdList)})
            pgp[slot] = nullptr;
        KvwDocFixture::TearDown();
    }
    std::vector<KvwViewDouble*> Views()
    {
        std::vector<KvwViewDouble*> views;
        auto* list = doc->DocGetViewList();
        for (IDbObject* v = list->DbFirstSL(); v && v != list->DbSLEnd(); v = v->DbNextMain())
            views.push_back(static_cast<KvwViewDouble*>(v));
        return views;
    }
    uint32_t ViewCount() { return MsgU32(doc->Msg(MSG_DocGetViewCount, nullptr)); }
    bool Modified() { return doc->Modified(); }
    uint32_t FileVersion() { return doc->FileHeader()[4] | (uint32_t{doc->FileHeader()[5]} << 8); }
    std::u16string Name() { return doc->DocGetName(); }
    // A drawing named so and read from its file, one view open.
    void Opened(const char16_t* name)
    {
        MSGS_DMgrTypeOpen open{name, nullptr, 0};
        ASSERT_NE(doc->Msg(MSG_DocOpen, &open), nullptr);
    }

    KvwRecorder docMgr;
    KvwRecorder scripts;
    KvwRecorder plugins;
    KvwRecorder commands;
    KvwRecorder db;
    int32_t viewedDocs = 1;
    bool windowsOpen = true;
    std::vector<MSGS_DocOpenViewWindow> opened;
    std::vector<std::u16string> ran;
};
