#include "TapeFormats.h"

namespace {

// Looks at the first two block headers only.
bool ProbeAWS(TapeFile &file)
{
    try {
        file.Seek(0);
        AWSHeader first{}, second{};
        ReadAWSHeader(file, first);
        // Mask $1A: bits $10, $08 and $02; a first block flagged BZip fails.
        if ((first.Flag[0] & 0x1A) != 0 || (first.Flag[1] & 0x7F) != 0)
            throw Exception("AWS Flag Byte Checks Failed - try next");
        if (first.PrevLen != 0)
            throw Exception("AWS Word 1 is Non-Zero - try next");
        file.Seek(6 + static_cast<int64_t>(first.CurLen));
        ReadAWSHeader(file, second);
        if (second.PrevLen != first.CurLen)
            throw Exception("AWS Headers do not match - try next");
        return true;
    } catch (const Exception &) {
        return false; // a failed probe is no error; its message goes nowhere
    }
}

// Looks at the leading marker words and the first data record's trailer.
bool ProbeSIMH(TapeFile &file)
{
    try {
        file.Seek(0);
        uint32_t word;
        int64_t after;
        for (;;) {
            word = ReadSIMHWord(file);
            if (file.Eof())
                throw Exception("SIMH EARLY EOF encountered");
            after = file.Position();
            // Tape marks and words with bit 31 set are passed over; a top byte
            // of $01 to $7F is taken as a record length.
            if ((word & 0x80000000u) == 0 && word != 0)
                break;
        }
        file.Seek(after + word);
        uint32_t trailer = ReadSIMHWord(file);
        if (trailer != word) {
            file.Seek(after + word + 1); // one pad byte
            trailer = ReadSIMHWord(file);
        }
        if (trailer != word)
            throw Exception("SIMH FWD<->BKWD Headers Do Not Match");
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

int32_t DetectTapeType(TapeFile &file)
{
    const int64_t start = file.Position();
    int32_t result = TapeTypeNone;
    if (ProbeAWS(file))
        result = TapeTypeAWS;
    else if (ProbeSIMH(file))
        result = TapeTypeSIMH;
    file.Seek(start);
    return result;
}
