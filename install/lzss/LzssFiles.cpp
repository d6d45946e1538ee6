#include "install/lzss/LzssFiles.h"

#include "install/lzss/Lzss.h"
#include "install/utils/InstallUtils.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "support/TFile.h"

namespace {

class FileInput : public LzssInput {
public:
    explicit FileInput(TFile& file) : file_(file) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t n) override
    {
        // Reading to the end sets the file's error state; a short read is the end here.
        std::size_t got = file_.Read(buffer, n);
        file_.ClearError();
        total_ += got;
        return got;
    }
    // Whether the coder saw every byte: a read that failed early ends the
    // stream as the end of the file would.
    bool ReadWhole() const { return std::int64_t(total_) == file_.Length(); }

private:
    TFile& file_;
    std::size_t total_ = 0;
};

class FileOutput : public LzssOutput {
public:
    explicit FileOutput(TFile& file) : file_(file) {}
    bool Write(const std::uint8_t* bytes, std::size_t n) override { return file_.Write(bytes, n) == n; }

private:
    TFile& file_;
};

enum class Direction { Compress, Expand };

// Codes the source into a temporary file with the source's time stamp,
// which then replaces the target whole.
bool CodeFile(Direction direction, const string& source, const string& target, std::int32_t* size)
{
    TFile from(source.c_str(), TFile::ReadOnly), to;
    string coded;
    if (!from.IsOpen() || !MakeTempName(coded, "KXL") || !to.Open(coded.c_str(), TFile::Create))
        return false;
    FileInput in(from);
    FileOutput out(to);
    LzssCoder coder;
    bool ok = direction == Direction::Compress ? coder.Encode(in, out) : coder.Decode(in, out);
    std::int64_t length = to.Length();
    ok = ok && in.ReadWhole() && to.Flush();
    ok = to.Close() && ok;
    from.Close();
    ok = ok && platform::CopyModificationTime(source.c_str(), coded.c_str())
        && CopyFileWithTime(coded, target);
    platform::RemoveFile(coded.c_str());
    if (ok && size)
        *size = std::int32_t(length);
    return ok;
}

}  // namespace

bool CompressFile(const string& source, const string& target, std::int32_t& size)
{
    return CodeFile(Direction::Compress, source, target, &size);
}

bool DecompressFile(const string& source, const string& target)
{
    return CodeFile(Direction::Expand, source, target, nullptr);
}

string CompressedName(const string& nameAndExtension)
{
    PathParts parts = SplitPath(nameAndExtension);
    std::string extension = parts.extension.str();
    if (extension.size() <= 1)
        extension = "._";
    else
        extension.back() = '_';
    return parts.name + extension.c_str();
}
