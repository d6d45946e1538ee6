// Decoding a 2000 x 1500 picture of each format, made with ImageMagick when
// the benchmark starts; beside each of our decodes the same file decoded by
// ImageMagick (a whole `convert` run, process start included) to compare.
// Counters: the packed bitmap's bytes and the process's peak resident size.
#include <benchmark/benchmark.h>

#include "image/LoadPicture.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    const char* name;
    const char* convertArguments; // how ImageMagick writes it
    const char* file;
};

const Picture kPictures[] = {
    {"BMP", "-type TrueColor BMP3:", "PICTURE.BMP"},
    {"PCX", "", "PICTURE.PCX"},
    {"TGA", "-compress RLE", "PICTURE.TGA"},
    {"GIF", "-colors 256", "PICTURE.GIF"},
    {"TIFF", "-compress none", "PICTURE.TIF"},
    {"TIFF-LZW", "-compress lzw", "LZW.TIF"},
    {"PCD", "", "PICTURE.PCD"},
};

const fs::path& Directory()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "kx_bench_image";
        fs::create_directories(d);
        const std::string source = (d / "source.png").string();
        std::system(("convert -size 2000x1500 -seed 7 plasma:fractal " + source).c_str());
        for (const Picture& p : kPictures) {
            std::string arguments = p.convertArguments;
            std::string target = (d / p.file).string();
            if (arguments.size() && arguments.back() == ':') { // a coder prefix
                target = arguments + target;
                arguments.clear();
            }
            std::system(("convert " + source + " -depth 8 " + arguments + " " + target).c_str());
        }
        return d;
    }();
    return dir;
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_Decode(benchmark::State& state, const Picture& picture)
{
    const std::string path = (Directory() / picture.file).string();
    double bytes = 0;
    for (auto _ : state) {
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        DibBlock dib = GETHANDLEFROMFILE(name.data());
        if (!dib) {
            state.SkipWithError("refused by our reader");
            return;
        }
        bytes = dib.Size();
        benchmark::DoNotOptimize(dib.Data());
    }
    state.counters["dib_bytes"] = bytes;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

void BM_ImageMagick(benchmark::State& state, const Picture& picture)
{
    const std::string command = "convert " + (Directory() / picture.file).string() + " -depth 8 rgb:/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert failed");
            return;
        }
}

const bool kRegistered = [] {
    for (const Picture& p : kPictures) {
        benchmark::RegisterBenchmark((std::string("Decode/") + p.name).c_str(), BM_Decode, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ImageMagick/") + p.name).c_str(), BM_ImageMagick, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

} // namespace
