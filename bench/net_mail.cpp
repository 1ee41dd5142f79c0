// Mail against the loopback mail peers of the network tests (python3, a
// test CA made with the openssl tool): a drawing of 20 MiB sent over
// STARTTLS with a login, beside curl sending the very message bytes ours
// sent to the same peer (the goal: no more than 1.5 times curl's time), and
// a hundred waiting mails retrieved over POP3 with TLS. Without curl its
// figure is left out and said so.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/KvPeerProcess.h"

#include "BenchCore.h"
#include "BenchWirehub.h"
#include "hostkit/Utf.h"

// posix_spawn passes this environment, which includes the SSL_CERT_FILE that Start sets.
extern char** environ;

namespace {

// 20 MiB, which is 20,971,520 bytes.
constexpr uint32_t kAttachment = 20u << 20;

// The peer process, started once for the run, and the ports it serves.
struct Peer {
    KvPeerProcess process;
    std::string dir;
    int smtpGood = 0, pop3Many = 0;
    // Makes a private folder and starts the python3 peer with it. Then it polls every 100 ms, for
    // up to 60 s, until the peer has written its ports file.
    bool Start()
    {
        char d[] = "/tmp/kvbenchmail.XXXXXX";
        if (!mkdtemp(d))
            return false;
        dir = d;
        if (!process.Spawn({"python3", KV_NET_PEER, dir}))
            return false;
        return process.WaitUntilReady([this] {
            std::ifstream in(dir + "/mailports");
            // Nine ports must all be readable before the peer counts as ready; only the first and
            // the ninth are used here.
            std::vector<int> p(9, 0);
            bool all = true;
            for (int& v : p)
                all = all && static_cast<bool>(in >> v);
            if (all) {
                smtpGood = p[0];
                pop3Many = p[8];
                // Points TLS at the peer's test CA file and removes SSL_CERT_DIR, leaving that
                // file as the only location the environment names.
                setenv("SSL_CERT_FILE", (dir + "/ca.pem").c_str(), 1);
                unsetenv("SSL_CERT_DIR");
                return true;
            }
            return false;
        }, std::chrono::milliseconds(100), std::chrono::seconds(60));
    }
    // The peer is stopped before its folder is removed; removal errors are absorbed by ec.
    ~Peer()
    {
        process.Stop();
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

Peer& ThePeer()
{
    static Peer peer;
    // Start runs once however often ThePeer is called. A failed start is remembered, so every
    // later call fails the check.
    static const bool started = peer.Start();
    BenchCheck("mail", started, "the loopback mail peer (python3, openssl) did not start");
    return peer;
}

// Keeps every reply.
class Catcher : public IMObject {
public:
    // Replies are kept in arrival order, so the last one is always the newest, which both waits
    // rely on.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply)
            replies.push_back(static_cast<IData*>(parm));
        return nullptr;
    }
    void Clear()
    {
        for (IData* d : replies) {
            // Only in a retrieving run is a reply's parameter a mail, released here together with
            // the reply.
            if (auto* mail = static_cast<IMObject*>(d->DataGetParm()); mail && received)
                mail->Release();
            d->Release();
        }
        replies.clear();
    }
    std::vector<IData*> replies;
    bool received = false;   // the replies carry retrieved mails
};

// The service with its queue, and an account read from a file.
class MailRun : public BenchWirehub {
public:
    ~MailRun()
    {
        Finish();
        catcher.Clear();
    }
    // Rewrites the same ini file in the peer's folder on each call and returns the account made
    // from it; the callers hold it in an ObjRef.
    IMObject* Account(const std::string& smtp, const std::string& pop3)
    {
        const std::string path = ThePeer().dir + "/bench.email.ini";
        std::ofstream(path, std::ios::binary)
            << "DisplayName:Ann Example\r\nPOP3Server:" << pop3
            << "\r\nPOP3UserName:ann\r\nPOP3Password:s3cret pw\r\nSMTPServer:" << smtp
            << "\r\nEMailAddress:ann@example.test\r\nSMTPUserName:\r\nSecurity:TLS\r\n";
        // wide must stay alive through the call below, which is handed a pointer into it.
        const std::u16string wide = hk::Utf8ToUtf16(path);
        return static_cast<IMObject*>(net->Msg(MSG_NetEMailAcctNew, const_cast<char16_t*>(wide.c_str())));
    }
    Catcher catcher;
};

std::string At(int port) { return "127.0.0.1:" + std::to_string(port); }

// The message bytes ours sent last, for curl to send again.
std::string& SentMessage()
{
    // Static, so that CurlSameBytes, which runs later in the same program, can send the bytes this
    // run's mail produced.
    static std::string sent;
    return sent;
}

void SendAttachment(benchmark::State& state)
{
    BenchCore core;
    MailRun run;
    // The POP3 server is left empty, since this account only sends.
    ObjRef<IMObject> account(run.Account(At(ThePeer().smtpGood), ""));
    std::vector<uint8_t> drawing(kAttachment);
    for (size_t i = 0; i < drawing.size(); ++i)
        drawing[i] = uint8_t(i * 2654435761u >> 13);
    for (auto _ : state) {
        MSGS_NetEMailNew made{u"Plan", u"The drawing is attached."};
        ObjRef<IMObject> mail(static_cast<IMObject*>(run.net->Msg(MSG_NetEMailNew, &made)));
        // The 20 MiB copy is made inside the timed loop, so it counts toward the send time.
        ObjRef<IArray> file(MakeArrayCopy(drawing.data(), uint32_t(drawing.size())));
        MSGS_NetEMailAddPart part{file.Get(), u"plan.kvdwg"};
        mail->Msg(MSG_NetEMailAddPart, &part);
        ObjRef<IStr> to(MakeStr(u"x@example.test"));
        MSGS_NetEMailSend send{account.Get(), to.Get(), nullptr, 0, mail.Get(), &run.catcher, MakeData()};
        run.net->Msg(MSG_NetEMailSend, &send);
        // Waits for the first reply; Clear at the end of the iteration empties the list for the
        // next wait.
        run.Until([&] { return !run.catcher.replies.empty(); });
        IData* r = run.catcher.replies.back();
        BenchCheck("SendAttachment", r->DataGetCode() == 0, "the mail was not sent");
        // Only the first successful send is recorded. Each UTF-16 unit of the reply's text is
        // narrowed to one char.
        if (SentMessage().empty()) {
            IStr* s = r->DataGetStr();
            std::string& sent = SentMessage();
            for (uint32_t i = 0; s && i < s->StrLength(); ++i)
                sent += char(s->StrText()[i]);
        }
        run.catcher.Clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAttachment);
}

// Any of these paths counts, while the spawn below tries /usr/bin/curl and then a PATH search.
bool HaveCurl()
{
    for (const char* at : {"/usr/bin/curl", "/usr/local/bin/curl", "/bin/curl"})
        if (access(at, X_OK) == 0)
            return true;
    return false;
}

void CurlSameBytes(benchmark::State& state)
{
    if (!HaveCurl()) {
        state.SkipWithError("curl is not installed: no comparison");
        return;
    }
    std::string& sent = SentMessage();
    // Fewer than three characters means no message was recorded.
    if (sent.size() < 3) {
        state.SkipWithError("run SendAttachment first: its message is what curl sends");
        return;
    }
    // The data text ends with the end mark, which curl adds itself.
    const std::string path = ThePeer().dir + "/same.eml";
    // The last three characters are cut off before the file is written.
    std::ofstream(path, std::ios::binary) << sent.substr(0, sent.size() - 3);
    const std::string url = "smtp://127.0.0.1:" + std::to_string(ThePeer().smtpGood);
    const std::string ca = ThePeer().dir + "/ca.pem";
    // Built once outside the loop. argv points into these strings, which live until the function
    // returns.
    std::vector<std::string> args{"curl", "-s", "--sasl-ir", "--ssl-reqd", "--cacert", ca, "--url", url,
                                  "--mail-from", "ann@example.test", "--mail-rcpt", "x@example.test",
                                  "--user", "ann:s3cret pw", "--upload-file", path};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = -1;
        // Falls back to a PATH search when /usr/bin/curl cannot be spawned.
        BenchCheck("CurlSameBytes", posix_spawn(&pid, "/usr/bin/curl", nullptr, nullptr, argv.data(), environ) == 0 ||
                                        posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) == 0,
                   "curl could not be started");
        int status = 0;
        waitpid(pid, &status, 0);
        BenchCheck("CurlSameBytes", WIFEXITED(status) && WEXITSTATUS(status) == 0, "curl did not send the mail");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kAttachment);
}

void RetrieveHundred(benchmark::State& state)
{
    BenchCore core;
    MailRun run;
    // Set before any reply arrives, so that Clear also releases the retrieved mails.
    run.catcher.received = true;
    ObjRef<IMObject> account(run.Account("", At(ThePeer().pop3Many)));
    for (auto _ : state) {
        MSGS_NetEMailReceive m{account.Get(), &run.catcher, 0, 0};
        run.net->Msg(MSG_NetEMailReceive, &m);
        // Retrieval is over at a reply without a mail, which marks the end, or at one with a
        // nonzero code.
        run.Until([&] {
            return !run.catcher.replies.empty() && (run.catcher.replies.back()->DataGetParm() == nullptr ||
                                                    run.catcher.replies.back()->DataGetCode() != 0);
        });
        // 101 is a hundred mail replies plus the closing one.
        BenchCheck("RetrieveHundred", run.catcher.replies.size() == 101 && run.catcher.replies.back()->DataGetCode() == 0,
                   "not a hundred mails and the end");
        run.catcher.Clear();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}

} // namespace

// Registration order is run order, so SendAttachment records its message before CurlSameBytes
// needs it.
BENCHMARK(SendAttachment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(RetrieveHundred)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
