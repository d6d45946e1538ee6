#pragma once
// One picture reader over a fuzz input: a file read must give a packed
// bitmap whose header is sound, and a file refused must give one of the
// reader's result codes.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "FuzzInput.h"
#include "image/ImageResult.h"
#include "image/TDib.h"
#include "support/TFile.h"

inline void CheckLoaded(ImageResult code, DibBlock&& block, std::initializer_list<ImageResult> refusals)
{
    if (code != ImageOk) {
        for (ImageResult r : refusals)
            if (r == code) return;
        __builtin_trap();
    }
    TDib dib(std::move(block));
    if (!dib.IsOk() || dib.Info().sizeImage != dib.Block().Size())
        __builtin_trap();
}

// Loads the input with a new Reader through LoadFile, and through Load with
// `options` when they are given; `then` sees every bitmap read.
template <class Reader, class Then>
void FuzzReader(const uint8_t* data, size_t size, const char* name, const char* options,
                std::initializer_list<ImageResult> refusals, Then then)
{
    DibBlock::SetSizeLimit(16u << 20);
    const std::string path = FuzzInputFile(name, data, size);
    {
        Reader reader;
        const ImageResult code = reader.LoadFile(path.c_str());
        DibBlock block = code == ImageOk ? reader.TakeDib() : DibBlock();
        if (code == ImageOk) then(block);
        CheckLoaded(code, std::move(block), refusals);
    }
    if (options) {
        TFile file(path.c_str(), TFile::ReadOnly);
        Reader reader;
        const ImageResult code = reader.Load(file, options);
        CheckLoaded(code, code == ImageOk ? reader.TakeDib() : DibBlock(), refusals);
    }
    std::remove(path.c_str());
}

template <class Reader>
void FuzzReader(const uint8_t* data, size_t size, const char* name, const char* options,
                std::initializer_list<ImageResult> refusals)
{
    FuzzReader<Reader>(data, size, name, options, refusals, [](const DibBlock&) {});
}
