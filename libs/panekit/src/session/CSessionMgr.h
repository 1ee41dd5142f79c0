#pragma once
// The session manager (slot 18): the per-user settings of the user
// interface in one record, read from and written back to session.ini.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/session/ISessionMgr.h"

class CSessionMgr : public IMObject {
public:
    CSessionMgr();
    ~CSessionMgr() override;

    void* Msg(MSGDISPATCH) override;

    // Reads one session text into the record: keys it holds change their
    // fields, every other field keeps its value.
    void ReadText(const char16_t* text, size_t length);
    // The text the end of the session writes.
    std::u16string WriteText();

    // The longest string value kept; a longer one is cut.
    static constexpr size_t kMaxStringValue = 1024;

private:
    void* OnElapsed(MSGP);
    void* OnTimeAt(MSGP);
    void* OnLoad();
    void* OnGetDfltFont();
    void* OnSyncDfltFont();
    void* OnSetDfltFont(MSGP);
    void* OnDataChanged(MSGP);
    void* OnEnumObjData(MSGP);

    void Save();

    SESSIONDATA m_data{};
    uint8_t m_noSave = 1;
    // The internal fonts as the Default_Font choices: readers of the field
    // report keep the texts' address, so the list lives with the manager
    // and is only replaced when the fonts themselves changed.
    std::u16string m_fontChoices;
};
