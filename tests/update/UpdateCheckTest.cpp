/*
 * Tests CheckForUpdate. The check downloads the version file from VersionFileURL into
 * UpdateIniName under HOME's downloads folder and reads BuildVer, CurrentURL and FixList from the
 * section named after the program. It compares DateNumber of BuildVer with the running build. It
 * then either shows an up-to-date message, or asks whether to fetch CurrentURL into UpdateZipName.
 * TScriptedDialogs answers the question and records every box, so the tests compare the exact
 * texts. The fixture swaps in the scripted dialogs and a server-based VersionFileURL, and restores
 * both afterwards. UpdateCheckFinal then clears the two file names.
 */
#include "UpdateCheck.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ServerTest.h"

namespace {

// DateNumber turns this build string into 20230106, the value every published BuildVer is compared
// against.
constexpr const char *Build = "2023/01/06 at 14:10:32";

// Answers the confirmation box as told and keeps every box shown, in order.
class TScriptedDialogs : public TDialogs {
  public:
    bool Answer = false;
    std::vector<std::string> Shown;

    void ShowMessage(const std::string &text) override { Shown.push_back("message: " + text); }
    // Records the box before answering, so the order of entries in Shown matches the order the
    // boxes were shown.
    bool Confirm(const std::string &caption, const std::string &text) override
    {
        Shown.push_back("confirm " + caption + ": " + text);
        return Answer;
    }
    void ShowException(const std::string &message) override { Shown.push_back("exception: " + message); }
    std::optional<std::string> OpenFile(const std::string &, const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

std::string UpToDate(const std::string &buildVer)
{
    // This text has no space after either "is:", unlike Question, so the two texts cannot share
    // one template.
    return std::string("message: Hello and Thanks for using Kelvador!\n"
                       "You are currently running the most up-to-date version!\n"
                       "This Application's Build Date is:2023/01/06 at 14:10:32\n"
                       "The Latest Build Date is:") +
           buildVer + "\n";
}

std::string Question(const std::string &buildVer, const std::string &fixList, const std::string &url,
                     const std::string &zipName)
{
    return "confirm Update Notice: Hello and Thanks for using Kelvador!\n"
           "There is an update to this program awaiting you when you are ready.\n"
           "\n"
           "This Application's Build Date is: 2023/01/06 at 14:10:32\n"
           "The Latest Build Date is: " +
           buildVer + "\nHere's what you'll get if you upgrade:\n" + fixList + "\n\nThe Download URL is: " + url +
           "\nShall I fetch it for you into : " + zipName + "?\n";
}

class UpdateCheckTest : public ServerTest {
  protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it trusts the test CA and sets the timeout. Only
        // then may Server() start the server whose address goes into VersionFileURL.
        ServerTest::SetUp();
        std::filesystem::create_directories(Www() + "/x-dist");
        FOldDialogs = SetDialogs(&FDialogs);
        FOldURL = VersionFileURL;
        VersionFileURL = Server().Url("/x-dist/Kelvador.txt");
    }

    void TearDown() override
    {
        // Restores in the reverse order of SetUp, then clears the file names the checks set,
        // before the base TearDown untrusts the CA.
        VersionFileURL = FOldURL;
        SetDialogs(FOldDialogs);
        UpdateCheckFinal();
        ServerTest::TearDown();
    }

    void Publish(const std::string &versionFile) { Put(Www() + "/x-dist/Kelvador.txt", versionFile); }

    // The message of the exception that leaves the check, "" for none.
    template <class E = Exception> std::string CheckError()
    {
        try {
            CheckForUpdate("Kelvador", Build);
        } catch (const E &error) {
            return error.Message();
        }
        return "";
    }

    std::string IniName() const { return Downloads() + "/Morvane.Updatecheck"; }
    std::string ZipName() const { return Downloads() + "/Kelvador.zip"; }

    TScriptedDialogs FDialogs;
    TDialogs *FOldDialogs = nullptr;
    std::string FOldURL;
};

} // namespace

TEST(DateNumber, JoinsTheDatePositions)
{
    // The expected numbers show the rule: characters 0–3, 5–6 and 8–9 are joined, whatever
    // separates them. So "2023-02-01" gives "2023"+"02"+"01" = 20230201. "20230107" gives
    // "2023"+"10" = 202310. A short text such as "2023/1" keeps only what exists.
    const std::pair<const char *, int> valid[] = {
        {"2023/01/06 at 14:10:32", 20230106},
        {"2023-02-01", 20230201},
        {"20230107", 202310},
        {"2023/1", 20231},
        {"2023", 2023},
        {"-001/02/03", -10203},
    };
    for (const auto &[text, number] : valid)
        EXPECT_EQ(DateNumber(text), number) << text;

    // The same positions are joined before the integer is parsed, and the message quotes that
    // joined text. For example, "unknown" gives "unkn"+"wn" = "unknwn", and the leading space of "
    // 023/01/06" is kept.
    const std::pair<const char *, const char *> invalid[] = {
        {"unknown", "\"unknwn\" is an invalid integer"},
        {"", "\"\" is an invalid integer"},
        {"2023/0a/06", "\"20230a06\" is an invalid integer"},
        {" 023/01/06", "\" 0230106\" is an invalid integer"},
        {"-", "\"-\" is an invalid integer"},
    };
    for (const auto &[text, message] : invalid) {
        try {
            DateNumber(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
}

TEST_F(UpdateCheckTest, SameDayOrOlderBuildIsUpToDate)
{
    // The same day at another time still gives 20230106, which is not newer. "20230107" joins to
    // 202310, which is smaller, so it also counts as up to date.
    const char *versions[] = {"2023/01/06 at 09:00:00", "2022/12/31 at 23:59:59", "20230107"};
    size_t requests = 0;
    for (const std::string buildVer : versions) {
        FDialogs.Shown.clear();
        Publish("[Kelvador]\nBuildVer=" + buildVer + "\nCurrentURL=" + Server().Url("/x-dist/Kelvador.zip") +
                "\nFixList=Nothing\n");
        CheckForUpdate("Kelvador", Build);
        EXPECT_EQ(FDialogs.Shown, std::vector<std::string>{UpToDate(buildVer)});
        EXPECT_FALSE(Exists(IniName())) << buildVer;
        EXPECT_FALSE(Exists(ZipName())) << buildVer;
        // Exactly one new request per check: only the version file is fetched, and the version
        // file is removed afterwards.
        EXPECT_EQ(Server().Requests().size(), ++requests) << buildVer;
    }
    EXPECT_EQ(UpdateIniName, IniName());
    EXPECT_EQ(UpdateZipName, ZipName());
}

TEST_F(UpdateCheckTest, NewerBuildIsOfferedAndFetchedOnlyOnYes)
{
    std::string archive(200000, '\0');
    for (size_t i = 0; i < archive.size(); ++i)
        archive[i] = static_cast<char>(i * 31);
    Put(Www() + "/x-dist/Kelvador-2.zip", archive);
    const std::string url = Server().Url("/x-dist/Kelvador-2.zip");

    for (const std::string buildVer : {"2023/01/07", "2023-02-01"}) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(buildVer + (yes ? " Yes" : " No"));
            Publish("[Kelvador]\nBuildVer=" + buildVer + "\nCurrentURL=" + url + "\nFixList=Faster scans\n");
            // The stale archive is longer than the new 200000 bytes, so a Yes must truncate it. A
            // No must leave it byte for byte, with one request instead of two.
            Put(ZipName(), std::string(300000, 'x')); // an archive from an earlier download
            FDialogs.Shown.clear();
            FDialogs.Answer = yes;
            const size_t before = Server().Requests().size();

            CheckForUpdate("Kelvador", Build);

            std::vector<std::string> shown = {Question(buildVer, "Faster scans", url, ZipName())};
            if (yes)
                shown.push_back("message: Update is now available! Enjoy!");
            EXPECT_EQ(FDialogs.Shown, shown);
            EXPECT_TRUE(ReadAll(ZipName()) == (yes ? archive : std::string(300000, 'x')));
            EXPECT_FALSE(Exists(IniName()));
            EXPECT_EQ(Server().Requests().size(), before + (yes ? 2 : 1));
        }
    }
}

TEST_F(UpdateCheckTest, FailedArchiveFetchApologisesThenRaises)
{
    const std::pair<std::string, std::string> cases[] = {
        {"CurrentURL=" + Server().Url("/x-dist/gone.zip") + "\n", "Unexpected response status code: 404"},
        {"", ""}, // CurrentURL reads "unknown": no address, nothing sent
    };
    for (const auto &[currentURL, message] : cases) {
        SCOPED_TRACE(currentURL);
        const std::string versionFile = "[Kelvador]\nBuildVer=2023/01/07\n" + currentURL;
        Publish(versionFile);
        Put(ZipName(), "an older archive");
        FDialogs.Shown.clear();
        FDialogs.Answer = true;
        const size_t before = Server().Requests().size();

        const std::string error = CheckError();
        if (!message.empty())
            EXPECT_EQ(error, message);
        else
            EXPECT_NE(error, "");
        const std::string url = currentURL.empty() ? "unknown" : Server().Url("/x-dist/gone.zip");
        EXPECT_EQ(FDialogs.Shown,
                  (std::vector<std::string>{Question("2023/01/07", "unknown", url, ZipName()),
                                            "message: Hmmm - the download was not successful. Please try later."}));
        // The older archive is emptied in both cases, even when no request went out for the
        // archive.
        EXPECT_EQ(ReadAll(ZipName()), "");
        EXPECT_EQ(ReadAll(IniName()), versionFile); // kept until the next check
        EXPECT_EQ(Server().Requests().size(), before + (currentURL.empty() ? 1 : 2));
    }
}

TEST_F(UpdateCheckTest, FailedVersionFetchLeavesAnEmptyVersionFileAndReadsNothing)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/x-dist/missing.txt", "Unexpected response status code: 404"},
        {"/x-dist/moved.txt", "Unexpected response status code: 302"},
    };
    // The redirect target holds a newer build. If the 302 were followed, a question would appear
    // and a second request would be logged.
    Publish("[Kelvador]\nBuildVer=2023/01/07\n"); // where the redirect points
    size_t requests = 0;
    for (const auto &[path, message] : cases) {
        VersionFileURL = Server().Url(path);
        Put(IniName(), "[Kelvador]\nBuildVer=2022/01/01\n"); // left by an earlier check
        EXPECT_EQ(CheckError(), message);
        // The file left by an earlier check is emptied by the failed fetch, and no dialog is shown
        // afterwards.
        EXPECT_EQ(ReadAll(IniName()), "");
        EXPECT_TRUE(FDialogs.Shown.empty());
        EXPECT_EQ(Server().Requests().size(), ++requests) << path; // the redirect is not followed
    }
}

TEST_F(UpdateCheckTest, UnreadableBuildVerRaisesConvertError)
{
    // A missing section or key reads as "unknown", which joins to "unknwn". A body that is not in
    // ini form is treated the same way.
    const std::pair<const char *, const char *> cases[] = {
        {"", "\"unknwn\" is an invalid integer"},
        {"<html><body>Welcome</body></html>\n", "\"unknwn\" is an invalid integer"},
        {"[Other]\nBuildVer=2023/01/07\n", "\"unknwn\" is an invalid integer"},
        {"[Kelvador]\nCurrentURL=x\nFixList=y\n", "\"unknwn\" is an invalid integer"},
        {"[Kelvador]\nBuildVer=2023/JA/07\n", "\"2023JA07\" is an invalid integer"},
    };
    for (const auto &[versionFile, message] : cases) {
        Publish(versionFile);
        EXPECT_EQ(CheckError<EConvertError>(), message) << versionFile;
        EXPECT_EQ(ReadAll(IniName()), versionFile); // kept until the next check
        EXPECT_TRUE(FDialogs.Shown.empty());
    }
}

TEST_F(UpdateCheckTest, SectionAndKeysMatchWithoutCaseAndValuesLoseTheirQuotes)
{
    // The first section's older BuildVer is ignored. Only the outer pair of quotes is stripped, so
    // the inner quotes of the fix list remain. With Answer left false, example.invalid is never
    // contacted, so the one request is the version file.
    Publish("[other]\nBuildVer=1999/01/01\n[KELVADOR]\nbuildver=\"2023/01/07 at 10:00:00\"\n"
            "CURRENTURL='https://example.invalid/k.zip'\nfixlist=\"Faster 'scans'\"\n");
    CheckForUpdate("Kelvador", Build);
    EXPECT_EQ(FDialogs.Shown, std::vector<std::string>{Question("2023/01/07 at 10:00:00", "Faster 'scans'",
                                                                "https://example.invalid/k.zip", ZipName())});
    EXPECT_EQ(Server().Requests().size(), 1u);
}

TEST_F(UpdateCheckTest, MissingDownloadsFolderFailsBeforeAnythingIsSent)
{
    // After this, only the capitalised folder exists. On a case-sensitive file system, creating
    // the version file fails before any connection is opened.
    std::filesystem::remove(Downloads());
    std::filesystem::create_directories(Home() + "/Downloads");
    Publish("[Kelvador]\nBuildVer=2023/01/07\n");
    EXPECT_EQ(CheckError<EInOutError>(), "Unable to create file \"" + IniName() + "\": No such file or directory");
    EXPECT_FALSE(Exists(IniName()));
    EXPECT_TRUE(FDialogs.Shown.empty());
    EXPECT_TRUE(Server().Log().empty()); // not even a connection
}

TEST_F(UpdateCheckTest, HomeFolderRule)
{
    Publish("[Kelvador]\nBuildVer=2023/01/01\n");
    const std::string temp = FWork.File("tmp");
    std::filesystem::create_directories(temp + "/downloads");
    TEnvSetting tmpdir("TMPDIR", temp);
    // A trailing '/' on HOME is not doubled. An empty HOME falls back to TMPDIR, whose downloads
    // folder is created above.
    const std::pair<std::string, std::string> cases[] = {
        {Home() + "/", Home() + "/"}, // no second '/'
        {Home(), Home() + "/"},
        {"", temp + "/"}, // the system's temporary folder
    };
    for (const auto &[home, folder] : cases) {
        // Declared inside the loop, so each case restores HOME before the next case sets it. The
        // fixture's own HOME setting is restored at the end of the test.
        TEnvSetting homeSetting("HOME", home);
        FDialogs.Shown.clear();
        CheckForUpdate("Kelvador", Build);
        EXPECT_EQ(UpdateIniName, folder + "downloads/Morvane.Updatecheck");
        EXPECT_EQ(UpdateZipName, folder + "downloads/Kelvador.zip");
        EXPECT_EQ(FDialogs.Shown, std::vector<std::string>{UpToDate("2023/01/01")});
    }
    // Clears both names set by the checks. TearDown calls it again.
    UpdateCheckFinal();
    EXPECT_EQ(UpdateIniName, "");
    EXPECT_EQ(UpdateZipName, "");
}

TEST_F(UpdateCheckTest, UntrustedServerCertificateFailsAndNothingIsRead)
{
    Publish("[Kelvador]\nBuildVer=2023/01/07\n");
    // Without the test CA the handshake fails. The version file is created empty, and nothing is
    // parsed or shown.
    SetFetchExtraCAFile("");
    EXPECT_NE(CheckError().find("SSL certificate problem"), std::string::npos);
    EXPECT_EQ(ReadAll(IniName()), "");
    EXPECT_TRUE(FDialogs.Shown.empty());
    EXPECT_TRUE(Server().Requests().empty());
}
