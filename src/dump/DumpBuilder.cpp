/*
 * Renders one record index entry as dump text. BuildDump writes the block information from the
 * index, then rereads the record's header or length word at the entry's offset. It reads the
 * record into the caller's buffer and inflates it when the entry is compressed. Each section then
 * encodes the whole record once into a digit text and cuts every display line from it at fixed
 * offsets. The file position, and for AWS state.Header, are left as the dump read them.
 */
#include "DumpBuilder.h"

#include "DumpCodes.h"
#include "RecordLines.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t BytesPerLine = 16;
// Hex text per 16 bytes: 32 digits and 4 separators; a line shows all but the
// last separator.
constexpr size_t HexTextPerLine = 36;
// Without the trailing separator a line shows 35 characters: 32 digits and the 3 dots inside it.
constexpr size_t HexShownPerLine = 35;
// An 80-byte record (a card image) always gets the hexadecimal section with
// both character columns.
constexpr size_t CardLength = 80;

// At least minDigits upper-case hexadecimal digits, never cut.
void AppendHexNumber(std::string &out, uint64_t value, int minDigits = 8)
{
    // Digits come out lowest first and are written in reverse; 0x1A0 with minDigits 8 gives
    // 000001A0, and a value with nine significant digits keeps all nine.
    char digits[16];
    int n = 0;
    do {
        digits[n++] = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n < minDigits)
        digits[n++] = '0';
    while (n > 0)
        out += digits[--n];
}

void AppendDecimal(std::string &out, uint64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<size_t>(result.ptr - digits));
}

// digits filled on the left with '0' to width; a longer text is kept whole.
void AppendZeroFilled(std::string &out, std::string_view digits, size_t width)
{
    // Example: "17" at width 5 gives "00017"; "1234567" at width 5 stays whole.
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

void AppendZeroFilledDecimal(std::string &out, uint64_t value, size_t width)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    AppendZeroFilled(out, std::string_view(digits, static_cast<size_t>(result.ptr - digits)), width);
}

// Up to length characters of text from pos; fewer, or none, where it ends.
std::string_view Slice(const std::string &text, size_t pos, size_t length)
{
    // Checked first because substr throws std::out_of_range past the end; a short last line gets
    // an empty or partial slice instead.
    if (pos >= text.size())
        return {};
    return std::string_view(text).substr(pos, length);
}

void AddBlockInformation(TTextLines &out, int32_t index, const TTapeIndex &e)
{
    std::string line;
    out.Add("[--Block Information--]");
    line = "Item ID......";
    AppendDotted(line, index, 10);
    out.Add(line);
    if (e.Compressed) {
        line = "Compressed............. BZip=";
        line += e.BZip ? "-1" : "0";
        line += " ZLib=";
        line += e.ZLib ? "-1" : "0";
        out.Add(line);
    }
    line = "Byte Offset..";
    AppendDotted(line, e.Offset, 10);
    line += " 0x";
    AppendHexNumber(line, static_cast<uint64_t>(e.Offset));
    out.Add(line);
    line = "File.........";
    AppendDotted(line, e.FileNo, 10);
    out.Add(line);
    line = "Record Index.";
    AppendDotted(line, e.RecordNo, 10);
    out.Add(line);
    line = "Block........";
    AppendDotted(line, e.ItemId, 10);
    out.Add(line);
    line = "Root Record..";
    AppendDotted(line, e.RootRecord, 10);
    out.Add(line);
    out.Add("");
}

// k picks the k-th run of 16 characters, one per byte; fill blanks keep the closing '*' in place
// on a short last line.
void AppendCharColumn(std::string &line, const std::string &text, size_t k, size_t fill)
{
    line += " *";
    line += Slice(text, BytesPerLine * k, BytesPerLine);
    line.append(fill, ' ');
    line += '*';
}

// The data lines of len bytes: 16 a line, each a slice of one hex text and of
// the character texts made from it.
void AddHexDataLines(TTextLines &out, const unsigned char *data, size_t len, bool ebcdic, bool ascii)
{
    std::string hex;
    // The hex text is built once for the whole record and the character texts are walked from it,
    // one character per digit pair, so both are sliced by byte offset.
    AppendBytesToHex(hex, data, len);
    std::string ebcdicText, asciiText;
    if (ebcdic)
        AppendHexToEBCDIC(ebcdicText, hex);
    if (ascii)
        AppendHexToASCII(asciiText, hex);
    std::string line;
    line.reserve(96);
    for (size_t offset = 0, k = 0; offset < len; offset += BytesPerLine, ++k) {
        // The bytes a short last line lacks; its hex part is filled with '.'
        // and its columns with blanks, so every line has the same width.
        const size_t fill = offset + BytesPerLine > len ? BytesPerLine - (len - offset) : 0;
        line.assign("[0x");
        AppendHexNumber(line, offset);
        line += "] ";
        line += Slice(hex, HexTextPerLine * k, HexShownPerLine);
        // Example with len 20: the hex text has 44 characters, the second line's slice holds the 8
        // digits of bytes 16 to 19, and fill 12 adds 24 + 3 dots to reach 35.
        line.append(2 * fill + fill / 4, '.');
        if (ebcdic)
            AppendCharColumn(line, ebcdicText, k, fill);
        if (ascii)
            AppendCharColumn(line, asciiText, k, fill);
        out.Add(line);
    }
}

const char RuleLine[] = "[----------] -----------------------------------";
const char ColumnRule[] = " *----------------*";
const char ColumnDigits[] = " *0123456789abcdef*";
const char EBCDICTitle[] = " *----- EBCDIC ---*";
const char ASCIITitle[] = " *----- ASCII  ---*";

void AddHexSection(TTextLines &out, const unsigned char *record, size_t len, const unsigned char *decompressed,
                   size_t decLen, const TViewFlags &flags)
{
    // An 80-byte record shows both columns whatever the flags; the decompressed part below decides
    // by its own length.
    const bool ce = flags.ShowEBCDIC || len == CardLength;
    const bool ca = flags.ShowASCII || len == CardLength;
    std::string line;
    out.Add("************");
    out.Add("*            Hexadecimal Dump Display");
    out.Add("************");
    line = RuleLine;
    if (ce)
        line += ColumnRule;
    if (ca)
        line += ColumnRule;
    out.Add(line);
    out.Add("[  8 bits  ] ");
    line = "[ per byte ] 00112233.44556677.8899aabb.ccddeeff";
    if (ce)
        line += ColumnDigits;
    if (ca)
        line += ColumnDigits;
    out.Add(line);
    line = RuleLine;
    if (ce)
        line += EBCDICTitle;
    if (ca)
        line += ASCIITitle;
    out.Add(line);
    AddHexDataLines(out, record, len, ce, ca);

    // decLen 0 means nothing was inflated, so the decompressed part and its heading are left out.
    if (decLen == 0)
        return;
    const bool de = flags.ShowEBCDIC || decLen == CardLength;
    const bool da = flags.ShowASCII || decLen == CardLength;
    out.Add("************");
    line = "*            Decompressed Record Length (";
    AppendDecimal(line, decLen);
    line += ". 0x";
    AppendHexNumber(line, decLen);
    line += ')';
    out.Add(line);
    out.Add("************");
    line = RuleLine;
    if (de)
        line += EBCDICTitle;
    if (da)
        line += ASCIITitle;
    out.Add(line);
    AddHexDataLines(out, decompressed, decLen, de, da);
}

} // namespace

void AddCDCSection(const unsigned char *record, size_t len, const TViewFlags &flags, TTextLines &out)
{
    // A 60-bit word is 20 octal digits, so a line of two words is 40 digits in 10 groups, each
    // followed by a dot in the octal text; the last dot is not shown.
    constexpr size_t digitsPerLine = BitsPerWord * WordsPerLine / 3;  // 40
    constexpr size_t textPerLine = digitsPerLine + digitsPerLine / 4; // 50
    constexpr size_t shownPerLine = textPerLine - 1;                  // 49
    constexpr size_t displayPerLine = digitsPerLine / 2;              // 20

    int32_t leftover = 0;
    std::string octal;
    // For len 0 leftover stays 0, lines is 0 and only the headings are added.
    AppendBytesToOctal(octal, record, len, leftover);
    std::string display;
    if (flags.ShowCDC)
        AppendOctalToDisplayCode(display, octal);
    const uint64_t bits = uint64_t(len) * 8;
    const uint64_t words = bits / BitsPerWord;
    const uint64_t rest = bits % BitsPerWord;
    // lines is bits / 120 rounded up. Example with len 16: 128 bits give 2 words and 8 remaining
    // bits, so 2 lines; 128 mod 3 is 2, so the 2-bit note appears.
    const uint64_t lines = words / WordsPerLine + (rest != 0 ? 1 : 0);

    std::string line;
    out.Add("************");
    out.Add("*            CDC 60-bit Central Memory Word Dump Display");
    out.Add("************");
    line = "[  ";
    AppendZeroFilledDecimal(line, words, 5);
    line += "d  ] Central Memory Words (decimal)";
    out.Add(line);
    line = "[  ";
    AppendZeroFilled(line, IntToOctal(static_cast<uint32_t>(words)), 5);
    line += "o  ] Central Memory Words (octal)";
    out.Add(line);
    line = "[   +";
    AppendZeroFilledDecimal(line, rest, 2);
    line += "    ] Remaining Bits in Block";
    out.Add(line);
    if (leftover == 1)
        out.Add("[** NOTE **] 1 Bit was ignored at the end of the record");
    else if (leftover == 2)
        out.Add("[** NOTE **] 2 Bits were ignored at the end of the record");
    std::string rule = "------------ -------------------------------------------------";
    if (flags.ShowCDC)
        rule += " *--------------------*";
    out.Add(rule);
    out.Add("             [CM Word 0-------------] [CM Word 1-------------]");
    line = "[  offset  ] 0000.1111.2222.3333.4444.0000.1111.2222.3333.4444";
    if (flags.ShowCDC)
        line += " *  CDC Display Code  *";
    out.Add(line);
    out.Add(rule);

    line.reserve(96);
    for (uint64_t i = 0; i < lines; ++i) {
        const uint64_t firstWord = i * WordsPerLine;
        line.assign("[ ");
        if (flags.ShowDecimal) {
            AppendZeroFilledDecimal(line, firstWord, 7);
            line += 'd';
        } else {
            AppendZeroFilled(line, IntToOctal(static_cast<uint32_t>(firstWord)), 7);
            line += 'o';
        }
        line += " ] ";
        // Line i starts at character 50 * i; in the 16-byte example the second line gets only the
        // 2 digits after the last group and 47 blanks, so the display column stays aligned.
        const std::string_view slice = Slice(octal, textPerLine * i, shownPerLine);
        line += slice;
        line.append(shownPerLine - slice.size(), ' ');
        if (flags.ShowCDC) {
            line += " *";
            // Each octal digit pair is one 6-bit display code, so a line's 40 digits give 20
            // characters.
            line += Slice(display, displayPerLine * i, displayPerLine);
            line += '*';
        }
        out.Add(line);
    }
}

TDumpOutcome BuildDump(TTapeState &state, int32_t index, const TViewFlags &flags, unsigned char *recordBuffer,
                       unsigned char *decompressBuffer, TTextLines &out)
{
    // Cleared first, so an index out of range, a closed file or a tape type other than SIMH and
    // AWS returns an empty dump.
    out.Clear();
    if (index < 0 || !state.FileIsOpen || index >= state.IndexCount ||
        (state.TapeType != TapeTypeSIMH && state.TapeType != TapeTypeAWS))
        return TDumpOutcome::Done;
    const TTapeIndex &e = state.TapeIndex[static_cast<size_t>(index)];
    AddBlockInformation(out, index, e);

    // Read the header or length word again: whether the entry has data is
    // decided by the image, not by the index. The window is dropped so that
    // the dump sees the file as it is now.
    state.File.DropWindow();
    state.File.Seek(e.Offset);
    size_t len;
    if (state.TapeType == TapeTypeAWS) {
        // h refers to state.Header, so this record's header stays there; CurLen 0 ends the dump
        // after the block information.
        AWSHeader &h = state.Header;
        ReadAWSHeader(state.File, h);
        if (h.CurLen == 0)
            return TDumpOutcome::Done;
        len = h.CurLen;
    } else {
        const uint32_t w = ReadSIMHWord(state.File);
        // A tape mark or a word with marker bits set has no record to show, so only the block
        // information is shown.
        if (w == SIMHTapeMark || (w & SIMHMarkerMask) != 0)
            return TDumpOutcome::Done;
        len = w;
        // A SIMH record may be up to 16 MiB; only what the buffer holds is
        // read and shown.
        if (len > RecordBufferSize) {
            std::string note = "[** NOTE **] Record length ";
            AppendDecimal(note, w);
            note += " bytes; only the first ";
            AppendDecimal(note, RecordBufferSize);
            note += " bytes are shown";
            out.Add(note);
            len = RecordBufferSize;
        }
    }

    // The CDC section reads the bytes after the record as zeros.
    std::memset(recordBuffer, 0, RecordBufferSize);
    state.File.Read(recordBuffer, len);

    uint32_t decLen = 0;
    // ZLib wins when both flags are set. decLen goes in as 4096 and comes back as the bytes
    // produced, so at most 4096 inflated bytes are shown; a failure raises before any section is
    // added.
    if (e.ZLib) {
        decLen = DecompressBufferSize;
        ZlibConvert(recordBuffer, static_cast<uint32_t>(len), decompressBuffer, decLen, false);
    } else if (e.BZip) {
        decLen = DecompressBufferSize;
        Bzip2Convert(recordBuffer, static_cast<uint32_t>(len), decompressBuffer, decLen);
    }

    // This return follows the read and the decompression, whose failures still raise; AWS images
    // ask for the hexadecimal view, SIMH images for the octal one.
    if (!flags.ShowHex && !flags.ShowOctal)
        return state.TapeType == TapeTypeAWS ? TDumpOutcome::ClickShowHex : TDumpOutcome::ClickShowOctal;

    // An 80-byte card image gets the hexadecimal section even when only the octal view is chosen.
    const bool hexSection = flags.ShowHex || len == CardLength;
    // Room for the whole dump at once: at most 86 characters for 16 bytes in
    // the hexadecimal section, 85 for 15 in the CDC section.
    const size_t hexLines = hexSection ? len / BytesPerLine + 1 : 0;
    const size_t cdcLines = flags.ShowOctal ? len / 15 + 1 : 0;
    out.Reserve(static_cast<size_t>(out.Count()) + hexLines + cdcLines + 300, 86 * hexLines + 85 * cdcLines + 86 * 300);
    if (hexSection)
        AddHexSection(out, recordBuffer, len, decompressBuffer, decLen, flags);
    if (flags.ShowOctal)
        AddCDCSection(recordBuffer, len, flags, out);
    return TDumpOutcome::Done;
}
