#pragma once
// The update and news check of one program start. After the first complete
// paint the application asks the network service (slot 43) for the maker's
// information file, once; the reply may show one notice: a newer build, or
// news the user has not seen. The notice offers the page in the user's
// browser, no more: nothing from the information file is ever fetched,
// stored or run.

#include <string>

#include <basekit.h>

#include "update/UpdateInfo.h"

struct MSGS_DlgAskResult;

class CUpdateCheck {
public:
    // The owner (the application) is the reply target and the asker of the
    // notice; it passes MSG_NetReply and MSG_DlgAskResult on to this. The
    // address is the information file's; its host is the one whose pages
    // a notice may offer.
    CUpdateCheck(IMObject* owner, std::u16string address) : m_owner(owner), m_address(std::move(address)) {}
    ~CUpdateCheck();
    CUpdateCheck(const CUpdateCheck&) = delete;
    CUpdateCheck& operator=(const CUpdateCheck&) = delete;

    // Asks for the information file at the address the installation names;
    // nothing when it names none, when there is no network service, or when
    // the check already ran in this start.
    void BeginUpdateCheck();
    // A reply counts only when it is the one request in flight, once.
    void OnUpdateReply(IData* reply);
    // The notice's answer: its first button opens the page it offered.
    void OnAskResult(const MSGS_DlgAskResult* result);

    // The one-line file beside the installed start-up script that holds the
    // information file's address; empty in a build that asks nobody.
    static constexpr char16_t kAddressFile[] = u"%RscPath/infofile.url";
    // Its first line; empty when the file is missing or unreadable.
    static std::u16string ReadAddress();
    // Information files larger than this are not read.
    static constexpr uint32_t kMaxInfoUnits = 64 * 1024 / sizeof(char16_t);

private:
    void ApplyInfo();
    void NewsCheck();
    void ShowNotice(const char16_t* title, const std::u16string& text, const std::u16string& page);

    IMObject* m_owner;
    std::u16string m_address;
    IData* m_pending = nullptr;   // the request in flight, one reference
    bool m_started = false;
    std::u16string m_host;        // the configured host: the information file's
    std::u16string m_page;        // the page the shown notice offers
    UpdateInfo m_info;
};
