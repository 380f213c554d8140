#pragma once
// The record index: one element per scanned entry, one per record-list line.

#include "ReservedArray.h"

#include <cstdint>

#pragma pack(push, 4)
struct TTapeIndex {
    int32_t RecordNo;   // record number in the tape file from 1; 0 for marks
    int64_t Offset;     // offset of the entry's header or length word
    int32_t FileNo;     // tape file number from 1
    int32_t ItemId;     // the entry's own index
    int32_t RootRecord; // always ItemId
    bool Compressed;    // BZip or ZLib
    bool BZip;
    bool ZLib;
    bool Marker;      // SIMH erase gap or metadata marker
    bool TapeMark;    // the next entry starts a new tape file
    bool EndOfMedium; // SIMH end of medium or AWS/HET EndVol
};
#pragma pack(pop)
static_assert(sizeof(TTapeIndex) == 32, "the index is sized for tens of millions of entries");

// The index array. Its length follows the open command's growth rule while
// the storage beneath it never moves or copies.
using TTapeIndexArray = ReservedArray<TTapeIndex>;
