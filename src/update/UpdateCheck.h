#pragma once
// The update check: fetches the version file, compares the build date of the
// latest build named there with the program's own, and on the user's request
// downloads the newer build's archive. The archive is only stored; nothing
// opens or runs it. No Qt: boxes go through Dialogs().
//
// The main window's Help > Update Check handler calls
//     CheckForUpdate("Kelvador", BuildDateText());
// and lets any exception reach the standard exception dialog.

#include <string>

// The address of the version file, fixed when the program is built
// (KELVADOR_VERSION_FILE_URL). The program never changes it; tests point it at
// their own server.
extern std::string VersionFileURL;

// Local paths of the version file and the archive, set anew by every check.
extern std::string UpdateIniName;
extern std::string UpdateZipName;

void UpdateCheckInit();
void UpdateCheckFinal();

// product names the version file's section and the archive file; buildDate is
// the program's build date text ("YYYY/MM/DD at HH:MM:SS"). Every failure
// leaves as an exception.
void CheckForUpdate(const std::string &product, const std::string &buildDate);

// The date number of a date text: the characters at 1-4, 6-7 and 9-10
// (counted from 1, as far as they exist) read as one decimal integer. Raises
// EConvertError when they are not one.
int DateNumber(const std::string &dateText);
