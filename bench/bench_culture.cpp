// Cost of the texts the game formats on every hit ("{0:N0}", the accuracy line) and of a
// song row's date, after warm-up, with heap allocations counted per call: both the C++
// allocations (global operator new, replaced below) and ICU's own (through its memory hooks).
// Depends on platform/culture and Google Benchmark. Leaves out the first, formatter-building call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <unicode/uclean.h>

#include "platform/culture/Format.h"

using namespace platform::culture;

namespace {

std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* IcuAlloc(const void*, size_t size) { return Allocate(size); }
void* IcuRealloc(const void*, void* block, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(block, size);
}
void IcuFree(const void*, void* block) { std::free(block); }

template <typename Call>
void Measure(benchmark::State& state, Call call) {
    Culture::Set("en_US");
    benchmark::DoNotOptimize(call());  // builds and caches the formatter
    const long before = allocations.load();
    for (auto _ : state) {
        std::string text = call();
        benchmark::DoNotOptimize(text);
    }
    state.counters["allocs/call"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_GroupedInteger(benchmark::State& state) {
    Measure(state, [] { return Format("{0:N0}", 1234567); });
}
BENCHMARK(BM_GroupedInteger);

void BM_AccuracyLine(benchmark::State& state) {
    Measure(state, [] { return Format("Difficulity: {1}  Accuracy: {0:0.##}%", 66.666f, "EASY"); });
}
BENCHMARK(BM_AccuracyLine);

void BM_Timer(benchmark::State& state) {
    Measure(state, [] { return Format("{0:D2}:{1:D2}", 2, 5); });
}
BENCHMARK(BM_Timer);

void BM_RowDate(benchmark::State& state) {
    Measure(state, [] { return FormatDate(2024, 3, 5, "dd/MM/yy"); });
}
BENCHMARK(BM_RowDate);

}  // namespace

// Kept out of line: inlined next to the registrations, g++ takes the malloc/free pair for
// a mismatched new/delete and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

int main(int argc, char** argv) {
    UErrorCode status = U_ZERO_ERROR;
    u_setMemoryFunctions(nullptr, IcuAlloc, IcuRealloc, IcuFree, &status);  // before ICU's first use
    if (U_FAILURE(status)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
