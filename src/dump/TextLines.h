#pragma once
// Text lines kept compactly: all bytes in one arena and one end offset per
// line, so a dump of a hundred thousand lines costs its text and 8 bytes a
// line, with no string object per line.

#include "LineSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTextLines : public TLineSource {
  public:
    // Empties the list; the storage is kept for the next fill.
    void Clear()
    {
        FText.clear();
        FEnds.clear();
    }
    void Add(std::string_view line)
    {
        FText.append(line);
        FEnds.push_back(FText.size());
    }
    void Reserve(size_t lines, size_t bytes)
    {
        FEnds.reserve(lines);
        FText.reserve(bytes);
    }

    int32_t Count() const override { return static_cast<int32_t>(FEnds.size()); }
    void LineText(int32_t i, std::string &out) const override;
    // Valid until the next Add or Clear.
    std::string_view Line(int32_t i) const
    {
        const size_t end = FEnds[static_cast<size_t>(i)];
        const size_t start = i == 0 ? 0 : FEnds[static_cast<size_t>(i) - 1];
        return std::string_view(FText).substr(start, end - start);
    }

  private:
    std::string FText;
    std::vector<size_t> FEnds;
};
