/*
 * Keeps an INI file as its lines in memory. The constructor splits the file once, and ReadString
 * scans those lines for a section header and then a key. WriteString edits or inserts one line and
 * rewrites the whole file through Store. Names compare with ASCII case folding, and only spaces
 * and tabs count as blanks around names and values.
 */
#include "IniFile.h"

#include "FileServices.h"

namespace {

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    // "  a b\t" gives "a b"; a text of blanks only gives an empty string.
    return text.substr(first, last - first + 1);
}

// Letter case is folded for ASCII letters only, whatever the locale.
bool SameName(const std::string &a, const std::string &b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The section named by a line "[name]", or false for any other line.
bool SectionOf(const std::string &line, std::string &name)
{
    const std::string text = Trim(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    // "[ Main ]" gives the name "Main"; "[]" gives an empty name.
    name = Trim(text.substr(1, text.size() - 2));
    return true;
}

// Splits a line "key=value"; false for comments, blank lines and the like.
bool KeyOf(const std::string &line, std::string &key, std::string &value)
{
    const std::string text = Trim(line);
    // A line starting with '[' is never a key, even a malformed header such as "[x".
    if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[')
        return false;
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    // Only the first '=' splits, so "a=b=c" gives the key "a" and the value "b=c".
    key = Trim(text.substr(0, equals));
    value = Trim(text.substr(equals + 1));
    return !key.empty();
}

bool Quoted(const std::string &value)
{
    // The closing quote must match the opening one: "'x'" counts, "'x\"" does not; a lone quote
    // character is too short.
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

} // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName))
{
    std::string content;
    if (!ReadTextFile(FFileName, content))
        return; // a missing file reads as empty
    // A leading UTF-8 byte-order mark is dropped, so the first line can still match as a section.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        content.erase(0, 3);
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        // A CR before each LF is removed, so CRLF and LF files read the same; Store writes LF
        // only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        FLines.push_back(std::move(line));
        start = end + 1;
    }
}

std::string TIniFile::ReadString(const std::string &section, const std::string &key,
                                 const std::string &defaultValue) const
{
    bool inSection = false;
    std::string name, lineKey, value;
    for (const std::string &line : FLines) {
        if (SectionOf(line, name)) {
            // Every header resets the flag, so a key is found in any section with that name, and
            // the first occurrence in file order wins.
            inSection = SameName(name, section);
            continue;
        }
        if (inSection && KeyOf(line, lineKey, value) && SameName(lineKey, key))
            return Quoted(value) ? value.substr(1, value.size() - 2) : value;
    }
    return defaultValue;
}

void TIniFile::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    // Values with blanks at either end, or that look quoted, are stored in
    // quotes so that they read back unchanged.
    std::string stored = value;
    if (!value.empty() &&
        (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t' || Quoted(value)))
        stored = '"' + value + '"';

    bool inSection = false;
    size_t sectionEnd = std::string::npos; // where a new key of the section goes
    std::string name, lineKey, oldValue;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (SectionOf(FLines[i], name)) {
            // Stops at the header after the first matching section, so a later section with the
            // same name is never edited.
            if (inSection)
                break;
            inSection = SameName(name, section);
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (KeyOf(FLines[i], lineKey, oldValue)) {
            if (SameName(lineKey, key)) {
                // The line keeps the key's spelling as found in the file; only the value changes.
                FLines[i] = lineKey + "=" + stored;
                Store();
                return;
            }
            // sectionEnd follows the last key line, so a new key goes after it and before any
            // trailing blank or comment lines of the section.
            sectionEnd = i + 1;
        }
    }
    if (sectionEnd != std::string::npos) {
        // Example: with the lines "[a]", "x=1", "", "[b]" and a new key y in a, sectionEnd is 2,
        // which gives "[a]", "x=1", "y=...", "", "[b]".
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), key + "=" + stored);
    } else {
        // A blank line separates the appended section from a non-empty last line.
        if (!FLines.empty() && !FLines.back().empty())
            FLines.emplace_back();
        FLines.push_back("[" + section + "]");
        FLines.push_back(key + "=" + stored);
    }
    Store();
}

void TIniFile::Store() const
{
    std::string content;
    for (const std::string &line : FLines)
        content += line + "\n";
    WriteTextFile(FFileName, content);
}
