// Writes the fuzzers' initial corpus: a handful of small AWS/HET and SIMH
// images made by the test image builder, well-formed and broken, so that the
// fuzzers start from inputs that pass detection and reach every entry kind.
//
//   make_corpus <folder>

#include "TapeImageBuilder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace tapeimage;

int main(int argc, char **argv)
{
    // A wrong argument count prints usage and returns 2, before any folder is created.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // An existing folder is accepted.
    std::filesystem::create_directories(folder);

    const Bytes text = Text("RECORD 0001 OF FILE2");
    const Bytes record80 = Counting(80, 0x40);
    std::vector<std::pair<const char *, Bytes>> images;

    // Whole blocks and two tape marks are mixed with raw AwsBlock entries carrying four different
    // flag values; the last entry has no data.
    images.emplace_back("aws-blocks", Builder()
                                          .AwsFull(record80)
                                          .AwsTapeMark()
                                          .AwsFull(text)
                                          .AwsBlock(0x80, Counting(200))
                                          .AwsBlock(0x00, Counting(100))
                                          .AwsBlock(0x20, Counting(17))
                                          .AwsTapeMark()
                                          .AwsBlock(0xE0, {})
                                          .Image());
    // Zlib and bzip2 payloads appear under three flag values, together with a zlib stream missing
    // its last 5 bytes and a 0xA1 block whose data is plain text. These give the dump its inflate
    // failures.
    images.emplace_back("aws-compressed", Builder()
                                              .AwsFull(Counting(16))
                                              .AwsBlock(0xA1, ZlibCompress(Counting(5000)))
                                              .AwsBlock(0xA1, ZlibCompress(record80))
                                              .AwsBlock(0xA2, Bzip2Compress(text))
                                              .AwsBlock(0xA3, ZlibCompress(text))
                                              .AwsBlock(0xA1, Builder().Raw(ZlibCompress(text)).DropLast(5).Image())
                                              .AwsBlock(0xA1, text)
                                              .Image());
    // Starts with a tape mark and uses uncommon flag values, including AwsBlock calls with extra
    // arguments.
    images.emplace_back("aws-odd-flags", Builder()
                                             .AwsTapeMark()
                                             .AwsBlock(0xAC, Counting(3), 0x80)
                                             .AwsBlock(0x43, Counting(9))
                                             .AwsBlock(0xA0, Counting(5), 0, 1234)
                                             .AwsBlock(0xE1, Counting(2))
                                             .AwsFull(Counting(1))
                                             .Image());
    // A hand-made header sits between two whole blocks.
    images.emplace_back("aws-block-error",
                        Builder().AwsFull(Counting(30)).AwsHeader(0, 30, 0x10, 0x00).AwsFull(Counting(3)).Image());
    // Ends with three raw bytes, fewer than a 6-byte header.
    images.emplace_back("aws-cut-header", Builder().AwsFull(record80).AwsFull(text).Raw({4, 0, 20}).Image());
    // The 30 dropped bytes fall inside the 80 data bytes of the last block.
    images.emplace_back("aws-cut-data", Builder().AwsFull(text).AwsFull(record80).DropLast(30).Image());

    // Records and tape marks are mixed with the marker words 0xFFFFFFFE and 0xFFFFFFFF, plus one
    // record built with SimhRecord's extra true argument.
    images.emplace_back("simh-records", Builder()
                                            .SimhRecord(record80)
                                            .SimhRecord(text)
                                            .SimhTapeMark()
                                            .SimhWord(0xFFFFFFFE)
                                            .SimhRecord(Counting(61), true)
                                            .SimhRecord(Counting(1))
                                            .SimhTapeMark()
                                            .SimhTapeMark()
                                            .SimhWord(0xFFFFFFFF)
                                            .Image());
    // A record with no trailer is followed by the word 99, which is not its length.
    images.emplace_back("simh-markers", Builder()
                                            .SimhTapeMark()
                                            .SimhWord(0xFFFFFFFE)
                                            .SimhRecord(Counting(15))
                                            .SimhWord(0x80000050)
                                            .SimhWord(0xE0000123)
                                            .SimhRecordNoTrailer(Counting(4))
                                            .Le32(99)
                                            .SimhRecord(Counting(16))
                                            .SimhRecord(Counting(17))
                                            .Image());
    images.emplace_back("simh-cdc", Builder().SimhRecord(Counting(150, 7)).SimhRecord(Counting(15, 0x33)).Image());
    // The dropped 2 bytes fall inside the last record's 4-byte trailer, which is the cut-trailer
    // case the scan fuzzer allows.
    images.emplace_back("simh-cut-trailer", Builder().SimhRecord(record80).SimhRecord(text).DropLast(2).Image());
    // Removes 40 of the 64 data bytes of the record that has no trailer.
    images.emplace_back("simh-cut-data",
                        Builder().SimhRecord(text).SimhRecordNoTrailer(Counting(64)).DropLast(40).Image());
    // A length word of 16,777,215 is followed by only the short text, and the value is also larger
    // than a 1 MiB record buffer.
    images.emplace_back("simh-huge-length", Builder().SimhRecord(text).SimhWord(0x00FFFFFF).Raw(text).Image());

    for (const auto &[name, bytes] : images)
        WriteFile(folder + "/" + name, bytes);
    return 0;
}
