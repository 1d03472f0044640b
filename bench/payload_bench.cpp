// Codec throughput on the shipped payload's size of incompressible bytes and
// on a corpus of real Windows programs, with memcpy of the same bytes as the
// baseline of the same run. Prints Google Benchmark's table, then a summary
// against the goals: decode of incompressible data at half of memcpy or
// better, decode of programs at 1,000 MB/s of output, encode at 250 MB/s.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "payload/block_codec.h"
#include "payload/block_stream.h"
#include "payload/generic_list_item.h"
#include "payload/stream.h"
#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPayloadSize = 53'458'816;
constexpr std::size_t kCorpusTarget = 16u << 20;
constexpr std::size_t kCorpusLimit = 40u << 20;

struct Data {
    Bytes plain;
    Bytes encoded;
    std::size_t files = 0;
};

Bytes Encode(const Bytes& plain) {
    oru::payload::MemoryStream source(plain);
    oru::payload::MemoryStream encoded;
    oru::payload::WriteBlockStream(source, encoded, static_cast<std::int64_t>(plain.size()));
    return {encoded.Bytes().begin(), encoded.Bytes().end()};
}

const Data& Incompressible() {
    static const Data data = [] {
        Data d;
        d.plain.resize(kPayloadSize);
        std::mt19937_64 generator(401);
        for (std::size_t i = 0; i + 8 <= d.plain.size(); i += 8) {
            const std::uint64_t word = generator();
            std::memcpy(&d.plain[i], &word, 8);
        }
        d.encoded = Encode(d.plain);
        return d;
    }();
    return data;
}

// Windows programs and libraries that the toolchains and Wine put on this
// machine: the kind of bytes an installer is made of.
const Data& Programs() {
    static const Data data = [] {
        Data d;
        const char* const folders[] = {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", "/usr/lib/wine/x86_64-windows",
                                       "/usr/x86_64-w64-mingw32/lib", "/usr/lib/gcc/x86_64-w64-mingw32",
                                       "/usr/i686-w64-mingw32/lib"};
        std::vector<fs::path> files;
        for (const char* folder : folders) {
            std::error_code error;
            for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
                const auto extension = it->path().extension();
                if (it->is_regular_file() && (extension == ".dll" || extension == ".exe")) files.push_back(it->path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (d.plain.size() >= kCorpusLimit) break;
            std::ifstream in(file, std::ios::binary);
            const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') continue;
            d.plain.insert(d.plain.end(), bytes.begin(), bytes.end());
            ++d.files;
        }
        d.encoded = Encode(d.plain);
        return d;
    }();
    return data;
}

const Data& Pick(const benchmark::State& state) {
    return state.range(0) == 0 ? Incompressible() : Programs();
}

// Minor page faults so far: what memory new to the process costs, counted
// rather than timed, so that a busy machine does not blur it.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void CountFaultsPerRun(benchmark::State& state, long before) {
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - before), benchmark::Counter::kAvgIterations);
}

void SetLabel(benchmark::State& state, const Data& data) {
    char label[96];
    std::snprintf(label, sizeof label, "%s: %.1f MB%s, encoded %.1f%%",
                  state.range(0) == 0 ? "incompressible" : "programs", static_cast<double>(data.plain.size()) / 1e6,
                  state.range(0) == 0 ? "" : (" in " + std::to_string(data.files) + " files").c_str(),
                  100.0 * static_cast<double>(data.encoded.size()) / static_cast<double>(data.plain.size()));
    state.SetLabel(label);
}

void BM_Memcpy(benchmark::State& state) {
    const Data& data = Pick(state);
    Bytes destination(data.plain.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), data.plain.data(), data.plain.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.plain.size()));
    SetLabel(state, data);
}

// What memory new to the process costs when it comes a page fault at a time:
// the same copy into a fresh heap allocation, whose pages the kernel hands
// over and zeroes on first touch. The record reader takes its memory in large
// pages instead; the faults column shows the difference.
void BM_FreshMemcpy(benchmark::State& state) {
    const Data& data = Pick(state);
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        const auto destination = std::make_unique_for_overwrite<std::uint8_t[]>(data.plain.size());
        std::memcpy(destination.get(), data.plain.data(), data.plain.size());
        benchmark::DoNotOptimize(destination.get());
        benchmark::ClobberMemory();
    }
    CountFaultsPerRun(state, faultsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.plain.size()));
    SetLabel(state, data);
}

void BM_Encode(benchmark::State& state) {
    const Data& data = Pick(state);
    oru::payload::MemoryStream source(data.plain);
    oru::payload::MemoryStream destination;
    for (auto _ : state) {
        source.Seek(0);
        destination.Seek(0);
        oru::payload::WriteBlockStream(source, destination, static_cast<std::int64_t>(data.plain.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.plain.size()));
    SetLabel(state, data);
}

// Decoding into memory that is already the process's, as memcpy's
// destination is, and in place, as the program decodes: only an empty
// destination is decoded into directly, so each run gets a fresh one whose
// pages were touched while the clock was stopped.
void BM_Decode(benchmark::State& state) {
    const Data& data = Pick(state);
    const std::size_t room = data.plain.size() + oru::payload::kDecompressAreaSize;
    oru::payload::MemoryStream source(data.encoded);
    oru::payload::MemoryStream destination;
    for (auto _ : state) {
        state.PauseTiming();
        destination = oru::payload::MemoryStream();
        destination.Reserve(room);
        std::memset(destination.WriteArea(room), 0, room);
        source.Seek(0);
        state.ResumeTiming();
        oru::payload::ReadBlockStream(source, destination);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.plain.size()));
    SetLabel(state, data);
}

// What the program pays at start: a whole record read into a fresh item.
void BM_ReadRecord(benchmark::State& state) {
    const Data& data = Pick(state);
    oru::payload::MemoryStream record;
    {
        oru::payload::MemoryStream encoded(data.encoded);
        oru::payload::WriteUInt8(record, 0x0D);
        oru::payload::WriteUInt32LE(record, 1);
        oru::payload::CopyBytes(encoded, record, encoded.Size());
        oru::payload::WriteUInt8(record, 0);
    }
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        record.Seek(0);
        oru::payload::TLMDGenericListItem item;
        item.ReadRecord(record);
        benchmark::DoNotOptimize(item.Data().Bytes().data());
    }
    CountFaultsPerRun(state, faultsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.plain.size()));
    SetLabel(state, data);
}

BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps each run's throughput so the summary can set them against each other.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) megabytesPerSecond[run.benchmark_name()] = rate->second.value / 1e6;
        }
    }
    std::map<std::string, double> megabytesPerSecond;
};

void PrintSummary(const std::map<std::string, double>& rate) {
    const auto get = [&](const std::string& name) {
        const auto it = rate.find(name);
        return it == rate.end() ? 0.0 : it->second;
    };
    std::printf("\nSummary (MB/s; goals in brackets)\n");
    const double memcpyIncompressible = get("BM_Memcpy/0");
    std::printf("  memcpy, incompressible            %8.0f\n", memcpyIncompressible);
    std::printf("  memcpy into fresh memory, incompr.%8.0f  = a page fault per 4 KiB of new memory\n",
                get("BM_FreshMemcpy/0"));
    std::printf("  decode, incompressible            %8.0f  = %.0f%% of memcpy [>= 50%%]\n", get("BM_Decode/0"),
                100.0 * get("BM_Decode/0") / memcpyIncompressible);
    std::printf("  read record, incompressible       %8.0f  = %.0f%% of memcpy (fresh memory each time)\n",
                get("BM_ReadRecord/0"), 100.0 * get("BM_ReadRecord/0") / memcpyIncompressible);
    std::printf("  decode, programs                  %8.0f  of output [>= 1000]\n", get("BM_Decode/1"));
    std::printf("  memcpy into fresh memory, programs%8.0f\n", get("BM_FreshMemcpy/1"));
    std::printf("  read record, programs             %8.0f  of output [>= 1000]\n", get("BM_ReadRecord/1"));
    std::printf("  encode, incompressible            %8.0f  of input [>= 250]\n", get("BM_Encode/0"));
    std::printf("  encode, programs                  %8.0f  of input [>= 250]\n", get("BM_Encode/1"));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary(reporter.megabytesPerSecond);
    return 0;
}
