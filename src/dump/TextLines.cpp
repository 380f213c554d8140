/*
 * Copies one stored line into the caller's string, reusing that string's buffer.
 */
#include "TextLines.h"

void TTextLines::LineText(int32_t i, std::string &out) const
{
    out.assign(Line(i));
}
