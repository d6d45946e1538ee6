// Finding the files a document names after it has moved, names of untitled
// and temporary files, reading a text file, identifiers from field titles,
// and the scrambling of the document password.
#pragma once

#include "support/string.h"

#include <cstddef>
#include <cstdint>

// The string-table id of the untitled name's prefix ("UNBEN").
constexpr std::uint16_t UntitledPrefixId = 2626;
// ReadTextFile cuts a longer file here.
constexpr std::size_t MaxTextFileSize = 30720;

// Whether the file exists as named or, failing that, with the drive letter
// of the program's directory; in that case name takes that drive letter.
bool LocateFile(string& name);

// name itself when it exists, else the file of that name and extension in
// the reference path's drive and directory when that exists (with no
// reference, none), else null. The text stays valid until the next call.
const char* FindBesideDocument(const char* name, const char* reference);

// Whether name exists as it is; else tries it with the reference path's
// drive letter, then by its file name in the reference's directory, and on
// success name becomes the path found. A null reference gives false.
bool ResolveFilePath(string& name, const char* reference);

// The first "UNBEN" + n + extension in the program's directory that names
// no file (empty when all are taken); gives out.
string& UntitledFileName(string& out, const string& extension);

// A new empty temporary file named "KLX..." in the system's temporary
// directory; false (out empty) when the system made none.
bool MakeTempFileName(string& out);

// out becomes the file's text (found as LocateFile finds it), at most
// MaxTextFileSize bytes, up to a zero byte; false and empty when the file
// cannot be found or read.
bool ReadTextFile(string& out, const char* path);

// The title without blanks and the characters @?:+-*/&<>=^#$(){}[],;. and
// with "_" before a leading digit: 'Preis (netto)' gives 'Preisnetto'.
void MakeIdentifier(const char* title, string& out);

// The stored password field: the text (at most 10 characters) with its
// terminator in bytes 0 to 10 and a key byte k in byte 11. Each character c
// is stored as ((c xor (k & 0xF0)) + (k & 0x0F)) mod 256; the terminator and
// the bytes after it stay.
constexpr std::size_t PasswordFieldSize = 12;

// Scrambles in place with a new random key that leaves no character 0 (a 0
// would end the text when it is read back); never key 0, which would leave
// the text as it is.
void ScramblePassword(std::uint8_t (&field)[PasswordFieldSize]);
// The same with key as the first key tried (key 0 is passed over).
void ScramblePasswordWithKey(std::uint8_t (&field)[PasswordFieldSize], std::uint8_t key);
// Restores the text in place, up to the first zero byte.
void UnscramblePassword(std::uint8_t (&field)[PasswordFieldSize]);
