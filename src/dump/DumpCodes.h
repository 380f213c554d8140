#pragma once
// The texts the record dump cuts its lines from, and the two character
// tables of its character columns. Every routine is a pure function of its
// arguments.
//
// Byte encoders write hexadecimal digit pairs (BytesToHex) or one stream of
// octal digits, 3 bits a digit (BytesToOctal), with a '.' between groups of
// four. Pair walkers read such a text back two digits at a time and give one
// character per pair; the character columns are made from the digit text,
// never from the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern const char HexDigits[17];        // upper case
extern const char EBCDICTable[257];     // EBCDIC byte -> printable ASCII (code page 037)
extern const char DisplayCodeTable[65]; // 6-bit CDC display code -> ASCII

// The 16-bit forms: byte positions are 16-bit, so the caller keeps
// Count <= 65535 and Start + Count <= 65536; beyond that the text is empty.

// Hexadecimal pairs with a '.' after every fourth byte except the last:
// 2 x Count + (Count - 1) div 4 characters.
std::string BytesToHex(const unsigned char *Data, uint16_t Start, uint16_t Count);
// (8 x Count) div 3 octal digits, most significant bit of each byte first,
// with a '.' after every fourth digit (the last one too). Leftover receives
// the bits that make no whole digit (0, 1 or 2); Count 0 leaves it alone.
std::string BytesToOctal(const unsigned char *Data, uint16_t Start, uint16_t Count, int32_t &Leftover);

// The pair walks: any length of text.
std::string HexToEBCDIC(std::string_view Text);
std::string HexToASCII(std::string_view Text);
std::string OctalToDisplayCode(std::string_view Text);

// Octal digits without leading zeros; "0" for 0.
std::string IntToOctal(uint32_t Value);

// Compress false: inflates the zlib stream (with its header) in the first
// SrcLen bytes of Src into Dst, producing at most DstLen bytes, and sets
// DstLen to the number produced. Compress true: compresses at the best level.
// DstLen stays at most 65535. Raises Edecompressionerror with zlib's text for
// the failing status ("data error", "buffer error", ...); DstLen is then left
// as it was. Always returns true.
bool ZlibConvert(const unsigned char *Src, uint32_t SrcLen, unsigned char *Dst, uint32_t &DstLen, bool Compress);

// Decodes the bzip2 stream in the first SrcLen bytes of Src into Dst in the
// same way: at most DstLen bytes, DstLen set to the number produced. Rejected
// data raises Edecompressionerror "data error", data that ends too soon
// "buffer error".
void Bzip2Convert(const unsigned char *Src, uint32_t SrcLen, unsigned char *Dst, uint32_t &DstLen);

// Wide forms, for records of any size: they append to out (sized once, no
// allocation per byte) and give the same texts as the forms above.
void AppendBytesToHex(std::string &out, const unsigned char *data, size_t count);
void AppendBytesToOctal(std::string &out, const unsigned char *data, size_t count, int32_t &leftover);
void AppendHexToEBCDIC(std::string &out, std::string_view text);
void AppendHexToASCII(std::string &out, std::string_view text);
void AppendOctalToDisplayCode(std::string &out, std::string_view text);
// Length of the hexadecimal text of count bytes.
inline size_t HexTextLength(size_t count)
{
    return count == 0 ? 0 : 2 * count + (count - 1) / 4;
}
