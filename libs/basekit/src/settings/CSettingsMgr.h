#pragma once
// The settings manager: rows in file order, each a section header or a
// key=value row of the nearest header above it.

#include <cstdint>
#include <vector>

#include "basekit/core/MsgVocab.h"
#include "basekit/settings/ISettingsMgr.h"

class IStr;

class CSettingsMgr : public ISettingsMgr {
public:
    explicit CSettingsMgr(const char16_t* path);
    ~CSettingsMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    // A header row has a section; a data row has a key and a value.
    struct Row {
        IStr* section;
        IStr* key;
        IStr* value;
    };

    void* OnStoreAppInfo();
    void* OnGetText(MSGP);
    void* OnGetInt(MSGP);
    void* OnGetInt64(MSGP);
    void* OnGetDbl(MSGP);
    void* OnSetText(MSGP);

    void Read();
    void Write();
    void AddRow(const char16_t* section, const char16_t* key, const char16_t* value, size_t at);
    // The data row of the key in the section, or null; *insertAt is where a
    // new row of the key goes (npos: the section is missing).
    Row* Find(const char16_t* section, const char16_t* key, size_t* insertAt);
    const char16_t* Lookup(const char16_t* section, const char16_t* key, const char16_t* dflt);

    IStr* m_path;
    std::vector<Row> m_rows;
};
