// The drawing tables' look-ups and marks.
//
// BM_FontFindByName finds fonts by name in a font table of 10, 1,000 and
// 10,000 entries (names asked in another case than stored) against
// BM_FoldedMapFind, a std::unordered_map on the same names folded the same
// way, the query folded per look-up as well.
//
// BM_FStyleMarkUsed and BM_LayerMarkUsed mark the fill styles and layers
// that 1,000,000 drawing objects use, through the tables' own messages,
// against a plain loop over the same fill records and property blocks
// setting a flag per style or layer id.
//
// Before measuring, each pair checks that both sides give the same answers:
// the same ids found, the same styles and layers marked.
#include <basekit/strings/NoCase.h>
#include <drawkit.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchCore.h"
#include "BenchDrawing.h"
#include "file/DefaultTables.h"
#include "fills/CKvwFStyle.h"

namespace {

constexpr uint32_t kObjects = 1000000;
constexpr uint32_t kQueries = 256;
constexpr uint32_t kStyles = 8;

void Check(bool ok, const char* what) { BenchCheck("table_names", ok, what); }

// A drawing object with a property block and a fill record, nothing more.
class BenchObject : public CDbObject {
public:
    BenchObject(IMObject* owner, uint32_t layer, uint32_t fillStyle) : CDbObject(owner, 0)
    {
        props[ENTPROP_LAYER] = layer;
        fill.styleId = fillStyle;
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(DBOTYPE_FIRSTOBJECT);
        case MSG_EntGetProps: return props;
        case MSG_FStyleGetFillRec: return &fill;
        }
        return CDbObject::Msg(id, parm);
    }
    uint32_t props[ENTPROP_COUNT] = {};
    MSGS_FStyleFillRec fill{};
};

std::u16string Folded(const char16_t* s)
{
    std::u16string k;
    for (; *s; ++s)
        k.push_back(kvtext::FoldLower(*s));
    return k;
}

std::u16string FontName(uint32_t i)
{
    std::string n = "Font " + std::to_string(i) + ".shx";
    return std::u16string(n.begin(), n.end());
}

// A drawing with its default tables and `fonts` more fonts.
class Drawing {
public:
    explicit Drawing(uint32_t fonts)
    {
        MakeDefaultTables(m_d.doc);
        for (uint32_t i = 0; i < fonts; ++i) {
            std::u16string name = FontName(i);
            MSGS_FontAdd add{name.c_str(), 0, 0};
            m_d.doc->Msg(MSG_FontAdd, &add);
        }
    }
    CKvwFile* Doc() { return m_d.doc; }

private:
    BenchDrawing<> m_d;
};

// Queries in capitals, spread over the table.
std::vector<std::u16string> Queries(uint32_t fonts)
{
    std::vector<std::u16string> q;
    for (uint32_t i = 0; i < kQueries; ++i) {
        std::u16string name = FontName((i * 7919u) % fonts);
        for (char16_t& c : name)
            c = kvtext::FoldUpper(c);
        q.push_back(name);
    }
    return q;
}

std::unordered_map<std::u16string, uint32_t> FoldedMap(CKvwFile* doc, uint32_t fonts)
{
    std::unordered_map<std::u16string, uint32_t> map;
    for (uint32_t i = 0; i < fonts; ++i) {
        std::u16string name = FontName(i);
        uint32_t id = MsgU32(doc->Msg(MSG_FontFindByName, name.data()));
        map.emplace(Folded(name.c_str()), id);
    }
    return map;
}

void BM_FontFindByName(benchmark::State& state)
{
    BenchCore core;
    const auto fonts = static_cast<uint32_t>(state.range(0));
    Drawing d(fonts);
    std::vector<std::u16string> queries = Queries(fonts);
    auto map = FoldedMap(d.Doc(), fonts);
    for (auto& q : queries)
        Check(MsgU32(d.Doc()->Msg(MSG_FontFindByName, q.data())) == map.at(Folded(q.c_str())), "ids differ");
    uint32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.Doc()->Msg(MSG_FontFindByName, queries[i].data()));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FontFindByName)->Arg(10)->Arg(1000)->Arg(10000);

void BM_FoldedMapFind(benchmark::State& state)
{
    BenchCore core;
    const auto fonts = static_cast<uint32_t>(state.range(0));
    Drawing d(fonts);
    std::vector<std::u16string> queries = Queries(fonts);
    auto map = FoldedMap(d.Doc(), fonts);
    std::u16string key;
    uint32_t i = 0;
    for (auto _ : state) {
        key.clear();
        for (char16_t c : queries[i])
            key.push_back(kvtext::FoldLower(c));
        auto it = map.find(key);
        benchmark::DoNotOptimize(it == map.end() ? 0u : it->second);
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FoldedMapFind)->Arg(10)->Arg(1000)->Arg(10000);

// A drawing of a million objects over the default layers and kStyles fill
// styles (ids of styles past the first two lie between the drawing's).
class Marked {
public:
    Marked() : d(0)
    {
        CKvwFile* doc = d.Doc();
        styles = {MsgU32(doc->Msg(MSG_FStyleGetNoFillId, nullptr)), MsgU32(doc->Msg(MSG_FStyleGetSolidId, nullptr))};
        for (uint32_t s = 2; s < kStyles; ++s) {
            MSGS_FStyleAdd add{FSTYLE_BRUSH, u"Brush", 0};
            styles.push_back(MsgU32(static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &add))->Msg(MSG_DbId, nullptr)));
        }
        layers = {MsgU32(doc->Msg(MSG_LayerGetMergeId, nullptr)), MsgU32(doc->Msg(MSG_LayerGetStdId, nullptr))};
        auto* list = static_cast<IMObject*>(doc->Msg(MSG_DocGetEntList, nullptr));
        objects.reserve(kObjects);
        // The last style and the first layer are left unused.
        for (uint32_t i = 0; i < kObjects; ++i)
            objects.push_back(new BenchObject(list, layers[1], styles[i % (kStyles - 1)]));
    }
    IMObject* Doc() { return d.Doc(); }
    bool Used(uint32_t id, uint32_t usedMsg)
    {
        auto* o = static_cast<IMObject*>(Doc()->Msg(MSG_IndexGet, MsgParm(id)));
        if (usedMsg == MSG_FStyleSetUsed)
            return (dynamic_cast<CKvwFStyle*>(o)->Flags() & FSTYLEFLAG_USED) != 0;
        return static_cast<const LAYERREC*>(o->Msg(MSG_LayerGetRec, nullptr))->used != 0;
    }

    Drawing d;
    std::vector<uint32_t> styles;
    std::vector<uint32_t> layers;
    std::vector<BenchObject*> objects;
};

// The plain loop: a flag per id, cleared, then set from every record.
template <class IdOf>
void PlainMarks(const std::vector<BenchObject*>& objects, std::vector<uint8_t>& used, IdOf idOf)
{
    std::fill(used.begin(), used.end(), uint8_t{0});
    for (const BenchObject* o : objects) {
        uint32_t id = idOf(o);
        if (id != 0 && id < used.size())
            used[id] = 1;
    }
}

void MarkUsedPair(benchmark::State& state, bool plain, bool layers)
{
    BenchCore core;
    Marked m;
    const uint32_t markMsg = layers ? uint32_t{MSG_LayerMarkUsed} : uint32_t{MSG_FStyleMarkUsed};
    const uint32_t usedMsg = layers ? uint32_t{MSG_LayerSetUsed} : uint32_t{MSG_FStyleSetUsed};
    const std::vector<uint32_t>& ids = layers ? m.layers : m.styles;
    uint32_t top = 0;
    for (uint32_t id : ids)
        top = std::max(top, id);
    std::vector<uint8_t> used(top + 1);
    auto idOf = [layers](const BenchObject* o) { return layers ? o->props[ENTPROP_LAYER] : o->fill.styleId; };
    m.Doc()->Msg(markMsg, nullptr);
    PlainMarks(m.objects, used, idOf);
    for (uint32_t id : ids)
        Check(m.Used(id, usedMsg) == (used[id] != 0), "marks differ");
    for (auto _ : state) {
        if (plain) {
            PlainMarks(m.objects, used, idOf);
            benchmark::DoNotOptimize(used.data());
        } else {
            m.Doc()->Msg(markMsg, nullptr);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
}

void BM_FStyleMarkUsed(benchmark::State& state) { MarkUsedPair(state, false, false); }
void BM_PlainFillMarks(benchmark::State& state) { MarkUsedPair(state, true, false); }
void BM_LayerMarkUsed(benchmark::State& state) { MarkUsedPair(state, false, true); }
void BM_PlainLayerMarks(benchmark::State& state) { MarkUsedPair(state, true, true); }
BENCHMARK(BM_FStyleMarkUsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFillMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerMarkUsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLayerMarks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
