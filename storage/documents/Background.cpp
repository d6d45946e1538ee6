/*
 * Keeps a background's colours, pattern and optional picture, and moves them to and from a
 * length-prefixed block in a file. A picture is either embedded in that block or, when linked,
 * loaded from the file it names. pictureName_ remembers which name the held picture belongs to, so
 * that UpdateResources reloads only when the name has changed or no picture is held.
 */
#include "storage/documents/Background.h"

#include "image/EmbeddedBitmap.h"
#include "image/LoadPicture.h"
#include "storage/utils/FileLookup.h"
#include "storage/text/StoredForms.h"
#include "support/ByteOrder.h"

#include <cstring>
#include <vector>


namespace {

std::unique_ptr<TDib> CopyPicture(const TDib& dib)
{
    // Each background owns its picture alone, so a copy needs its own block of the same bytes.
    const DibBlock& from = dib.Block();
    DibBlock block = DibBlock::Allocate(from.Size(), false);
    if (!block)
        return nullptr;
    std::memcpy(block.Data(), from.Data(), from.Size());
    return std::make_unique<TDib>(std::move(block));
}

// The picture in block, or null when it is none that can be trusted.
std::unique_ptr<TDib> TakePicture(DibBlock&& block)
{
    if (!block)
        return nullptr;
    auto dib = std::make_unique<TDib>(std::move(block));
    return dib->IsOk() ? std::move(dib) : nullptr;
}

} // namespace

TBackground& TBackground::operator=(const TBackground& other)
{
    if (this == &other)
        return *this;
    Length = other.Length;
    Flags = other.Flags;
    Type = other.Type;
    Pattern = other.Pattern;
    Color1 = other.Color1;
    Color2 = other.Color2;
    FileName = other.FileName;
    // If the memory for the copy is lacking, the result has no picture. Reserved is not copied by
    // this operator; Read transfers it itself.
    Dib = other.Dib ? CopyPicture(*other.Dib) : nullptr;
    pictureName_ = other.pictureName_;
    return *this;
}

bool TBackground::Read(TFile& file)
{
    *this = TBackground();
    std::int64_t start = file.Position();
    std::uint8_t fixed[20];
    if (start < 0 || file.Read(fixed, sizeof fixed) != sizeof fixed)
        return false;
    TBackground read;
    read.Length = GetI32(fixed);
    read.Flags = GetU32(fixed + 4);
    read.Type = GetU16(fixed + 8);
    read.Pattern = GetU16(fixed + 10);
    read.Color1 = GetU32(fixed + 12);
    read.Color2 = GetU32(fixed + 16);
    bool ok = ReadString(read.FileName, file) &&
              file.Read(read.Reserved, sizeof read.Reserved) == sizeof read.Reserved;
    // Counted from the start of the block, so it includes the 4 bytes of Length itself.
    std::int64_t used = file.Position() - start;
    // The block must cover what its fixed part and name took.
    ok = ok && read.Length >= used;
    if (ok && read.IsPictureKind()) {
        // A linked picture that cannot be loaded does not make the read fail.
        if (read.Flags & LinkedPicture)
            read.LoadBitmap();
        else if (used < read.Length) {
            read.Dib = TakePicture(ReadEmbeddedBitmap(file));
            // Marks the embedded picture as the one for this name, so UpdateResources does not
            // look for a file to replace it.
            read.pictureName_ = read.FileName;
        }
    }
    // Goes to the end of the block however much of it was used, even after a failure, so the
    // caller can continue with what follows.
    if (read.Length > 0)
        file.Seek(start + read.Length);
    if (!ok)
        return false;
    // Taken out before the assignment, which would otherwise duplicate the whole picture, and
    // handed over afterwards.
    std::unique_ptr<TDib> picture = std::move(read.Dib);
    *this = read;
    Dib = std::move(picture);
    std::memcpy(Reserved, read.Reserved, sizeof Reserved);
    return true;
}

bool TBackground::Write(TFile& file)
{
    std::int64_t start = file.Position();
    if (start < 0)
        return false;
    std::uint8_t fixed[20];
    // Only holds the place: the true length is known once everything is written, and is then put
    // here.
    PutU32(fixed, std::uint32_t(Length));
    PutU32(fixed + 4, Flags);
    PutU16(fixed + 8, Type);
    PutU16(fixed + 10, Pattern);
    PutU32(fixed + 12, Color1);
    PutU32(fixed + 16, Color2);
    bool ok = file.Write(fixed, sizeof fixed) == sizeof fixed && WriteString(FileName, file) &&
              file.Write(Reserved, sizeof Reserved) == sizeof Reserved;
    if (ok && StoresPicture())
        ok = WriteEmbeddedBitmap(file, Dib.get());
    std::int64_t end = file.Position();
    // A block from 1000 to 1500 gets Length 500. The file then returns to the end, ready for the
    // next write.
    Length = end > start ? std::int32_t(end - start) : 0;
    return ok && file.Seek(start) && WriteU32(std::uint32_t(Length), file) && file.Seek(end) &&
           !file.Error();
}

bool TBackground::LoadBitmap()
{
    if (FileName.is_null() || !LocateFile(FileName))
        return false;
    // A writable copy of the name; the + 1 takes its terminating zero along.
    std::vector<char> name(FileName.c_str(), FileName.c_str() + FileName.length() + 1);
    std::unique_ptr<TDib> picture = TakePicture(GETHANDLEFROMFILE(name.data()));
    // The old picture and its name are replaced only once the new one has loaded.
    if (!picture)
        return false;
    Dib = std::move(picture);
    pictureName_ = FileName;
    return true;
}

void TBackground::UpdateResources()
{
    if (!IsPictureKind())
        Dib.reset();
    else if (!Dib || pictureName_ != FileName)
        LoadBitmap();
}
