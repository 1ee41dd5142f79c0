// A drawing mailed as a user mails it: a fresh home whose default mail
// account names the loopback mail peers (SMTP with STARTTLS and a login,
// POP3 over TLS, certificates of the test's own CA, which the program trusts
// through SSL_CERT_FILE in the environment it inherits); a line drawn in a
// new drawing, the drawing saved, EMAILDOC typed, a recipient typed into
// its box and Send clicked. One mail arrives, over the secure channel after
// the login, with the saved drawing attached byte for byte, and the program
// shows that it went, not an error.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetPeer.h"
#include "ProgramWindows.h"

namespace {

constexpr char kRecipient[] = "bob@example.test";
constexpr double kLineFrom[2] = {0.30, 0.50};
constexpr double kLineTo[2] = {0.70, 0.50};

// The mail box: Send is its right-hand button, below the field; its middle
// measured from the box's bottom right corner.
constexpr int kSendFromRight = 80, kSendFromBottom = 33;
// The outcome box: its message lies between its title bar and its button,
// light text on the dark box. A sent mail says "Ok"; a failure names its
// error, whose shortest text is several times as wide.
constexpr double kMessageTop = 0.16, kMessageBottom = 0.75;
constexpr int kOkWidthMost = 40;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Base64 as a mail carries it: line ends skipped, '=' ends it; anything
// else outside the alphabet makes the answer empty.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>* out)
{
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '\r' || c == '\n')
            continue;
        else if (c == '=')
            break;
        else
            return false;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out->push_back(uint8_t(bits >> count));
        }
    }
    return true;
}

// The attachment of the mail named file: the Base64 text from the blank
// line after its part's header to the next boundary line, decoded.
::testing::AssertionResult Attachment(const std::string& mail, const std::string& file, std::vector<uint8_t>* bytes)
{
    const size_t named = mail.find("filename=\"" + file + "\"");
    if (named == std::string::npos)
        return ::testing::AssertionFailure() << "the mail names no attachment " << file;
    const size_t body = mail.find("\r\n\r\n", named);
    const size_t end = body == std::string::npos ? body : mail.find("\r\n--", body);
    if (end == std::string::npos)
        return ::testing::AssertionFailure() << "the attachment's part has no end";
    if (!DecodeBase64(mail.substr(body + 4, end - body - 4), bytes))
        return ::testing::AssertionFailure() << "the attachment is not Base64";
    return ::testing::AssertionSuccess();
}

// The first shown window of the program that is none of the known ones and
// larger than the command box.
ShownWindow WaitForNewBox(Display* d, pid_t pid, const std::vector<Window>& known)
{
    return WaitForWindow(d, pid, [&](const ShownWindow& w) {
        return !w.popup && std::find(known.begin(), known.end(), w.id) == known.end() &&
               w.height > 2 * kPromptHeight && w.width > 100;
    });
}

// The default account of a fresh home, in the user's private folder.
::testing::AssertionResult WriteDefaultAccount(const NetPeer::Ports& p)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (!config)
        return ::testing::AssertionFailure() << "XDG_CONFIG_HOME is not set";
    const std::string folder = std::string(config) + "/korvane";
    mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/default.email.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "DisplayName:Ann Example\r\nPOP3Server:127.0.0.1:" << p.pop3
            << "\r\nPOP3UserName:ann\r\nPOP3Password:s3cret pw\r\nSMTPServer:127.0.0.1:" << p.smtpGood
            << "\r\nEMailAddress:ann@example.test\r\nSMTPUserName:\r\nSecurity:TLS\r\n";
        if (!out)
            return ::testing::AssertionFailure() << "the account file could not be written";
    }
    chmod(path.c_str(), 0600);
    return ::testing::AssertionSuccess();
}

// Waits until the file exists; its text, or empty when it never came.
std::string WaitForFile(const std::string& path)
{
    const auto until = Clock::now() + kPatienceE2E;
    struct stat st {};
    while (stat(path.c_str(), &st) != 0 && Clock::now() < until)
        std::this_thread::sleep_for(kPollE2E);
    return ReadText(path);
}

// Light text on the dark boxes.
bool Light(uint32_t p)
{
    return ((p >> 16) & 0xFF) >= 0xA0 && ((p >> 8) & 0xFF) >= 0xA0 && (p & 0xFF) >= 0xA0;
}

// Where the outcome box's message shows: the first and last column with
// light pixels between its title bar and its button, -1 when none.
std::pair<int, int> MessageColumns(const Shot& s)
{
    int from = -1, to = -1;
    for (int y = int(s.height * kMessageTop); y < int(s.height * kMessageBottom); ++y)
        for (int x = 3; x < s.width - 3; ++x)
            if (Light(s.At(x, y))) {
                from = from < 0 || x < from ? x : from;
                to = std::max(to, x);
            }
    return {from, to};
}

void KeepShot(const Shot& s, const std::string& name)
{
    const auto path = std::filesystem::path(KV_KORVANE_PATH).parent_path() / name;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << s.width << " " << s.height << "\n255\n";
    for (uint32_t p : s.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
    }
}

class MailFromProgram : public ::testing::Test {
protected:
    void TearDown() override { peer.Stop(); }
    NetPeer peer;
};

TEST_F(MailFromProgram, DrawingMailedOverTheSecureChannelDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    ASSERT_TRUE(peer.Start()) << "the loopback peer (python3 and openssl) did not start";
    ASSERT_TRUE(WriteDefaultAccount(peer.ports));
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/mailfirst.kvdwg";
    const std::string saved = folder + "/mailed.kvdwg";

    RunningKorvane program;
    ShownWindow main{}, view{};
    ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
    ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
    ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the new drawing's window does not have the keyboard";

    // A line, shown where it was clicked.
    ASSERT_TRUE(TypeText("LINE") && PressKey("Return"));
    const int x0 = int(view.width * kLineFrom[0]), y0 = int(view.height * kLineFrom[1]);
    const int x1 = int(view.width * kLineTo[0]), y1 = int(view.height * kLineTo[1]);
    ASSERT_TRUE(ClickAt(view.id, x0, y0));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(ClickAt(view.id, x1, y1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(PressKey("Return"));
    const int snap = view.width / 8;
    const Shot drawn = WaitForShot(d, view.id, [&](const Shot& s) {
        return s.width > 0 && InkNear(s, (x0 + x1) / 2, y0, snap);
    });
    ASSERT_TRUE(drawn.width > 0 && InkNear(drawn, (x0 + x1) / 2, y0, snap)) << "the line is not shown";

    Window saveAs = 0;
    ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));

    // EMAILDOC over the drawing: its box asks for the recipient.
    ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
    ASSERT_TRUE(WaitForKeyboard(d, view.id)) << "the drawing's window lost the keyboard";
    ASSERT_TRUE(TypeText("EMAILDOC") && PressKey("Return"));
    const ShownWindow box = WaitForNewBox(d, program.pid, {main.id, view.id, saveAs});
    ASSERT_NE(box.id, 0u) << "EMAILDOC showed no box";
    // The boxes are drawn dark; the view under them is light.
    const Shot asked = WaitForShot(d, box.id, [](const Shot& s) {
        return s.width > 0 && Dark(s.At(s.width / 2, s.height / 2));
    });
    ASSERT_TRUE(asked.width > 0 && Dark(asked.At(asked.width / 2, asked.height / 2))) << "the mail box is not drawn";
    KeepShot(asked, "mail-box.ppm");
    ASSERT_TRUE(WaitForKeyboard(d, box.id)) << "the mail box does not have the keyboard";
    ASSERT_TRUE(TypeText(kRecipient));
    ASSERT_TRUE(ClickAt(box.id, box.width - kSendFromRight, box.height - kSendFromBottom));

    // The outcome box, once the mail has gone.
    const ShownWindow outcome = WaitForNewBox(d, program.pid, {main.id, view.id, saveAs, box.id});
    ASSERT_NE(outcome.id, 0u) << "no outcome was shown";
    // The box shows its template's placeholder text until the outcome is
    // written into it: waits for the short "Ok"; an error stays longer.
    const Shot shot = WaitForShot(d, outcome.id, [](const Shot& s) {
        if (s.width == 0 || !Dark(s.At(s.width / 2, s.height / 2)))
            return false;
        const std::pair<int, int> columns = MessageColumns(s);
        return columns.first >= 0 && columns.second - columns.first <= kOkWidthMost;
    });
    KeepShot(shot, "mail-sent.ppm");
    const std::pair<int, int> message = MessageColumns(shot);
    ASSERT_GE(message.first, 0) << "the outcome box shows no message";
    EXPECT_LE(message.second - message.first, kOkWidthMost) << "the outcome box shows an error (mail-sent.ppm)";

    // One mail, over TLS after the login, to the recipient typed.
    const std::string record = WaitForFile(peer.Dir() + "/smtp-good.txt");
    EXPECT_NE(record.find("STARTTLS\n[tls] EHLO"), std::string::npos) << record;
    EXPECT_NE(record.find("[tls] AUTH PLAIN"), std::string::npos) << record;
    EXPECT_NE(record.find(std::string("[tls] RCPT TO:<") + kRecipient + ">\n"), std::string::npos) << record;
    EXPECT_EQ(ReadText(peer.Dir() + "/taken-good.txt"), std::string("<") + kRecipient + ">\n");
    // The saved drawing, attached byte for byte.
    const std::vector<uint8_t> file = ReadBytes(saved);
    ASSERT_FALSE(file.empty());
    std::vector<uint8_t> attached;
    ASSERT_TRUE(Attachment(ReadText(peer.Dir() + "/data-good.eml"), "mailed.kvdwg", &attached));
    EXPECT_TRUE(attached == file) << "attached " << attached.size() << " bytes, the file has " << file.size();
}

}  // namespace
