// The disks' LZSS coder on 50 MB, in memory and file to file, beside two
// peers run in the same benchmark on the same data: gzip -1 (compress and
// expand) and msexpand (mscompress's expander, on an SZDD file made from
// the data when the benchmark starts). The peers run as whole processes
// from and to files, so their figures include process start and file
// access, like our file-to-file runs. Throughput is of the plain data, MB/s.
// msexpand writes byte by byte and takes over a minute: it runs once.
//
// The data: 50 MB that compress about as program files do, text runs and
// repeated blocks mixed with random bytes, the same on every run.
#include <benchmark/benchmark.h>

#include "install/lzss/Lzss.h"
#include "install/lzss/LzssFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t DataSize = 50u << 20;

std::vector<std::uint8_t> MakeData()
{
    std::mt19937 rng(50);
    const char* words[] = {"Kartolix ", "Datensatz ", "Feld ", "Programmgruppe ", "\r\n", "Installation ",
                           "KLXEDIT.EXE ", "\0\0\0\0", "Version 3.21 "};
    std::vector<std::uint8_t> data;
    data.reserve(DataSize);
    while (data.size() < DataSize) {
        switch (rng() % 4) {
        case 0:  // random bytes
            for (int i = 0, n = int(rng() % 64); i < n; ++i)
                data.push_back(std::uint8_t(rng()));
            break;
        case 1:  // a block repeated from a little earlier
            if (data.size() > 4096) {
                std::size_t from = data.size() - 1 - rng() % 4000, n = 8 + rng() % 40;
                for (std::size_t i = 0; i < n; ++i)
                    data.push_back(data[from + i]);
            }
            break;
        default:  // words
            for (int i = 0, n = int(rng() % 8); i < n; ++i) {
                std::string w = words[rng() % std::size(words)];
                data.insert(data.end(), w.begin(), w.end());
            }
        }
    }
    data.resize(DataSize);
    return data;
}

// The data and its coded forms, on disk in a scratch directory of their own.
struct Files {
    Files()
    {
        dir = std::filesystem::temp_directory_path() / ("kx_bench_lzss_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        data = MakeData();
        std::ofstream(Path("data.bin"), std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                                std::streamsize(data.size()));
        coded = LzssEncodeBytes(data);
        std::ofstream(Path("data.lzs"), std::ios::binary).write(reinterpret_cast<const char*>(coded.data()),
                                                                std::streamsize(coded.size()));
        Shell("gzip -1 -c " + Path("data.bin") + " > " + Path("data.gz"));
        // mscompress writes data.bin_ beside the file.
        Shell("mscompress " + Path("data.bin"));
    }
    ~Files() { std::filesystem::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }
    static bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

    std::filesystem::path dir;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> coded;
};

Files& Scratch()
{
    static Files files;
    return files;
}

void Report(benchmark::State& state, std::size_t compressed)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(DataSize));
    state.counters["ratio"] = double(compressed) / double(DataSize);
}

void LzssCompressMemory(benchmark::State& state)
{
    Files& f = Scratch();
    std::size_t size = 0;
    for (auto _ : state)
        size = LzssEncodeBytes(f.data).size();
    Report(state, size);
}

void LzssExpandMemory(benchmark::State& state)
{
    Files& f = Scratch();
    for (auto _ : state)
        benchmark::DoNotOptimize(LzssDecodeBytes(f.coded).size());
    Report(state, f.coded.size());
}

void LzssCompressFile(benchmark::State& state)
{
    Files& f = Scratch();
    std::int32_t size = 0;
    for (auto _ : state)
        if (!CompressFile(f.Path("data.bin"), f.Path("out.lzs"), size))
            state.SkipWithError("CompressFile failed");
    Report(state, std::size_t(size));
}

void LzssExpandFile(benchmark::State& state)
{
    Files& f = Scratch();
    for (auto _ : state)
        if (!DecompressFile(f.Path("data.lzs"), f.Path("out.bin")))
            state.SkipWithError("DecompressFile failed");
    Report(state, f.coded.size());
}

// A peer's command, run whole each round.
void Peer(benchmark::State& state, const std::string& command, const char* compressedFile)
{
    Files& f = Scratch();
    for (auto _ : state)
        if (!Files::Shell(command))
            state.SkipWithError(("failed: " + command).c_str());
    Report(state, std::size_t(std::filesystem::file_size(f.Path(compressedFile))));
}

void Gzip1Compress(benchmark::State& state)
{
    Files& f = Scratch();
    Peer(state, "gzip -1 -c " + f.Path("data.bin") + " > " + f.Path("out.gz"), "data.gz");
}

void GzipExpand(benchmark::State& state)
{
    Files& f = Scratch();
    Peer(state, "gzip -d -c " + f.Path("data.gz") + " > " + f.Path("out.bin"), "data.gz");
}

void MsexpandSzdd(benchmark::State& state)
{
    Files& f = Scratch();
    Peer(state, "msexpand < " + f.Path("data.bin_") + " > " + f.Path("out.bin"), "data.bin_");
}

}  // namespace

BENCHMARK(LzssCompressMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LzssExpandMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LzssCompressFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(LzssExpandFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(Gzip1Compress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(GzipExpand)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(MsexpandSzdd)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
