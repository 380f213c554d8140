#pragma once
// File and program services: the program's own folder, the command line,
// existence tests, the home folder, and the small text-file requests of the
// start-up settings. Failed requests raise EInOutError with the mapped text.

#include <string>
#include <vector>

// The folder of the running program, with its trailing '/'.
std::string ProgramFolder();
// Makes ProgramFolder() answer folder (tests); an empty text restores the real one.
void SetProgramFolder(const std::string &folder);

// The command line as the program was given it; ParamStr(0) is the program.
void SetParams(std::vector<std::string> params);
void SetParams(int argc, char **argv);
// Argument i, or the empty text when there is none.
std::string ParamStr(int i);

// True when name exists and is not a folder. With followLinks, a symbolic
// link counts as its target; without it, a link is an entry of its own.
bool FileExists(const std::string &name, bool followLinks = true);

// The user's home folder (HOME), with its trailing '/'; the system's
// temporary folder when HOME is empty.
std::string HomeFolder();

// Deletes a file; false when it could not.
bool DeleteFile(const std::string &name);

// Reads the whole file into content; false when there is no such file.
bool ReadTextFile(const std::string &name, std::string &content);

// The first line of a text file: up to, not including, the first LF or CR,
// or to the end of the file. Nothing is trimmed.
std::string ReadFirstLine(const std::string &name);

// Creates or truncates name and writes text into it.
void WriteTextFile(const std::string &name, const std::string &text);
