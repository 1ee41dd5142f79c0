// A drawing of 500 web links saved without their icons, opened and its
// events allowed: every link asks the loopback site for its icon at once.
// Reported: the time until every icon is in, the most threads the process
// ran meanwhile ("threads_peak", above those it ran before) beside the
// service's bound on requests running at once ("threads_bound"), and the
// memory the opened drawing with its icons holds ("doc_MB") and the most
// the process held above the step's start while the icons came in
// ("peak_MB", the requests' threads included). The goal is a thread peak
// within the bound and the one thread the gate keeps for waiting on the
// threads of finished requests: a request waiting for its turn holds none.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <drawkit.h>

#include "../tests/support/KvPeerProcess.h"

#include "BenchCore.h"
#include "BenchMemory.h"
#include "basekit/attributes/IAtrMgr.h"
#include "basekit/attributes/IRefList.h"
#include "document/CKvwFile.h"
#include "entities/xlink/CKvwXLink.h"
#include "file/DefaultTables.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "net/NetLimits.h"
#include "net/WorkerGate.h"
#include "service/CWirehub.h"

namespace {

constexpr int kLinks = 500;

// The loopback site, started once for the run.
struct Site {
    KvPeerProcess process;
    std::string dir;
    int icon = 0;
    bool Start()
    {
        char d[] = "/tmp/kvbenchicon.XXXXXX";
        if (!mkdtemp(d))
            return false;
        dir = d;
        if (!process.Spawn({"python3", KV_ICON_PEER, dir}))
            return false;
        return process.WaitUntilReady([this] {
            std::ifstream in(dir + "/ports");
            if (in >> icon) {
                setenv("SSL_CERT_FILE", (dir + "/ca.pem").c_str(), 1);
                unsetenv("SSL_CERT_DIR");
                return true;
            }
            return false;
        }, std::chrono::milliseconds(100), std::chrono::seconds(60));
    }
    ~Site()
    {
        process.Stop();
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

Site& TheSite()
{
    static Site site;
    static const bool started = site.Start();
    BenchCheck("link icons", started, "the loopback site (python3, openssl) did not start");
    return site;
}

long Threads()
{
    return BenchStatusKb("Threads:");
}

// The services the links and the reader use, the main queue drained here,
// and the network service.
class Run {
public:
    Run()
    {
        m_queue = MakeMsgQueue2(MQTYPE(7));
        pgp[hMsgQueue] = m_queue;
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hMetadata] = MakeMetadata();
        pgp[hRefList] = MakeRefList(kRefListSlots);
        IAtrMgr* atr = MakeAtrMgr();
        AtrRegisterMakers(atr);
        pgp[hAtrMgr] = atr;
        m_curve = MakeGCurve();
        net = new CWirehub();
    }
    ~Run()
    {
        Until([] { return Gate().Pending() == 0; });
        Gate().JoinRetired();
        m_queue->MQDispatch();
        pgp[hWirehub] = nullptr;
        net->Release();
        for (size_t slot : {size_t{hAtrMgr}, size_t{hRefList}, size_t{hMetadata}, size_t{hSubscribe}}) {
            pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        m_curve->Release();
        pgp[hMsgQueue] = nullptr;
        m_queue->Release();
    }
    template <class Done>
    void Until(Done done)
    {
        while (!done()) {
            m_queue->MQDispatch();
            peakThreads = std::max(peakThreads, Threads());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    CWirehub* net = nullptr;
    long peakThreads = 0;

private:
    IMsgQueue* m_queue = nullptr;
    IMObject* m_curve = nullptr;
};

// The drawing's file: 500 web links made while no network service was
// there, so none holds an icon.
std::vector<uint8_t> LinkDrawing(int port)
{
    auto* doc = new CKvwFile();
    SetUpNewDrawing(doc);
    for (int i = 0; i < kLinks; ++i) {
        const std::string u = "https://localhost:" + std::to_string(port) + "/page" + std::to_string(i);
        ObjRef<IStr> url(MakeStr(std::u16string(u.begin(), u.end()).c_str()));
        GPOINT2D at{double(i % 25) * 7, double(i / 25) * 1};
        MakeXLinkFromUrl(doc, &at, nullptr, url.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    IArray* image = BuildDrawingImage(doc, 49);
    std::vector<uint8_t> bytes;
    if (image) {
        auto* p = static_cast<const uint8_t*>(image->ArrayData());
        bytes.assign(p, p + image->ArrayCount());
        image->Release();
    }
    doc->Release();
    return bytes;
}

std::vector<CKvwXLink*> Links(CKvwFile* doc)
{
    std::vector<CKvwXLink*> out;
    std::vector<IMObject*> lists{doc->DocGetEntList()};
    for (size_t i = 0; i < lists.size(); ++i) {
        auto* end = static_cast<IMObject*>(lists[i]->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(lists[i]->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (auto* link = CKvwXLink::From(o))
                out.push_back(link);
            else if (MsgBool(o->Msg(MSG_DbAskIsSheet, nullptr)))
                lists.push_back(o);
        }
    }
    return out;
}

void BM_OpenAndFetchIcons(benchmark::State& state)
{
    BenchCore core;
    Run run;
    const std::vector<uint8_t> file = LinkDrawing(TheSite().icon);
    BenchCheck("link icons", !file.empty(), "the drawing was not written");
    pgp[hWirehub] = run.net;
    const long before = Threads();
    double heldMb = 0;
    double peakMb = 0;
    for (auto _ : state) {
        BenchMemoryStep memory;
        auto* doc = new CKvwFile();
        BenchCheck("link icons", ReadDrawingImage(doc, file.data(), file.size()), "the drawing did not read");
        std::vector<CKvwXLink*> links = Links(doc);
        BenchCheck("link icons", links.size() == size_t(kLinks), "the drawing lost links");
        doc->Msg(MSG_DocAllowEvents, MsgParm(1));
        for (CKvwXLink* link : links)
            link->Msg(MSG_EntDataChanged, nullptr);
        run.Until([&] {
            for (CKvwXLink* link : links)
                if (link->PendingRef())
                    return false;
            return true;
        });
        for (CKvwXLink* link : links)
            BenchCheck("link icons", link->Image() != nullptr, "a link got no icon");
        heldMb = double(memory.HeldKb()) / 1024.0;
        peakMb = std::max(peakMb, double(memory.PeakKb()) / 1024.0);
        state.PauseTiming();
        doc->Release();
        if (pgp[hCurDoc] == doc)
            pgp[hCurDoc] = nullptr;
        run.Until([] { return Gate().Pending() == 0; });
        Gate().JoinRetired();
        state.ResumeTiming();
    }
    state.counters["threads_peak"] = double(run.peakThreads - before);
    state.counters["threads_bound"] = double(Limits().maxWorkers.load());
    state.counters["doc_MB"] = heldMb;
    state.counters["peak_MB"] = peakMb;
    state.SetItemsProcessed(int64_t(state.iterations()) * kLinks);
}

}  // namespace

BENCHMARK(BM_OpenAndFetchIcons)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
