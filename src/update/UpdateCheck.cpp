/*
 * Fetches the version file into the downloads folder under the home folder, reads the product's
 * section for the latest build date, download address and fix list, and compares the date number
 * of that date with the program's own. A newer latest date asks the user through Dialogs(); a yes
 * fetches the archive and reports the result, a no does nothing more, and an equal or older date
 * gets an up-to-date message. UpdateIniName and UpdateZipName are shared with the header's callers
 * and are rebuilt on every check.
 */
#include "UpdateCheck.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "FileServices.h"
#include "HttpFetch.h"
#include "IniFile.h"

#include <climits>

std::string VersionFileURL = KELVADOR_VERSION_FILE_URL;
std::string UpdateIniName;
std::string UpdateZipName;

namespace {

// Default for absent keys; for BuildVer it makes DateNumber raise, since "unknown" gives the
// characters "unknwn".
constexpr const char *Unknown = "unknown";

// A decimal integer with an optional sign, in the 32-bit signed range.
int StrToInt(const std::string &text)
{
    // Builds the exception only when needed, quoting the whole input text in its message.
    const auto invalid = [&] { return EConvertError("\"" + text + "\" is an invalid integer"); };
    const bool sign = !text.empty() && (text[0] == '-' || text[0] == '+');
    size_t i = sign ? 1 : 0;
    // An empty text or a lone sign has no digits and raises.
    if (i == text.size())
        throw invalid();
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw invalid();
        value = value * 10 + (text[i] - '0');
        // Stops once the magnitude passes INT_MAX + 1, so a long run of digits cannot overflow the
        // accumulator; INT_MAX + 1 itself is kept because its negation is INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw invalid();
    }
    if (sign && text[0] == '-')
        value = -value;
    // Only a positive 2147483648 reaches this check out of range; "-2147483648" passes as INT_MIN.
    if (value > INT_MAX)
        throw invalid();
    return static_cast<int>(value);
}

} // namespace

int DateNumber(const std::string &dateText)
{
    // A part starting past the end is empty, and substr trims a part that runs past it, so a short
    // text yields fewer digits instead of throwing out_of_range.
    const auto part = [&](size_t first, size_t count) {
        return first < dateText.size() ? dateText.substr(first, count) : std::string();
    };
    // For "1234/56/78 at ..." the parts are "1234", "56" and "78", giving 12345678; the separators
    // at positions 4 and 7 are skipped.
    return StrToInt(part(0, 4) + part(5, 2) + part(8, 2));
}

void UpdateCheckInit() {}

void UpdateCheckFinal()
{
    // Swapping with a temporary releases the strings' storage, not just their contents.
    std::string().swap(UpdateIniName);
    std::string().swap(UpdateZipName);
}

void CheckForUpdate(const std::string &product, const std::string &buildDate)
{
    UpdateIniName = HomeFolder() + "downloads" + "/" + "Morvane.Updatecheck";
    UpdateZipName = HomeFolder() + "downloads" + "/" + product + ".zip";

    // Removing any earlier copy first means FileExists below reflects only this fetch.
    DeleteFile(UpdateIniName);
    FetchToFile(VersionFileURL, UpdateIniName);

    // With no version file the check ends without any box.
    if (FileExists(UpdateIniName)) {
        const TIniFile ini(UpdateIniName);
        const std::string buildVer = ini.ReadString(product, "BuildVer", Unknown);
        const std::string currentURL = ini.ReadString(product, "CurrentURL", Unknown);
        const std::string fixList = ini.ReadString(product, "FixList", Unknown);

        const int own = DateNumber(buildDate);
        const int latest = DateNumber(buildVer);
        // Dates only: a build of the same day is never offered.
        if (own < latest) {
            const std::string question = "Hello and Thanks for using " + product + "!\n" +
                                         "There is an update to this program awaiting you when you are ready.\n" +
                                         "\n" + "This Application's Build Date is: " + buildDate + "\n" +
                                         "The Latest Build Date is: " + buildVer + "\n" +
                                         "Here's what you'll get if you upgrade:\n" + fixList + "\n" + "\n" +
                                         "The Download URL is: " + currentURL + "\n" +
                                         "Shall I fetch it for you into : " + UpdateZipName + "?\n";
            if (Dialogs().Confirm("Update Notice", question)) {
                try {
                    FetchToFile(currentURL, UpdateZipName);
                } catch (...) {
                    Dialogs().ShowMessage("Hmmm - the download was not successful. Please try later.");
                    // The rethrow lets the caller's exception dialog show the failure after this
                    // message.
                    throw;
                }
                Dialogs().ShowMessage("Update is now available! Enjoy!");
            }
        } else {
            Dialogs().ShowMessage("Hello and Thanks for using " + product + "!\n" +
                                  "You are currently running the most up-to-date version!\n" +
                                  "This Application's Build Date is:" + buildDate + "\n" +
                                  "The Latest Build Date is:" + buildVer + "\n");
        }
    }

    // Not reached when DateNumber or the archive download raises; the next check's opening delete
    // removes what is left.
    DeleteFile(UpdateIniName);
}
