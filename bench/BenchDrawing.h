#pragma once
// A drawing document for the drawing benchmarks: a CKvwFile with a header in
// slot 0 that hands out ids from a counter (entering each object into the
// document's id index), raises the counter for ids read from a file, gives
// the current properties (layer 1, opaque black) and a white paper colour.
// Headers that answer more derive from BenchDrawingHeader.

#include <drawkit.h>

#include <algorithm>

#include "document/CKvwFile.h"

class BenchDrawingHeader : public IMObject {
public:
    explicit BenchDrawingHeader(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocAssignId: {
            auto* o = static_cast<IMObject*>(parm);
            uint32_t nid = m_next++;
            o->Msg(MSG_DbSetId, MsgParm(nid));
            MSGS_IndexSet m{nid, o};
            m_doc->Msg(MSG_IndexAdd, &m);
            return nullptr;
        }
        case MSG_DocRaiseNextId:
            if (MsgU32(parm) >= m_next)
                m_next = MsgU32(parm) + 1;
            return MsgParm(0);
        case MSG_DocGetCurProps: {
            static constexpr uint32_t kProps[ENTPROP_COUNT] = {1, 0xFF000000, 0, 0, 0};
            std::copy(kProps, kProps + ENTPROP_COUNT, static_cast<uint32_t*>(parm));
            return nullptr;
        }
        case MSG_DocGetBkColor: return MsgParm(0xFFFFFFFFu);
        }
        return nullptr;
    }

private:
    IMObject* m_doc;
    uint32_t m_next = 1;
};

// The document with its header in place; the header, while still in its
// slot (a drawing read may have put its own there), leaves it before the
// document goes, so that nothing reaches it while the document is freed.
template <class Header = BenchDrawingHeader>
struct BenchDrawing {
    BenchDrawing() : doc(new CKvwFile()), header(doc) { doc->DocSetIBlock(IBLOCK_HEADER, &header); }
    ~BenchDrawing()
    {
        if (doc->Msg(MSG_DocGetIBlock, MsgParm(IBLOCK_HEADER)) == &header)
            doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
        doc->Release();
    }
    BenchDrawing(const BenchDrawing&) = delete;
    BenchDrawing& operator=(const BenchDrawing&) = delete;
    CKvwFile* doc;
    Header header;
};
