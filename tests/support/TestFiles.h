#pragma once
// Whole files as text, for tests that check what the program wrote.

#include <fstream>
#include <sstream>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file's content with text.
inline void Put(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}
