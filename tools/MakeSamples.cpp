// Writes the sample tape images into a folder (default: "samples"):
//   sample.aws  an AWS image of a few tape files: 80-byte card records in
//               EBCDIC, a record split over Start/Middle/End blocks, a ZLib
//               block and a BZip block;
//   sample.tap  a SIMH image with CDC-like records: 60-bit words packed
//               big-endian, display-code text, an erase gap, end of medium.

#include "TapeImageBuilder.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace tapeimage;

namespace {

// ASCII letters, digits and a few signs in EBCDIC (code page 037).
uint8_t ToEbcdic(char c)
{
    if (c >= 'A' && c <= 'I')
        return static_cast<uint8_t>(0xC1 + (c - 'A'));
    if (c >= 'J' && c <= 'R')
        return static_cast<uint8_t>(0xD1 + (c - 'J'));
    if (c >= 'S' && c <= 'Z')
        return static_cast<uint8_t>(0xE2 + (c - 'S'));
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(0xF0 + (c - '0'));
    switch (c) {
    case '.': return 0x4B;
    case '(': return 0x4D;
    case ')': return 0x5D;
    case ',': return 0x6B;
    case '=': return 0x7E;
    case '\'': return 0x7D;
    case '/': return 0x61;
    case '*': return 0x5C;
    default: return 0x40; // blank
    }
}

// An 80-column card image in EBCDIC.
Bytes Card(const std::string &text)
{
    Bytes card(80, 0x40);
    for (size_t i = 0; i < text.size() && i < 80; ++i)
        card[i] = ToEbcdic(text[i]);
    return card;
}

// CDC display code: A-Z 01-32, 0-9 33-44, blank 55, '.' 57, ',' 56, '=' 54.
uint8_t ToDisplayCode(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint8_t>(1 + (c - 'A'));
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(033 + (c - '0'));
    switch (c) {
    case '.': return 057;
    case ',': return 056;
    case '=': return 054;
    default: return 055;
    }
}

// Text as 60-bit words of ten 6-bit characters, two words per 15 bytes,
// padded with blanks to a whole number of word pairs.
Bytes CdcWords(const std::string &text)
{
    std::string padded = text;
    while (padded.size() % 20 != 0)
        padded += ' ';
    Bytes bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : padded) {
        bits = bits << 6 | ToDisplayCode(c);
        count += 6;
        while (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return bytes;
}

Bytes Ascii(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

void Write(const std::filesystem::path &folder, const char *name, const Builder &image)
{
    const std::string path = (folder / name).string();
    image.WriteTo(path);
    std::printf("%s (%zu bytes)\n", path.c_str(), image.Size());
}

} // namespace

int main(int argc, char **argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "samples";
    std::filesystem::create_directories(folder);

    Builder aws;
    // File 1: a card deck.
    const char *const deck[] = {
        "//KELVADOR JOB (ACCT),'SAMPLE',CLASS=A",
        "//STEP1    EXEC PGM=IEBGENER",
        "//SYSUT1   DD DSN=TAPE.SAMPLE.DATA,DISP=SHR",
        "//SYSUT2   DD SYSOUT=*",
        "//SYSIN    DD DUMMY",
        "/*",
    };
    for (const char *card : deck)
        aws.AwsFull(Card(card));
    aws.AwsTapeMark();
    // File 2: one record over three blocks, then compressed blocks.
    aws.AwsBlock(0x80, Counting(4096, 0x00));
    aws.AwsBlock(0x00, Counting(4096, 0x10));
    aws.AwsBlock(0x20, Counting(1000, 0x20));
    std::string report;
    for (int line = 1; line <= 40; ++line)
        report += "REPORT LINE " + std::to_string(line) + " OF THE SAMPLE TAPE IMAGE.\n";
    aws.AwsBlock(0xA0 | 0x01, ZlibCompress(Ascii(report)));
    aws.AwsBlock(0xA0 | 0x02, Bzip2Compress(Ascii(report)));
    aws.AwsTapeMark();
    // File 3: a few more cards, then the end of the tape.
    for (int i = 1; i <= 3; ++i)
        aws.AwsFull(Card("CARD " + std::to_string(i) + " OF THE LAST FILE"));
    aws.AwsTapeMark();
    aws.AwsTapeMark();
    Write(folder, "sample.aws", aws);

    Builder tap;
    tap.SimhRecord(CdcWords("VOL1KELVAD CDC SAMPLE TAPE"));
    tap.SimhTapeMark();
    tap.SimhRecord(CdcWords("PROGRAM HELLO. PRINT 10. 10 FORMAT (11H HELLO WORLD) END."));
    tap.SimhRecord(CdcWords("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789"));
    tap.SimhRecord(Counting(75, 0x40), true); // odd-length records carry a pad byte
    tap.SimhTapeMark();
    tap.SimhWord(0xFFFFFFFE); // erase gap
    tap.SimhRecord(CdcWords("EOF1KELVAD"));
    tap.SimhTapeMark();
    tap.SimhTapeMark();
    tap.SimhWord(0xFFFFFFFF); // end of medium
    Write(folder, "sample.tap", tap);
    return 0;
}
