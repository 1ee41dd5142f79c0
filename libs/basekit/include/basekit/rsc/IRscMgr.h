#pragma once
// The resource manager (slot 5, hRscMgr): the numbered texts, images, data
// blocks and dialog layouts that resource scripts (".rsc") declare, kept for
// the life of the process. A resource id is the declaring module's slot
// shifted left by 16 plus the resource number; the framework's own texts
// (XPID 0) are their plain numbers.
//
// Resource scripts, line by line: blank lines and "//" comments are skipped;
//   XPID module-id        opens the module's slot; the first statement
//   *number text          a text (the number is followed by one separator)
//   VAR number size       a zeroed data block
//   SVAR number length text   a text of at most length characters
//   MLTEXT number         the following lines, up to a line beginning "*"
//   IMAGE number "name"   an image (from the pack being read, else a file)
//   DATA number "name"    the bytes of a file as an IArray
//   END                   the end; without it the script fails

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"

constexpr uint32_t MSGC_RSC = 0x6300;

enum : uint32_t {
    MSG_RscLoadFile = 0x6301,
    MSG_RscLoadMem = 0x6302,
    MSG_RscParse = 0x6303,
    MSG_RscText = 0x6304,
    MSG_RscPtr = 0x6305,
    MSG_RscAllocData = 0x6306,
    MSG_RscAllocStd = 0x6307,
};

// What MSG_RscText answers for a slot that no script opened.
constexpr char16_t kRscBadText[] = u"*bad rsc*";
constexpr uint32_t kRscSlots = 256;
// Resource ids of the standard blocks of MSG_RscAllocStd.
constexpr uint32_t kRscStdBlock1 = 700;
constexpr uint32_t kRscStdBlock2 = 701;

struct MSGS_RscAllocData {   // 0x6306
    uint32_t id;
    uint32_t size;
};

class KV_EXPORT IRscMgr : public IMObject {
public:
    bool RscLoadFile(const char16_t* path) { return MsgBool(Msg(MSG_RscLoadFile, const_cast<char16_t*>(path))); }
    bool RscLoadMem(const char* utf8) { return MsgBool(Msg(MSG_RscLoadMem, const_cast<char*>(utf8))); }
    bool RscParse(const char16_t* text) { return MsgBool(Msg(MSG_RscParse, const_cast<char16_t*>(text))); }
    const char16_t* RscText(uint32_t id) { return static_cast<const char16_t*>(Msg(MSG_RscText, MsgParm(id))); }
    void* RscPtr(uint32_t id) { return Msg(MSG_RscPtr, MsgParm(id)); }
    void* RscAllocData(uint32_t id, uint32_t size)
    {
        MSGS_RscAllocData m{id, size};
        return Msg(MSG_RscAllocData, &m);
    }
    void RscAllocStd() { Msg(MSG_RscAllocStd, nullptr); }
};

// Makes the resource manager, stores it in slot 5 and reads the resource
// scripts of the packs known so far.
BASEKIT_API IRscMgr* MakeRscMgr();

// The text of a resource id from the manager in slot 5; "*bad rsc*" when
// there is none.
inline const char16_t* RscText(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? rsc->RscText(id) : kRscBadText;
}
