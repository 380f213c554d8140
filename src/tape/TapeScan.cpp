/*
 * Scans an open tape image entry by entry into the index and the record lines. OpenAndScanImage
 * closes any earlier image, detects the container and passes its view flags to the hooks. It then
 * calls ScanTapeEntry until the file ends, growing the index ahead of it. ScanTapeEntry sets an
 * entry's shared fields and numbers from the previous element; ScanAWS or ScanSIMH then reads the
 * header or word, adds one line and moves the file on. A raised Exception or std::bad_alloc ends
 * the scan with an "Error: " line.
 */
#include "TapeScan.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <new>

namespace {

[[noreturn]] void RaiseBlockError(int64_t position, const AWSHeader &header)
{
    char text[160];
    std::snprintf(text, sizeof text,
                  "Block Error: Tape Position 0x%08" PRIX64 " (dec)%" PRId64 " Flag[0]: $%02X Flag[1]: $%02X",
                  static_cast<uint64_t>(position), position, header.Flag[0], header.Flag[1]);
    throw Exception(text);
}

void ScanAWS(TTapeState &s, TTapeIndex &e)
{
    AWSHeader &h = s.Header;
    ReadAWSHeader(s.File, h);

    TRecordLines::AWSPart part;
    // Only the high nibble picks the kind: Flag[0] $A2 is a full block with the BZip bit, and a
    // nibble such as $60 raises the block error.
    switch (h.Flag[0] & AWSKindMask) {
    case AWSKindStart: part = TRecordLines::PartStart; break;
    case AWSKindMiddle: part = TRecordLines::PartMiddle; break;
    case AWSKindEnd: part = TRecordLines::PartEnd; break;
    case AWSKindFull: part = TRecordLines::PartFull; break;
    case AWSKindTapeMark:
        e.TapeMark = true;
        e.RecordNo = 0;
        s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindTapeMark, 0));
        // Marks also skip CurLen bytes, measured from the header's offset kept in TapePosition.
        s.File.Seek(s.TapePosition + 6 + h.CurLen);
        return;
    case AWSKindEndVol:
        e.EndOfMedium = true;
        e.RecordNo = 0;
        s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindEndVol, 0));
        s.File.Seek(s.TapePosition + 6 + h.CurLen);
        return;
    default: RaiseBlockError(s.TapePosition, h);
    }
    // CurLen fills the low 16 bits, so a full block of 512 bytes gives 0x30200.
    uint32_t value = h.CurLen | part << TRecordLines::AWSPartShift;
    if (h.Flag[0] & AWSFlagBZip) {
        e.Compressed = true;
        e.BZip = true;
        value |= TRecordLines::AWSBZipBit;
    }
    if (h.Flag[0] & AWSFlagZLib) {
        e.Compressed = true;
        e.ZLib = true;
        value |= TRecordLines::AWSZLibBit;
    }
    s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindAWSData, value));
    // The data is passed over, never read.
    s.File.Seek(s.TapePosition + 6 + h.CurLen);
}

void ScanSIMH(TTapeState &s, TTapeIndex &e)
{
    // End of medium and erase gap both carry marker bits, so they must be tested before the mask.
    const uint32_t w = ReadSIMHWord(s.File);
    if (w == SIMHTapeMark) {
        e.TapeMark = true;
        e.RecordNo = 0;
        s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindTapeMark, 0));
        return;
    }
    if (w == SIMHEraseGap) {
        e.Marker = true;
        e.RecordNo = 0;
        s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindEraseGap, 0));
        return;
    }
    if (w == SIMHEndOfMedium) {
        e.EndOfMedium = true;
        e.RecordNo = 0;
        s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindEndOfMedium, 0));
        return;
    }
    if (w & SIMHMarkerMask) {
        e.Marker = true;
        e.RecordNo = 0;
        s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindMetadata, w & SIMHValueMask));
        return;
    }
    // A data record: its line goes in before the trailer is looked for.
    s.Lines.AddEntryLine(TRecordLines::Code(TRecordLines::KindSIMHData, w));
    s.File.Seek(s.File.Position() + w);
    const uint32_t t = ReadSIMHWord(s.File);
    // Read one byte late, the word holds the pad byte in its low byte and the trailer's first
    // three bytes above it; for w 3, t>>8 is 3, and skipping one more byte passes the trailer.
    if (t != w && ((t >> 8) & SIMHValueMask) == w)
        s.File.Seek(s.File.Position() + 1); // one pad byte before the trailer
    // A trailer that matches neither way is accepted without a word.
}

} // namespace

void ScanTapeEntry(TTapeState &s, int32_t &index)
{
    s.TapePosition = s.File.Position();
    TTapeIndex &e = s.TapeIndex[static_cast<size_t>(index)];
    e.ItemId = index;
    e.Offset = s.TapePosition;
    e.RootRecord = index;
    // The array keeps elements of an earlier scan below its length, so every flag is cleared here.
    e.Compressed = e.BZip = e.ZLib = e.Marker = e.TapeMark = e.EndOfMedium = false;
    if (index == 0) {
        e.FileNo = 1;
        e.RecordNo = 1;
    } else {
        const TTapeIndex &p = s.TapeIndex[static_cast<size_t>(index) - 1];
        // After a tape mark ending file 2 the entry opens file 3 as record 1; after an erase gap,
        // whose RecordNo is 0, the next entry is record 1.
        if (p.TapeMark) {
            e.FileNo = p.FileNo + 1;
            e.RecordNo = 1;
        } else {
            e.FileNo = p.FileNo;
            e.RecordNo = p.RecordNo + 1;
        }
    }
    if (s.TapeType == TapeTypeAWS)
        ScanAWS(s, e);
    else
        ScanSIMH(s, e);
    // The entry is counted only when it was scanned without raising.
    ++index;
}

bool ViewDefaults(int32_t tapeType, TViewFlags &flags)
{
    if (tapeType != TapeTypeSIMH && tapeType != TapeTypeAWS)
        return false;
    const bool simh = tapeType == TapeTypeSIMH;
    flags.ShowCDC = simh;
    flags.ShowEBCDIC = true;
    flags.ShowASCII = true;
    flags.ShowDecimal = false;
    flags.ShowOctal = simh;
    flags.ShowHex = !simh;
    return true;
}

void OpenAndScanImage(TTapeState &s, const std::string &fileName, TScanHooks &hooks)
{
    int32_t turn = 0;
    try {
        // The flag is cleared before Close, so a Close that raises still leaves the state marked
        // closed.
        if (s.FileIsOpen) {
            s.FileIsOpen = false;
            s.File.Close();
        }
        s.File.Open(fileName);
        s.FileIsOpen = true;
        s.TapePosition = 0;
        s.TapeType = DetectTapeType(s.File);
        TViewFlags flags;
        if (!ViewDefaults(s.TapeType, flags)) {
            s.TapeType = TapeTypeNone;
            // An unrecognised image ends the scan through the same error line.
            throw Exception("AWS Headers do not match - try next");
        }
        hooks.Recognised(flags);
        s.IndexCount = 0;
        s.TapeIndex.SetLength(TapeIndexStartLength);
        hooks.ScanStarting();
        while (s.File.BeforeEnd()) {
            ++turn;
            if (turn % 200 == 0)
                hooks.Progress();
            // Grow when the entry about to be read would land in the last element.
            const size_t high = s.TapeIndex.Length() - 1;
            if (static_cast<size_t>(s.IndexCount) + 1 > high) {
                if (high + TapeIndexStartLength > INT32_MAX)
                    throw std::bad_alloc(); // entry numbers are 32-bit
                s.TapeIndex.SetLength(high + TapeIndexStartLength);
            }
            ScanTapeEntry(s, s.IndexCount);
        }
    } catch (const Exception &error) {
        // Entries scanned so far stay in the index and the lines, and the file stays open.
        s.AddLogLine("Error: " + error.Message());
    } catch (const std::bad_alloc &) {
        s.AddLogLine(std::string("Error: ") + OutOfMemoryText);
    }
}
