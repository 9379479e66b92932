#include "src/NormalSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "IonoTestProblem.h"
#include "src/InputTestSupport.h"
#include "matrix/inv.h"
#include "matrix/matrixOperators.h"
#include "src/Tarvex_Eclipsing.h"
#include "src/Tarvex_ProcIono.h"
#include "src/Tarvex_SetAmbiguities.h"
#include "src/Tarvex_SetLinearCombinations.h"
#include "src/Tarvex_SetUnknowns.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = TarvexCTestAccess;

long double MaxAbs(const matrix<long double>& v, long n) {
    long double m = 0.0L;
    for (long i = 0; i < n; ++i) m = std::max(m, std::fabs(v(i)));
    return m;
}

// Largest |N x - t|.
long double Residual(const SparseMatrix& N, const matrix<long double>& x, const matrix<long double>& t) {
    long double r = 0.0L;
    for (long i = 0; i < N.NRow(); ++i) {
        long double s = -t(i);
        for (const SparseMatrix::Entry& e : N.Row(i)) s += e.value * x(e.col);
        r = std::max(r, std::fabs(s));
    }
    return r;
}

// The structured solution and inverse diagonal against the Gauss-Jordan inverse of the whole matrix:
// corrections to `tol` of their largest magnitude, variances to `tol` of their own value, and a
// residual no larger than the dense one or at the rounding of the right-hand side.
void ExpectSameAsDense(const SparseMatrix& N, const matrix<long double>& t, long nUnk, long nDCB, long nAmb, int T,
                       double tol) {
    invns::IsSingular = false;
    const matrix<long double> Q = inv(N.Dense(), -1);
    ASSERT_FALSE(invns::IsSingular) << "the dense inverse finds the matrix singular";
    NormalSolver s;
    ASSERT_TRUE(s.Factor(N, nUnk, nDCB, nAmb, T));
    matrix<long double> x;
    s.Solve(t, x);
    const matrix<long double> q = s.InverseDiagonal();

    const matrix<long double> xd = Q * t;
    ASSERT_EQ(x.NRow(), N.NRow());
    ASSERT_EQ(q.NRow(), nUnk);
    const long double scale = MaxAbs(xd, N.NRow());
    for (long i = 0; i < N.NRow(); ++i)
        EXPECT_LE(std::fabs(x(i) - xd(i)), tol * scale) << "row " << i << ": " << static_cast<double>(x(i))
                                                         << " against " << static_cast<double>(xd(i));
    for (long i = 0; i < nUnk; ++i)
        EXPECT_LE(std::fabs(q(i) - Q(i, i)), tol * std::fabs(Q(i, i))) << "diagonal " << i;
    EXPECT_LE(Residual(N, x, t), std::max(Residual(N, xd, t), 1e-17L * MaxAbs(t, N.NRow())));
}

// A small bordered system: `nB` border unknowns, intervals of `T` ionosphere unknowns, constraints tying
// a0(k-1) + a1(k-1) dt - a0(k) = 0, and observation rows added by hand.
struct SmallSystem {
    long nB, nInt;
    int T;
    std::vector<bool> tied;  // tied[k]: interval k is tied to k - 1
    SparseMatrix N;
    matrix<long double> t;
    long nUnk() const { return nB + nInt * T; }
    long Ion(long k, int j) const { return nB + k * T + j; }

    SmallSystem(long nb, long nint, int blk, std::vector<bool> tie) : nB(nb), nInt(nint), T(blk), tied(tie) {
        long nc = 0;
        for (long k = 1; k < nInt; ++k) nc += tied[static_cast<std::size_t>(k)];
        N.Resize(nUnk() + nc);
        t.Resize(nUnk() + nc, 1, 0.0L);
        long r = nUnk();
        for (long k = 1; k < nInt; ++k) {
            if (!tied[static_cast<std::size_t>(k)]) continue;
            for (auto [c, v] : {std::pair<long, long double>{Ion(k - 1, 0), 1.0L}, {Ion(k - 1, 1), 0.5L}, {Ion(k, 0), -1.0L}}) {
                N.Set(r, c, v);
                N.Set(c, r, v);
            }
            ++r;
        }
    }
    void Obs(const std::vector<std::pair<long, long double>>& row, long double p, long double f) {
        for (auto [u, au] : row) {
            for (auto [w, aw] : row) N.Add(u, w, p * au * aw);
            t(u) += p * f * au;
        }
    }
    // Unknowns without observations get a diagonal of their own, as the estimator gives them.
    void DiagonalWhereEmpty(long double d) {
        for (long u = 0; u < nUnk(); ++u)
            if (N.Row(u).empty() || N(u, u) == 0.0L) N.Set(u, u, d);
    }
};

// Observations of a border DCB, per-satellite ambiguities and each interval's delay and rate.
void Observe(SmallSystem& s, long interval, long double tau, int sats) {
    for (int j = 0; j < sats; ++j) {
        const long double a = -0.65L - 0.1L * j;
        std::vector<std::pair<long, long double>> row = {{j % s.nB, -1.0L}, {s.Ion(interval, 0), a}};
        if (tau != 0.0L) row.push_back({s.Ion(interval, 1), a * tau});
        if (s.T == 4) {
            row.push_back({s.Ion(interval, 2), a * 0.4L * std::sin(1.3L * j)});
            row.push_back({s.Ion(interval, 3), a * 0.4L * std::cos(1.3L * j)});
        }
        s.Obs(row, 0.5L + 0.1L * j, 0.2L * j - 0.1L * interval);
    }
}

TEST(NormalSolver, SmallBorderedSystemsAgreeWithTheDenseInverse) {
    struct Case {
        const char* what;
        long nB, nInt;
        int T;
        std::vector<bool> tied;
        std::vector<std::pair<long, long double>> epochs;  // (interval, hours since its first epoch)
        int sats;
        long double emptyDiagonal = 1.0L;  // of the unknowns without observations
        bool negateBorder = false;         // first border diagonal negated: an indefinite border
    };
    const Case cases[] = {
        {"two-hour intervals, all tied", 3, 4, 2, {false, true, true, true}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}, 4},
        {"one epoch per interval: no rate observed", 3, 6, 2, {false, true, true, true, true, true},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 4},
        {"a gap: intervals 2 and 3 untied", 2, 4, 2, {false, true, false, true}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}, 3},
        {"gradients", 3, 3, 4, {false, true, true}, {{0, 0}, {0, 0.5L}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 0.5L}}, 8},
        // The first interval sees one epoch off its start: delay and rate only in one combination, which
        // the continuity constraint to the next interval completes.
        {"first interval determined only through its constraint", 2, 3, 2, {false, true, true},
         {{0, 0.25L}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, 3},
        {"no border", 0, 3, 2, {false, true, true}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, 3},
        // unobserved rates that only their constraints tie, with a tiny diagonal: regular pivots
        {"one epoch per interval, unobserved diagonals of 1e-9", 3, 6, 2, {false, true, true, true, true, true},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 4, 1e-9L},
        // not a normal matrix, but regular: the border's inverse has a negative pivot
        {"indefinite border", 3, 4, 2, {false, true, true, true}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}, 4,
         1.0L, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallSystem s(c.nB, c.nInt, c.T, c.tied);
        for (auto [k, tau] : c.epochs) {
            if (c.nB == 0) {
                std::vector<std::pair<long, long double>> row = {{s.Ion(k, 0), -0.7L}};
                if (tau != 0.0L) row.push_back({s.Ion(k, 1), -0.7L * tau});
                s.Obs(row, 1.0L, 0.3L * k);
            } else {
                Observe(s, k, tau, c.sats);
            }
        }
        s.DiagonalWhereEmpty(c.emptyDiagonal);
        if (c.negateBorder) s.N.Set(0, 0, -s.N(0, 0));
        ExpectSameAsDense(s.N, s.t, s.nUnk(), s.nB, 0, s.T, 1e-12);
    }
}

TEST(NormalSolver, SingularSystemsSetTheFlag) {
    // An interval whose observations are all gone (rejected, diagonal left at 0) and no constraint.
    SmallSystem s(2, 2, 2, {false, false});
    Observe(s, 0, 0, 3);
    Observe(s, 0, 1, 3);
    NormalSolver solver;
    EXPECT_FALSE(solver.Factor(s.N, s.nUnk(), s.nB, 0, s.T));
    EXPECT_TRUE(invns::IsSingular);

    // Two border unknowns that only their sum reaches.
    SmallSystem b(2, 1, 2, {false});
    b.Obs({{0, -1.0L}, {1, -1.0L}, {b.Ion(0, 0), -0.7L}}, 1.0L, 0.1L);
    b.Obs({{b.Ion(0, 0), -0.7L}, {b.Ion(0, 1), -0.7L}}, 1.0L, 0.2L);
    EXPECT_FALSE(solver.Factor(b.N, b.nUnk(), b.nB, 0, b.T));
    EXPECT_TRUE(invns::IsSingular);

    // A one-unknown system whose only diagonal vanished; then a regular one clears the flag.
    SparseMatrix one(1);
    one.Set(0, 0, 1e-20L);
    EXPECT_FALSE(solver.Factor(one, 1, 1, 0, 2));
    EXPECT_TRUE(invns::IsSingular);
    one.Set(0, 0, 4.0L);
    ASSERT_TRUE(solver.Factor(one, 1, 1, 0, 2));
    EXPECT_FALSE(invns::IsSingular);
    matrix<long double> x, t(1, 1, 2.0L);
    solver.Solve(t, x);
    EXPECT_EQ(x(0), 0.5L);
    EXPECT_EQ(solver.InverseDiagonal()(0), 0.25L);
}

// The estimation of a whole run in this process, up to the solution of its last normal equations,
// in a scratch directory (the run writes "Ambiq.b" there).
void RunEstimation(TarvexRun& run, const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunThroughCorrections(run, args);
    SetLinearCombinations(run.gc);
    GetEclipsing(run.gc);
    SetAmbiguities(run.gc);
    PhaseWindUp(run.gc);
    SetUnknowns(run.gc);
    ProcIono(run.gc);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

// One iteration from zero: the corrections are the whole estimates, so they show any disagreement.
void ExpectRunAgreesWithDense(const std::vector<std::string>& args, const std::string& dir,
                              const std::function<void(TarvexC&)>& more = {}) {
    TempDir tmp;
    ScopedChdir cd(dir.empty() ? tmp.path() : dir);
    TarvexRun run;
    std::vector<std::string> a = args;
    a.push_back("-mi1");
    RunEstimation(run, a);
    TarvexC& gc = run.gc;
    ASSERT_GT(A::NUnk(gc), 0);
    ExpectSameAsDense(A::Nall(gc), A::tall(gc), A::NUnk(gc), A::NUnkDCB(gc), A::nAmb(gc), A::NIonUnkT(gc), 1e-10);
    // what the run kept is what the solver gives for its last system
    NormalSolver s;
    ASSERT_TRUE(s.Factor(A::Nall(gc), A::NUnk(gc), A::NUnkDCB(gc), A::nAmb(gc), A::NIonUnkT(gc)));
    const matrix<long double> q = s.InverseDiagonal();
    for (long i = 0; i < A::NUnk(gc); ++i) ASSERT_EQ(A::QxxAll(gc)(i), q(i)) << i;
    if (more) more(gc);
}

TEST(NormalSolver, RunsAgreeWithTheDenseInverse) {
    {
        SCOPED_TRACE("demo sample, hourly intervals");
        TempDir tmp;
        const std::string sample = std::string(TARVO_FIXTURES) + "/../../sample/";
        ExpectRunAgreesWithDense({"-r" + sample + "demo0600.10o", "-eg" + sample + "demo0600.10n", "-lcode",
                                  "-lphase", "-xGPS,ION", "-me10", "-pCOSZ", "-ii01:00:00"},
                                 tmp.path());
    }
    const std::string cn00 = SharedData("cn00-2015-074/cn000740.15o");
    const std::string delf = SharedData("delf-2021-001/delf0010.21o");
    if (cn00.empty() || delf.empty()) GTEST_SKIP() << "shared data set absent";
    const std::string cdir = cn00.substr(0, cn00.rfind('/') + 1), ddir = delf.substr(0, delf.rfind('/') + 1);
    {
        SCOPED_TRACE("a full day, hourly intervals");
        ExpectRunAgreesWithDense({"-r" + cn00, "-eg" + cdir + "brdc0740.15n", "-lCODE", "-lPHASE", "-xGPS,ION",
                                  "-me10", "-pCOSZ", "-ii01:00:00"},
                                 "");
    }
    {
        // the benchmark's own slips, put into the day by its seeded script: some 500 arcs
        SCOPED_TRACE("a full day with cycle slips, hourly intervals, then L4 outliers removed");
        TempDir tmp;
        const std::string slipped = tmp.file("slips.15o");
        const std::string script = std::string(TARVO_FIXTURES) + "/../bench/add-slips.awk";
        ASSERT_EQ(std::system(("awk -v seed=7 -v every=30 -f '" + script + "' '" + cn00 + "' > '" + slipped + "' 2> /dev/null").c_str()), 0);
        ExpectRunAgreesWithDense({"-r" + slipped, "-eg" + cdir + "brdc0740.15n", "-lCODE", "-lPHASE", "-xGPS,ION",
                                  "-me10", "-pCOSZ", "-ii01:00:00", "-bl0.3"},
                                 tmp.path(), [](TarvexC& gc) {
                                     ASSERT_GT(A::nAmb(gc), 400);
                                     EXPECT_GT(A::NObsOutl(gc), 0);
                                 });
    }
    {
        SCOPED_TRACE("an hour at the default, one interval per epoch");
        ExpectRunAgreesWithDense({"-r" + delf, "-eg" + ddir + "brdc0010.21n", "-lCODE", "-lPHASE", "-xGPS,ION",
                                  "-me10", "-pCOSZ"},
                                 "", [](TarvexC& gc) {
                                     // a rate's coefficient is 0 at its interval's only epoch: no entry, no count
                                     ASSERT_GT(A::nIono(gc), 90);
                                     for (long k = 0; k < A::nIono(gc); ++k)
                                         EXPECT_EQ(A::ObsPerUnk(gc)(A::NUnkDCB(gc) + A::nAmb(gc) + 2 * k + 1), 0) << k;
                                 });
    }
    {
        // the final system of the outlier phase at the default: formed again from the observations that
        // stay, with the small diagonals of the rates that only their constraints hold
        SCOPED_TRACE("an hour at the default after the outlier phase");
        ExpectRunAgreesWithDense({"-r" + delf, "-eg" + ddir + "brdc0010.21n", "-lCODE", "-lPHASE", "-xGPS,ION",
                                  "-me10", "-pCOSZ", "-bt3", "-bl0.3"},
                                 "", [](TarvexC& gc) { EXPECT_GT(A::NObsOutl(gc), 0); });
    }
    {
        SCOPED_TRACE("an hour at the default with gradients and receiver DCBs");
        ExpectRunAgreesWithDense({"-r" + delf, "-eg" + ddir + "brdc0010.21n", "-lCODE", "-lPHASE", "-xREC,ION,IGRAD",
                                  "-me10"},
                                 "");
    }
}

TEST(NormalSolver, SyntheticProblemsAgreeWithTheDenseInverse) {
    struct Case {
        const char* what;
        bool grad, satDCB;
        long nEpoch, epochsPerInterval, arcLength;
    };
    const Case cases[] = {
        {"gradients, two intervals", true, false, 40, 20, 0},
        // arcs of a few epochs that begin and end at different epochs for each satellite: the profile's
        // width changes from epoch to epoch, and the satellite DCBs make a border of six columns
        {"many short arcs, one interval per epoch", false, true, 90, 1, 12},
        {"many short arcs across intervals, gradients", true, true, 90, 7, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IonoTestProblem p;
        p.grad = c.grad;
        p.cosz = true;
        p.nEpoch = static_cast<int>(c.nEpoch);
        p.arcLength = c.arcLength;
        if (c.satDCB) {
            p.rec = false;
            p.satGPS = true;
            p.sats = {3, 7, 12, 20, 25};
        }
        p.firstOfInterval.clear();
        for (long i = 0; i < c.nEpoch; i += c.epochsPerInterval) p.firstOfInterval.push_back(i);
        TarvexRun run;
        p.Build(run);
        TarvexC& gc = run.gc;
        A::MaxIter(gc) = 1;
        testing::internal::CaptureStdout();
        ProcIono(gc);
        testing::internal::GetCapturedStdout();
        if (c.arcLength > 0) {
            ASSERT_GT(A::nAmb(gc), 30);
        }
        ExpectSameAsDense(A::Nall(gc), A::tall(gc), A::NUnk(gc), A::NUnkDCB(gc), A::nAmb(gc), A::NIonUnkT(gc), 1e-10);
    }
}

}  // namespace
