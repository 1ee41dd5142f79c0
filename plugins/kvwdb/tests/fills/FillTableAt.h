#pragma once
// The fill-style table written as its own record at a version and read into
// a new table of another drawing: drawings are not written below version
// 25, but a table asked for its record there writes that version's layout.

#include "../tables/TablesFixture.h"

inline IMObject* FillTableReadBackAt(IMObject* from, CKvwFile* into, uint32_t version)
{
    IMObject* back = MakeKvwFStyleTbl(into);
    into->DocGetIBlockList()->Msg(MSG_DbAppend, back);
    TblBytes rec(MsgU32(from->Msg(MSG_DocRecSize, MsgParm(version))) +
        MsgU32(from->Msg(MSG_EntPropsSize, MsgParm(version))));
    MSGS_DocWriteRec w{rec.data(), version};
    from->Msg(MSG_DocWriteRec, &w);
    MSGS_DocReadRec r{rec.data(), version, nullptr};
    back->Msg(MSG_DocReadRec, &r);
    back->Msg(MSG_DocPostLoad, MsgParm(version));
    return back;
}
