// The link-list files of the imports (.CDK own documents, .CDF dBase, .CDT
// text; one layout), little-endian:
//   offset size  content
//     0    4     tag 45 25 07 00
//     4    2     u16 number of pairs
//     6    ...   pairs, one per linked target in target order:
//                source name, target name; each a u16 byte count and the
//                bytes, no terminator
// The source names are written as the dialog shows them.
#pragma once

#include "exchange/dbase/ConnectList.h"

#include <string>
#include <vector>

// sourceNames: the source list's names as shown, by entry. False when the
// file could not be written whole (the old file then stays).
bool SaveLinkList(const char* path, const TDBASE::TConnectList& source,
                  const std::vector<std::string>& sourceNames, const TDBASE::TConnectList& target);

// Links every pair whose two names are found (ignoring case; the source
// among sourceNames); other links stay. False when the file cannot be read
// or lacks the tag; a pair cut short by the file's end ends the list.
bool LoadLinkList(const char* path, const TDBASE::TConnectList& source,
                  const std::vector<std::string>& sourceNames, TDBASE::TConnectList& target);
