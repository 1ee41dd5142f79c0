// Relinking through the clipper's index of free ends against the greedy
// joins done the plain way on a copy of the same pieces: every free end
// scanned for each join, chains turned round by walking them. Random pieces
// on a coarse lattice (so that ends meet and distances tie), in space, with
// closed rings among them, with ends that are not finite, along a circle as
// drawings bring them, and far apart; the rings must come out with the same
// vertices in the same order, edge for edge.
#include <gtest/gtest.h>

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <basekit/core/ObjRef.h>
#include <basekit/geometry/GeomBasic.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlainStart = 0x400, kPlainEnd = 0x800, kPlainRing = 0x80;
constexpr uint32_t kPlainFree = kPlainStart | kPlainEnd;

// The pieces as the clipper keeps them, joined the plain way.
class PlainRelink {
public:
    struct Rec {
        GPOINT3D p;
        uint32_t next, prev, flags;
    };

    void Add(const std::vector<GPOINT3D>& pts, bool ring)
    {
        const uint32_t first = uint32_t(recs.size()), n = uint32_t(pts.size());
        for (uint32_t k = 0; k < n; ++k)
            recs.push_back(Rec{pts[k], first + k + 1, first + k - 1, 0});
        recs[first + n - 1].next = first;
        recs[first].prev = first + n - 1;
        if (ring) {
            recs[first].flags |= kPlainRing;
        } else {
            recs[first].flags |= kPlainStart;
            recs[first + n - 1].flags |= kPlainEnd;
        }
    }

    void Relink()
    {
        for (;;) {
            uint32_t i = 0;
            while (i < recs.size() && !(recs[i].flags & kPlainFree))
                ++i;
            if (i == recs.size())
                return;
            double best = 1e200;
            uint32_t j = uint32_t(recs.size());
            for (uint32_t k = i + 1; k < recs.size(); ++k) {
                if (!(recs[k].flags & kPlainFree))
                    continue;
                const double d = Dist2Pts3(&recs[i].p, &recs[k].p);
                if (d < best) {
                    best = d;
                    j = k;
                }
            }
            if (j == recs.size())
                return;
            Join(i, j);
        }
    }

    // Every ring's edges from its first vertex, rings in index order.
    std::vector<GLINE3D> Edges() const
    {
        std::vector<GLINE3D> out;
        for (uint32_t r = 0; r < recs.size(); ++r) {
            if (!(recs[r].flags & kPlainRing))
                continue;
            uint32_t v = r;
            for (size_t steps = 0; steps < recs.size(); ++steps) {
                out.push_back(GLINE3D{recs[v].p, recs[recs[v].next].p});
                v = recs[v].next;
                if (v == r)
                    break;
            }
        }
        return out;
    }

private:
    void Join(uint32_t i, uint32_t j)
    {
        Rec& a = recs[i];
        Rec& b = recs[j];
        if (a.prev == j) {
            b.next = i;
            a.flags = (a.flags & ~kPlainFree) | kPlainRing;
            b.flags &= ~kPlainFree;
            return;
        }
        if (b.prev == i) {
            a.next = j;
            a.flags = (a.flags & ~kPlainFree) | kPlainRing;
            b.flags &= ~kPlainFree;
            return;
        }
        const bool aStart = a.flags & kPlainStart, aEnd = a.flags & kPlainEnd;
        if (!((aStart && (b.flags & kPlainEnd)) || (aEnd && (b.flags & kPlainStart)))) {
            uint32_t v = j;
            do {
                Rec& r = recs[v];
                const uint32_t oldNext = r.next;
                std::swap(r.next, r.prev);
                if (r.flags & kPlainFree)
                    r.flags ^= kPlainFree;
                v = oldNext;
            } while (v != j);
        }
        if (aStart && (b.flags & kPlainEnd)) {
            const uint32_t ei = a.prev, sj = b.next;
            a.prev = j;
            b.next = i;
            recs[ei].next = sj;
            recs[sj].prev = ei;
            for (uint32_t v : {i, j, ei, sj})
                recs[v].flags &= ~kPlainFree;
            recs[sj].flags |= kPlainStart;
            recs[ei].flags |= kPlainEnd;
        } else {
            const uint32_t si = a.next, ej = b.prev;
            a.next = j;
            b.prev = i;
            recs[si].prev = ej;
            recs[ej].next = si;
            for (uint32_t v : {i, j, si, ej})
                recs[v].flags &= ~kPlainFree;
            recs[ej].flags |= kPlainEnd;
            recs[si].flags |= kPlainStart;
        }
    }

    std::vector<Rec> recs;
};

// Collects the edges the clipper outlines.
class RelinkEdgeRecorder : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPGetLineColor)
            return MsgParm(0xFF000000u);
        if (id == MSG_GPLine3Pts)
            edges.push_back(*static_cast<GLINE3D*>(parm));
        return nullptr;
    }
    std::vector<GLINE3D> edges;
};

bool SamePoint(const GPOINT3D& a, const GPOINT3D& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class TwoRoadsRelinkTest : public KvCoreFixture {
protected:
    // Adds the pieces to a clipper and to the plain copy, relinks both and
    // compares the rings edge for edge.
    void ExpectSameRings(const std::vector<std::vector<GPOINT3D>>& pieces, const std::vector<bool>& rings,
                         const char* what)
    {
        RelinkEdgeRecorder out;
        ObjRef<IGFClip3> clip(MakeGFClip3(&out));
        ASSERT_TRUE(clip);
        PlainRelink plain;
        for (size_t k = 0; k < pieces.size(); ++k) {
            std::vector<GPOINT3D> pts = pieces[k];
            MSGS_GPFillRing m{pts.data(), uint32_t(pts.size())};
            clip->Msg(rings[k] ? MSG_GPFClipAddRing3 : MSG_GPFClipAddChain3, &m);
            plain.Add(pts, rings[k]);
        }
        clip->Msg(MSG_GPFClipRelink, nullptr);
        clip->Msg(MSG_GPFClipOutline, nullptr);
        plain.Relink();
        const std::vector<GLINE3D> want = plain.Edges();
        ASSERT_EQ(out.edges.size(), want.size()) << what;
        for (size_t k = 0; k < want.size(); ++k) {
            ASSERT_TRUE(SamePoint(out.edges[k].p1, want[k].p1) && SamePoint(out.edges[k].p2, want[k].p2))
                << what << ": edge " << k << " of " << want.size();
        }
    }
};

TEST_F(TwoRoadsRelinkTest, RandomPiecesComeOutAsTheGreedyScanJoinsThem)
{
    std::mt19937 rng(31337);
    const double odd[] = {INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300};
    for (int round = 0; round < 300; ++round) {
        const int pieces = 1 + int(rng() % 120);
        const bool lattice = round % 2 == 0, space = round % 3 == 0, oddValues = round % 7 == 0;
        std::uniform_int_distribution<int> cell(0, lattice ? 6 : 1000);
        std::vector<std::vector<GPOINT3D>> all;
        std::vector<bool> rings;
        for (int p = 0; p < pieces; ++p) {
            std::vector<GPOINT3D> pts(1 + rng() % 4);
            for (GPOINT3D& q : pts) {
                q = GPOINT3D{cell(rng) * 0.5, cell(rng) * 0.5, space ? cell(rng) * 0.5 : 0.0};
                if (oddValues && rng() % 10 == 0)
                    (rng() % 2 ? q.x : q.y) = odd[rng() % 5];
            }
            all.push_back(pts);
            rings.push_back(pts.size() > 2 && rng() % 8 == 0);
        }
        ExpectSameRings(all, rings, ("round " + std::to_string(round)).c_str());
        if (HasFatalFailure())
            return;
    }
}

// Chains along a circle in a shuffled order, half of them backwards, as a
// relinked outline brings them: the ends crowd along one curve.
TEST_F(TwoRoadsRelinkTest, ChainsAlongACircleComeOutAsTheGreedyScanJoinsThem)
{
    const int n = 3000;
    std::vector<std::vector<GPOINT3D>> all;
    for (int k = 0; k < n; ++k) {
        const double t0 = 6.283185307 * k / n, t1 = 6.283185307 * (k + 1) / n;
        std::vector<GPOINT3D> ch{{std::cos(t0), std::sin(t0), 0.0}, {std::cos(t1), std::sin(t1), 0.0}};
        if (k % 2)
            std::swap(ch[0], ch[1]);
        all.push_back(ch);
    }
    std::shuffle(all.begin(), all.end(), std::mt19937(7));
    ExpectSameRings(all, std::vector<bool>(all.size(), false), "circle");
}

// A crowd of ends near the origin and a few far away across empty space: the
// far ends' search gives up on the cells and scans.
TEST_F(TwoRoadsRelinkTest, EndsFarFromTheCrowdComeOutAsTheGreedyScanJoinsThem)
{
    // Lying along x and, turned, along y: the grid is one long row or one
    // tall column of cells.
    for (bool turned : {false, true}) {
        std::mt19937 rng(99);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        auto at = [turned](double x, double y) {
            return turned ? GPOINT3D{y, x, 0.0} : GPOINT3D{x, y, 0.0};
        };
        std::vector<std::vector<GPOINT3D>> all;
        for (int k = 0; k < 300; ++k)
            all.push_back({at(u(rng), u(rng) * 1e-3), at(u(rng), u(rng) * 1e-3)});
        all.insert(all.begin() + 7, std::vector<GPOINT3D>{at(1e6, 1.0), at(1e6 + 1, 1.0)});
        all.push_back({at(-1e6, 0.5), at(-1e6, 0.5 + 3e-4)});
        ExpectSameRings(all, std::vector<bool>(all.size(), false), turned ? "far ends, turned" : "far ends");
    }
}

} // namespace
