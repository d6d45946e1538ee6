// Decoding a 2000 x 1500 picture of each format, made with ImageMagick when
// the benchmark starts; beside each of our decodes the same file decoded by
// ImageMagick (a whole `convert` run, process start included) and, for GIF
// and TIFF, by giflib (DGifSlurp) and libtiff (every strip through
// TIFFReadEncodedStrip), linked in, into their own buffers: the peers do no
// conversion to a bottom-up bitmap, ours does.
// Counters: the packed bitmap's bytes; for our decode and the linked peers
// the peak of the heap used (every allocation counted), for ImageMagick the
// peak resident size of its process.
#include <benchmark/benchmark.h>

#include "image/LoadPicture.h"
#include "tests/support/TempDir.h"

#include <gif_lib.h>
#include <spawn.h>
#include <tiffio.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

extern char** environ;

// Heap use of this process: every allocation carries its size in front.
namespace {

constexpr size_t kSizeField = alignof(std::max_align_t);
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

void* Take(size_t size) noexcept
{
    auto* p = static_cast<unsigned char*>(std::malloc(size + kSizeField));
    if (!p)
        return nullptr;
    *reinterpret_cast<size_t*>(p) = size;
    const size_t now = heapInUse += size;
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {}
    return p + kSizeField;
}

void Give(void* block) noexcept
{
    if (!block)
        return;
    auto* p = static_cast<unsigned char*>(block) - kSizeField;
    heapInUse -= *reinterpret_cast<size_t*>(p);
    std::free(p);
}

void* TakeOrThrow(size_t size)
{
    void* p = Take(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(size_t size) { return TakeOrThrow(size); }
void* operator new[](size_t size) { return TakeOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }

namespace {

namespace fs = std::filesystem;

// Which linked peer reads the file too.
enum class Peer { None, Giflib, Libtiff };

struct Picture {
    const char* name;
    const char* convertArguments; // how ImageMagick writes it
    const char* file;
    Peer peer;
};

const Picture kPictures[] = {
    {"BMP", "-type TrueColor BMP3:", "PICTURE.BMP", Peer::None},
    {"PCX", "", "PICTURE.PCX", Peer::None},
    {"TGA", "-compress RLE", "PICTURE.TGA", Peer::None},
    {"GIF", "-colors 256", "PICTURE.GIF", Peer::Giflib},
    {"TIFF", "-compress none", "PICTURE.TIF", Peer::Libtiff},
    {"TIFF-LZW", "-compress lzw", "LZW.TIF", Peer::Libtiff},
    {"PCD", "", "PICTURE.PCD", Peer::None},
};

// The pictures, in a directory of this run's own (removed at the end), so
// that benchmarks of other checkouts running at the same time never write
// over them.
const fs::path& Directory()
{
    static const TempDir scratch;
    static const fs::path dir = [] {
        const fs::path d = scratch.Path();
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

// Runs `convert` with the arguments; its peak resident size in megabytes,
// or a negative number when it failed.
double RunConvert(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = "convert";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

void BM_Decode(benchmark::State& state, const Picture& picture)
{
    const std::string path = (Directory() / picture.file).string();
    double bytes = 0;
    size_t peak = 0;
    for (auto _ : state) {
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        const size_t before = heapInUse.load();
        heapPeak = before;
        DibBlock dib = GETHANDLEFROMFILE(name.data());
        peak = std::max(peak, heapPeak.load() - before);
        if (!dib) {
            state.SkipWithError("refused by our reader");
            return;
        }
        bytes = dib.Size();
        benchmark::DoNotOptimize(dib.Data());
    }
    state.counters["dib_bytes"] = bytes;
    state.counters["peak_heap_mb"] = peak / (1024.0 * 1024.0);
}

// The picture's pixels in the peer's own form; the bytes decoded, or 0.
size_t GiflibDecode(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return 0;
    size_t bytes = 0;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const GifImageDesc& d = gif->SavedImages[0].ImageDesc;
        bytes = size_t(d.Width) * size_t(d.Height);
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    }
    DGifCloseFile(gif, &error);
    return bytes;
}

size_t LibtiffDecode(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff)
        return 0;
    const tmsize_t stripSize = TIFFStripSize(tiff);
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    std::vector<unsigned char> pixels(size_t(stripSize) * strips);
    size_t bytes = 0;
    for (uint32_t k = 0; k < strips; ++k) {
        const tmsize_t got = TIFFReadEncodedStrip(tiff, k, pixels.data() + size_t(stripSize) * k, stripSize);
        if (got < 0) {
            bytes = 0;
            break;
        }
        bytes += size_t(got);
    }
    benchmark::DoNotOptimize(pixels.data());
    TIFFClose(tiff);
    return bytes;
}

void BM_Peer(benchmark::State& state, const Picture& picture)
{
    const std::string path = (Directory() / picture.file).string();
    double bytes = 0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heapInUse.load();
        heapPeak = before;
        const size_t got = picture.peer == Peer::Giflib ? GiflibDecode(path) : LibtiffDecode(path);
        peak = std::max(peak, heapPeak.load() - before);
        if (got == 0) {
            state.SkipWithError("refused by the peer");
            return;
        }
        bytes = double(got);
    }
    state.counters["pixel_bytes"] = bytes;
    state.counters["peak_heap_mb"] = peak / (1024.0 * 1024.0);
}

void BM_ImageMagick(benchmark::State& state, const Picture& picture)
{
    const std::vector<std::string> arguments = {(Directory() / picture.file).string(), "-depth", "8", "rgb:/dev/null"};
    double peak = 0;
    for (auto _ : state) {
        const double resident = RunConvert(arguments);
        if (resident < 0) {
            state.SkipWithError("convert failed");
            return;
        }
        peak = std::max(peak, resident);
    }
    state.counters["peak_rss_mb"] = peak;
}

const bool kRegistered = [] {
    for (const Picture& p : kPictures) {
        benchmark::RegisterBenchmark((std::string("Decode/") + p.name).c_str(), BM_Decode, p)
            ->Unit(benchmark::kMillisecond);
        if (p.peer != Peer::None)
            benchmark::RegisterBenchmark((std::string(p.peer == Peer::Giflib ? "Giflib/" : "Libtiff/") + p.name).c_str(),
                                         BM_Peer, p)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ImageMagick/") + p.name).c_str(), BM_ImageMagick, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

} // namespace
