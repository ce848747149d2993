// Cost of StringMath per operation on amounts of 3, 12, 30 and 60 digits, against the literal
// long-hand reference and against GMP. GMP is timed the way the game would have to use it:
// amounts live as text, so every call parses its operands and prints its result (into a
// reused buffer, the kindest case for GMP). "ours" is the plain API that returns a new
// string; "ours into" writes into a reused one, as the per-frame income estimate does.
//
// After the usual benchmark output a table gives ns per operation (the best of the
// repetitions), allocations per operation and the ratios, followed by the speed goals and
// whether this run met them. The reference is timed exactly as its steps are written.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bignum/random_digits.h"
#include "bignum/reference_string_math.h"
#include "game/bignum/string_math.h"
#include "support/allocation_count.h"

namespace {

// GMP allocates with malloc; route it through the counter as well.
void* GmpAllocate(std::size_t size) {
  // One malloc counts as one allocation whatever its size. These hooks and the code under test
  // share a single counter, so the allocs figures of all variants are comparable.
  bench::CountAllocation();
  return std::malloc(size);
}
// GMP also passes the old size, which realloc does not need. A resize counts as one allocation
// even when the block grows in place.
void* GmpReallocate(void* p, std::size_t, std::size_t size) {
  bench::CountAllocation();
  return std::realloc(p, size);
}
void GmpFree(void* p, std::size_t) { std::free(p); }

using game::StringMath;
// The reference exactly as the steps are written, every multiple made afresh.
using Ref = reference::LetterStringMath;
using bignum_testing::RandomCanonical;
using bignum_testing::Rng;

// PrintGoals asks for 30 and 60 by number. If either is removed here, its figures read as 0 and
// those goal lines silently disappear.
constexpr std::size_t kSizes[] = {3, 12, 30, 60};
// Each benchmark cycles through this many different operand pairs, so branch prediction
// cannot learn one input.
constexpr std::size_t kPool = 64;

// Both operands are decimal text. Operations with a single operand leave b empty.
struct Operands {
  std::string a, b;
};

enum class Impl { Ours, OursInto, Reference, Gmp };
// Indexed by the integer value of Impl, so the order here must follow the enum. The names become
// part of the benchmark names that the table looks up.
constexpr const char* kImplNames[] = {"ours", "ours into", "reference", "gmp"};

// --- Operand pools, one per operation and size.

std::vector<Operands> Pool(std::size_t size, const std::function<Operands(Rng&)>& draw) {
  // The seed depends on the size alone, so every run draws the same operands. Operations that draw
  // in the same way, such as add and multiply n x n, get the same pairs at a given size.
  Rng rng(0xB16 + size);
  std::vector<Operands> pool;
  for (std::size_t i = 0; i < kPool; ++i) pool.push_back(draw(rng));
  return pool;
}

// Gives 1 to 999, so the factor is never zero.
std::string Level(Rng& rng) { return std::to_string(1 + rng() % 999); }
// Gives 1 to 600. The lower bound matters because this text is used as a divisor, and neither side
// may be asked to divide by zero.
std::string Seconds(Rng& rng) { return std::to_string(1 + rng() % 600); }

// --- GMP with text in and text out.

class GmpRoundTrip {
 public:
  GmpRoundTrip() {
    // 60 decimal digits need about 200 bits and a 120-digit product about 400. The initial room
    // therefore covers the largest operands and results, and the numbers need not grow while they
    // are timed.
    mpz_init2(x_, 512);
    mpz_init2(y_, 512);
    mpz_init2(z_, 1024);
    text_.reserve(512);
  }
  // Pass this class by reference only: a copied mpz_t shares its storage with the source, and both
  // destructors would then clear it.
  ~GmpRoundTrip() {
    mpz_clear(x_);
    mpz_clear(y_);
    mpz_clear(z_);
  }
  // Overwrites x and y and leaves z alone. Each timed call starts here, so the cost of reading the
  // text is part of every GMP figure.
  void Parse(const Operands& o) {
    mpz_set_str(x_, o.a.c_str(), 10);
    mpz_set_str(y_, o.b.c_str(), 10);
  }
  const std::string& Print() {
    // mpz_sizeinbase may be one too high for base 10, and GMP asks for two more bytes for a sign
    // and the terminator. For z = 100 the buffer is 5 or 6 characters, and the strlen below cuts
    // it back to 3.
    text_.resize(mpz_sizeinbase(z_, 10) + 2);
    mpz_get_str(text_.data(), 10, z_);
    text_.resize(std::strlen(text_.data()));
    // The reference points at the reused buffer, so the next Print overwrites the text.
    return text_;
  }
  mpz_ptr x() { return x_; }
  mpz_ptr y() { return y_; }
  mpz_ptr z() { return z_; }

 private:
  mpz_t x_, y_, z_;
  std::string text_;
};

// --- One operation in the three implementations.

struct Operation {
  // The name is the first part of the lookup key and is also spelled out in PrintGoals. Renaming
  // an operation here alone makes its goals vanish without a message.
  const char* name;
  std::function<Operands(Rng&, std::size_t)> draw;
  std::function<std::string(const Operands&)> ours;
  std::function<void(std::string&, const Operands&)> oursInto;  // empty: no such variant
  // Register compares this text with that of ours for each operand pair, so both must print a
  // result in the same form.
  std::function<std::string(const Operands&)> reference;
  std::function<void(GmpRoundTrip&, const Operands&)> gmp;  // empty: GMP has no such thing
  std::vector<std::size_t> sizes{std::begin(kSizes), std::end(kSizes)};
};

// Turns a comparison into text so that it fits the string-returning signature and can be checked
// against the reference like any other result.
std::string Bool(bool b) { return b ? "1" : "0"; }

std::vector<Operation> Operations() {
  std::vector<Operation> ops;
  ops.push_back(
      {"add",
       [](Rng& r, std::size_t n) {
         return Operands{RandomCanonical(r, n), RandomCanonical(r, n)};
       },
       [](const Operands& o) { return StringMath::CongSoNguyen(o.a, o.b); },
       [](std::string& out, const Operands& o) { StringMath::CongSoNguyenInto(out, o.a, o.b); },
       [](const Operands& o) { return Ref::CongSoNguyen(o.a, o.b); },
       [](GmpRoundTrip& g, const Operands& o) {
         g.Parse(o);
         mpz_add(g.z(), g.x(), g.y());
         benchmark::DoNotOptimize(g.Print().data());
       }});
  ops.push_back(
      {"subtract",
       [](Rng& r, std::size_t n) {
         Operands o{RandomCanonical(r, n), RandomCanonical(r, n)};
         // Comparing as text orders the numbers correctly because both have the same number of
         // digits. The swap keeps the difference from going negative: 123 and 456 become 456 minus
         // 123.
         if (o.a < o.b) std::swap(o.a, o.b);
         return o;
       },
       [](const Operands& o) { return StringMath::TruSoNguyen(o.a, o.b); },
       [](std::string& out, const Operands& o) { StringMath::TruSoNguyenInto(out, o.a, o.b); },
       [](const Operands& o) { return Ref::TruSoNguyen(o.a, o.b); },
       [](GmpRoundTrip& g, const Operands& o) {
         g.Parse(o);
         mpz_sub(g.z(), g.x(), g.y());
         benchmark::DoNotOptimize(g.Print().data());
       }});
  // The four multiply lambdas are shared by the two multiply entries below, which differ only in
  // how the second operand is drawn.
  const auto multiply = [](const Operands& o) { return StringMath::NhanSoNguyen(o.a, o.b); };
  const auto multiplyInto = [](std::string& out, const Operands& o) {
    StringMath::NhanSoNguyenInto(out, o.a, o.b);
  };
  const auto multiplyRef = [](const Operands& o) { return Ref::NhanSoNguyen(o.a, o.b); };
  const auto multiplyGmp = [](GmpRoundTrip& g, const Operands& o) {
    g.Parse(o);
    mpz_mul(g.z(), g.x(), g.y());
    benchmark::DoNotOptimize(g.Print().data());
  };
  ops.push_back({"multiply by level",
                 [](Rng& r, std::size_t n) {
                   return Operands{RandomCanonical(r, n), Level(r)};
                 },
                 multiply, multiplyInto, multiplyRef, multiplyGmp});
  ops.push_back({"multiply n x n",
                 [](Rng& r, std::size_t n) {
                   return Operands{RandomCanonical(r, n), RandomCanonical(r, n)};
                 },
                 multiply, multiplyInto, multiplyRef, multiplyGmp});
  const auto divide = [](const Operands& o) { return StringMath::ChiaSoNguyen(o.a, o.b); };
  const auto divideInto = [](std::string& out, const Operands& o) {
    StringMath::ChiaSoNguyenInto(out, o.a, o.b);
  };
  const auto divideRef = [](const Operands& o) { return Ref::ChiaSoNguyen(o.a, o.b); };
  const auto divideGmp = [](GmpRoundTrip& g, const Operands& o) {
    g.Parse(o);
    // Rounds down, which for these non-negative operands simply drops the remainder: 7 over 2
    // gives 3.
    mpz_fdiv_q(g.z(), g.x(), g.y());
    benchmark::DoNotOptimize(g.Print().data());
  };
  ops.push_back({"divide by seconds",
                 [](Rng& r, std::size_t n) {
                   return Operands{RandomCanonical(r, n), Seconds(r)};
                 },
                 divide, divideInto, divideRef, divideGmp});
  ops.push_back({"divide n by n/2",
                 [](Rng& r, std::size_t n) {
                   // The divisor gets half the digits: 1, 6, 15 and 30 for the four sizes. The
                   // lower limit of 1 matters only if a size of 1 is added, where n / 2 would be
                   // 0.
                   return Operands{RandomCanonical(r, n),
                                   RandomCanonical(r, std::max<std::size_t>(1, n / 2))};
                 },
                 divide, divideInto, divideRef, divideGmp});
  ops.push_back({"compare",
                 [](Rng& r, std::size_t n) {
                   // Equal length and equal up to the last digit: the whole text is read.
                   Operands o{RandomCanonical(r, n), ""};
                   o.b = o.a;
                   // Adds 1 to 9 modulo 10, so the last digit always changes. With a last digit of
                   // 7 and a draw of 4 the sum is 12, which leaves 2. Either operand may thus be
                   // the larger one.
                   o.b.back() = char('0' + (o.b.back() - '0' + 1 + r() % 9) % 10);
                   return o;
                 },
                 [](const Operands& o) { return Bool(StringMath::NumBigger(o.a, o.b, true)); },
                 {},
                 [](const Operands& o) { return Bool(Ref::NumBigger(o.a, o.b, true)); },
                 [](GmpRoundTrip& g, const Operands& o) {
                   g.Parse(o);
                   // There is no number to print, so the GMP figure here is two parses and a
                   // comparison. Keeping the result alive stops the compiler from dropping the
                   // comparison.
                   benchmark::DoNotOptimize(mpz_cmp(g.x(), g.y()));
                 }});
  ops.push_back(
      {"StringToCurrentcy",
       [](Rng& r, std::size_t n) {
         return Operands{RandomCanonical(r, n), ""};
       },
       [](const Operands& o) {
         // Only element 0 of the result is kept and compared with the reference. Moving it out
         // avoids adding a string copy to the timed work.
         return std::move(StringMath::StringToCurrentcy(o.a, true, true)[0]);
       },
       {},
       [](const Operands& o) { return std::move(Ref::StringToCurrentcy(o.a, true, true)[0]); },
       {}});
  // The per-frame income estimate: a profit per second, then per minute.
  ops.push_back(
      {"income estimate (/s, x60)",
       [](Rng& r, std::size_t n) {
         return Operands{RandomCanonical(r, n), Seconds(r)};
       },
       [](const Operands& o) {
         // Division comes first, so its remainder is lost before the multiplication: 100 over 7
         // gives 14 and then 840, where multiplying first would give 857. The other variants must
         // keep this order to do the same work.
         return StringMath::NhanSoNguyen(StringMath::ChiaSoNguyen(o.a, o.b), "60");
       },
       [](std::string& out, const Operands& o) {
         StringMath::ChiaSoNguyenInto(out, o.a, o.b);
         // The quotient is both an operand and the destination, so this variant depends on
         // NhanSoNguyenInto accepting an output that is also its input.
         StringMath::NhanSoNguyenInto(out, out, "60");
       },
       [](const Operands& o) { return Ref::NhanSoNguyen(Ref::ChiaSoNguyen(o.a, o.b), "60"); },
       [](GmpRoundTrip& g, const Operands& o) {
         g.Parse(o);
         mpz_fdiv_q(g.z(), g.x(), g.y());
         // y held the divisor and is free again after the division. The constant is parsed on each
         // call, in keeping with operands that live as text.
         mpz_set_str(g.y(), "60", 10);
         mpz_mul(g.z(), g.z(), g.y());
         benchmark::DoNotOptimize(g.Print().data());
       }});
  return ops;
}

// --- Registering and timing.

std::string Key(const std::string& op, std::size_t size, Impl impl) {
  // Builds names such as add/30/ours. The same function serves registration and lookup, so the
  // name reported by the library must stay exactly this. Setting repetitions on a single benchmark
  // would append a suffix and the lookup would fail; the command-line flag does not.
  return op + "/" + std::to_string(size) + "/" + kImplNames[int(impl)];
}

void Register(const Operation& op) {
  for (std::size_t size : op.sizes) {
    // The benchmarks run long after this function has returned, so each one holds the pool through
    // a shared pointer and has its own copy of the operation's function.
    auto pool = std::make_shared<std::vector<Operands>>(
        Pool(size, [&](Rng& r) { return op.draw(r, size); }));
    // Both implementations must give the same text before anything is timed.
    for (const Operands& o : *pool) {
      // A mismatch prints the operands with both results and ends the program, so no figures
      // appear for wrong answers. GMP results do not take part in this check.
      const std::string ours = op.ours(o), reference = op.reference(o);
      if (ours != reference) {
        std::fprintf(stderr, "%s(%s, %s): ours %s, reference %s\n", op.name, o.a.c_str(),
                     o.b.c_str(), ours.c_str(), reference.c_str());
        std::exit(1);
      }
    }
    const auto timed = [pool](benchmark::State& state, const auto& call) {
      std::size_t i = 0;
      // Read after the caller has set up its buffers, so that only allocations made from here on
      // are charged to the operation.
      const std::size_t before = bench::Allocations();
      for (auto _ : state) {
        call((*pool)[i]);
        // Steps through the pool and returns from 63 to 0. This relies on Pool having made exactly
        // kPool pairs.
        i = (i + 1) % kPool;
      }
      // kAvgIterations divides the total by the number of iterations: 128 allocations over 64
      // iterations are shown as 2.
      state.counters["allocs"] = benchmark::Counter(double(bench::Allocations() - before),
                                                    benchmark::Counter::kAvgIterations);
    };
    benchmark::RegisterBenchmark(
        Key(op.name, size, Impl::Ours).c_str(), [timed, f = op.ours](benchmark::State& s) {
          timed(s, [&](const Operands& o) { benchmark::DoNotOptimize(f(o)); });
        });
    if (op.oursInto) {
      benchmark::RegisterBenchmark(Key(op.name, size, Impl::OursInto).c_str(),
                                   [timed, f = op.oursInto](benchmark::State& s) {
                                     std::string out;
                                     // Reserved before timing starts and large enough for a
                                     // 120-digit product, so the output buffer itself does not
                                     // have to grow in the loop.
                                     out.reserve(256);
                                     timed(s, [&](const Operands& o) {
                                       f(out, o);
                                       benchmark::DoNotOptimize(out.data());
                                     });
                                   });
    }
    benchmark::RegisterBenchmark(
        Key(op.name, size, Impl::Reference).c_str(),
        [timed, f = op.reference](benchmark::State& s) {
          timed(s, [&](const Operands& o) { benchmark::DoNotOptimize(f(o)); });
        });
    if (op.gmp) {
      benchmark::RegisterBenchmark(Key(op.name, size, Impl::Gmp).c_str(),
                                   [timed, f = op.gmp](benchmark::State& s) {
                                     // Built outside the timed loop, so the allocations of its
                                     // constructor are not counted.
                                     GmpRoundTrip gmp;
                                     timed(s, [&](const Operands& o) { f(gmp, o); });
                                   });
    }
  }
}

// --- The table.

struct Figure {
  std::vector<double> ns;  // one per repetition
  // Each repetition overwrites this value, so the table shows the last one, whereas the time is
  // the best of them all.
  double allocs = 0;
  // 0 stands for not measured throughout the table code, so an empty list gives 0 and not an
  // error.
  double Best() const { return ns.empty() ? 0 : *std::min_element(ns.begin(), ns.end()); }
};

// Keeps the library's console output and also collects the figures while the benchmarks run. Print
// and PrintGoals read what was collected, so they are useful only after the run.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the library also reports mean, median and deviation rows. Only the
      // individual measurements may enter, since the minimum is taken over them.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Figure& f = figures_[run.benchmark_name()];
      // Time per iteration in the benchmark's unit, which is nanoseconds unless it is changed. The
      // column headings and the limits on figures assume that.
      f.ns.push_back(run.GetAdjustedRealTime());
      const auto allocs = run.counters.find("allocs");
      if (allocs != run.counters.end()) f.allocs = allocs->second.value;
    }
  }

  // Takes the same operation list that was registered, which sets the row order and supplies the
  // sizes to look up.
  void Print(const std::vector<Operation>& ops) const {
    std::printf("\n%-26s %4s %10s %8s %10s %13s %10s %9s %9s %9s\n", "operation", "size", "ours ns",
                "allocs", "into ns", "reference ns", "gmp ns", "ours/ref", "ours/gmp", "into/gmp");
    for (const Operation& op : ops) {
      for (std::size_t size : op.sizes) {
        const double ours = Ns(op.name, size, Impl::Ours);
        const double into = Ns(op.name, size, Impl::OursInto);
        const double ref = Ns(op.name, size, Impl::Reference);
        const double gmp = Ns(op.name, size, Impl::Gmp);
        if (ours == 0) continue;  // filtered out
        std::printf("%-26s %4zu %10.1f %8.2f %10s %13.1f %10s %9s %9s %9s\n", op.name, size, ours,
                    Allocs(op.name, size, Impl::Ours), Cell(into, "%.1f").c_str(), ref,
                    Cell(gmp, "%.1f").c_str(), Ratio(ours, ref).c_str(), Ratio(ours, gmp).c_str(),
                    Ratio(into, gmp).c_str());
      }
    }
  }

  // The speed goals, as ratios within this one run.
  void PrintGoals() const {
    std::printf("\nGoals (ratios within this run; \"ours\" is the plain API):\n");
    int missed = 0;
    // Prints one goal line and counts a miss. atMost selects the direction: true treats the limit
    // as a ceiling, false as a floor.
    const auto goal = [&](const char* what, const char* op, std::size_t size, double ratio,
                          double limit, bool atMost) {
      // A ratio of 0 means that the numerator was not measured, for example when a filter left out
      // the reference. Such a goal is neither printed nor counted.
      if (ratio == 0) return;
      const bool met = atMost ? ratio <= limit : ratio >= limit;
      missed += !met;
      std::printf("  %-4s %-44s %-26s %3zu digits: %8.3f (%s %g)\n", met ? "met" : "MISS", what, op,
                  size, ratio, atMost ? "<=" : ">=", limit);
    };
    for (const char* op :
         {"multiply by level", "multiply n x n", "divide by seconds", "divide n by n/2"}) {
      const double ours = Ns(op, 30, Impl::Ours), ref = Ns(op, 30, Impl::Reference);
      // Reference time over our time, so larger is better: 1500 ns against 50 ns is 30 and meets
      // the limit, while 900 ns gives 18 and misses it. The test on ours also prevents a division
      // by zero.
      if (ours > 0) goal("reference/ours, at least 20x faster", op, 30, ref / ours, 20, false);
    }
    {
      // The lookup uses the registered name, while the printed label states the actual digit
      // counts, 60 by 30.
      const double ours = Ns("divide n by n/2", 60, Impl::Ours);
      const double ref = Ns("divide n by n/2", 60, Impl::Reference);
      if (ours > 0)
        goal("reference/ours, at least 20x faster", "divide 60 by 30", 60, ref / ours, 20, false);
    }
    for (std::size_t size : kSizes) {
      for (const char* op : {"add", "subtract", "compare"}) {
        // Here our time is on top, so smaller is better. Both figures must exist, as a missing one
        // would give a meaningless 0 or a division by zero.
        const double ours = Ns(op, size, Impl::Ours), gmp = Ns(op, size, Impl::Gmp);
        if (ours > 0 && gmp > 0)
          goal("ours/gmp, no slower than GMP", op, size, ours / gmp, 1, true);
      }
      for (const char* op : {"multiply by level", "multiply n x n"}) {
        const double ours = Ns(op, size, Impl::Ours), gmp = Ns(op, size, Impl::Gmp);
        if (ours > 0 && gmp > 0) goal("ours/gmp, within 2x of GMP", op, size, ours / gmp, 2, true);
      }
      // Division and the per-frame income estimate: at most 0.6x GMP, the plain API (with
      // its result strings) and the Into form alike.
      for (const char* op : {"divide by seconds", "divide n by n/2", "income estimate (/s, x60)"}) {
        const double gmp = Ns(op, size, Impl::Gmp);
        const double ours = Ns(op, size, Impl::Ours), into = Ns(op, size, Impl::OursInto);
        if (gmp <= 0) continue;
        // The two forms are judged separately, so a filtered run can still report on whichever of
        // them was timed.
        if (ours > 0) goal("ours/gmp, at most 0.6x GMP", op, size, ours / gmp, 0.6, true);
        if (into > 0) goal("into/gmp, at most 0.6x GMP", op, size, into / gmp, 0.6, true);
      }
    }
    std::printf("%s\n",
                missed ? "Some goals were missed in this run." : "All goals met in this run.");
  }

 private:
  double Ns(const std::string& op, std::size_t size, Impl impl) const {
    const auto it = figures_.find(Key(op, size, impl));
    return it == figures_.end() ? 0 : it->second.Best();
  }
  double Allocs(const std::string& op, std::size_t size, Impl impl) const {
    const auto it = figures_.find(Key(op, size, impl));
    return it == figures_.end() ? 0 : it->second.allocs;
  }
  static std::string Cell(double value, const char* format) {
    // An absent variant shows as a dash instead of a misleading 0.0.
    if (value == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }
  static std::string Ratio(double a, double b) {
    if (a == 0 || b == 0) return "-";
    // Small ratios get more decimals: 50 over 12000 prints as 0.00417, where three decimals would
    // leave only 0.004.
    return Cell(a / b, a / b < 0.01 ? "%.5f" : "%.3f");
  }

  // Keyed by the full benchmark name, as built by Key.
  std::map<std::string, Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before the first GMP number is created, because memory obtained from one allocator
  // must not be released through another. The first numbers are made when the GMP benchmarks run.
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  // Short runs, repeated: the table takes the best of the repetitions, which on a busy
  // machine is the figure least disturbed by other work. Flags given on the command line win.
  std::vector<char*> args(argv, argv + argc);
  // The library takes an array of char*, so the defaults are writable arrays and not string
  // literals. Being static, they outlive every use of the pointers.
  static char defaultMinTime[] = "--benchmark_min_time=0.05";
  static char defaultRepetitions[] = "--benchmark_repetitions=3";
  const auto given = [&](const char* flag) {
    for (int i = 1; i < argc; ++i) {
      // Compares only the flag's prefix, so the flag is recognised with any value after it.
      if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    }
    return false;
  };
  // Inserted after the program name, which must remain the first argument.
  if (!given("--benchmark_min_time")) args.insert(args.begin() + 1, defaultMinTime);
  if (!given("--benchmark_repetitions")) args.insert(args.begin() + 1, defaultRepetitions);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  // Initialize removes the flags it knows and lowers count, so whatever is left is a mistake, such
  // as a misspelt flag, and ends the run before any work.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  const std::vector<Operation> ops = Operations();
  for (const Operation& op : ops) Register(op);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print(ops);
  // Missed goals are only printed. The exit code stays 0, so a script has to read the text to
  // notice them.
  reporter.PrintGoals();
  benchmark::Shutdown();
  return 0;
}
