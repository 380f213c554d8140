#pragma once
// A read-only list of text lines, as the window's lists show them. Lines are
// kept compactly and made into text only when asked for.

#include <cstdint>
#include <string>

class TLineSource {
  public:
    virtual ~TLineSource() = default;
    virtual int32_t Count() const = 0;
    // Replaces out with the text of line i (0 <= i < Count()).
    virtual void LineText(int32_t i, std::string &out) const = 0;
};
