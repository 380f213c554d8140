#pragma once
// The INI service: a text file of "[section]" lines and "key=value" lines.
// A missing file reads as empty; a read gives the default for a missing file,
// section or key; section and key names match without regard to letter case;
// a value in a matching pair of double or single quotes is read without them.
// Writing a key keeps the file's other sections and keys and stores the whole
// file at once, raising EInOutError when it cannot.

#include <string>
#include <vector>

class TIniFile {
  public:
    // Reads fileName now; raises EInOutError when it exists but cannot be read.
    explicit TIniFile(std::string fileName);

    std::string ReadString(const std::string &section, const std::string &key, const std::string &defaultValue) const;
    void WriteString(const std::string &section, const std::string &key, const std::string &value);

  private:
    void Store() const;

    std::string FFileName;
    std::vector<std::string> FLines; // the file as read, line by line
};
