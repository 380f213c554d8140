// Version texts, the About line, and the once-per-run load.

#include "AboutMain.h"
#include "Exceptions.h"
#include "VersionTestSupport.h"

#include <QtGlobal>

#include <cctype>
#include <string>

namespace {

// Builds the expected About line from the product and build texts, using the live LCL version and
// build date so the test does not depend on when the program was built or with which Qt.
std::string Line(const std::string &product, const std::string &build)
{
    return "Product: " + product + " Build: " + build + " LCL Version: " + LCLVersionText() +
           " Build Date: " + BuildDateText();
}

const std::string NoInfo = NoBuildInformationText;

// The program's own module, with a VersionInfo not yet made.
class VersionSupport : public ::testing::Test {
  protected:
    // Final then Init gives each test a new VersionInfo that has not yet tried to load.
    void SetUp() override
    {
        VersionSupportFinal();
        VersionSupportInit();
    }
    void TearDown() override { VersionSupportFinal(); }
};

} // namespace

TEST_F(VersionSupport, AboutLineFromTheEmbeddedBlockLooksUpOnce)
{
    const std::size_t before = ResourceLookupCount();
    EXPECT_EQ(ComposeAboutText(), Line("2.1.1.1", "2.1.1.1"));
    EXPECT_EQ(ComposeAboutText(), Line("2.1.1.1", "2.1.1.1"));
    // Two compositions but one lookup: the first call loads the version and caches it in
    // VersionInfo, and the second reads the cache.
    EXPECT_EQ(ResourceLookupCount() - before, 1u);
    ASSERT_TRUE(VersionInfo);
    EXPECT_TRUE(VersionInfo->VersionLoaded);
}

TEST_F(VersionSupport, ZeroByteResourceGivesZeroVersions)
{
    TTestModule module;
    module.PutVersionResource(QByteArray());
    EXPECT_EQ(ComposeAboutText(), Line("0.0.0.0", "0.0.0.0"));
    EXPECT_TRUE(VersionInfo->VersionLoaded);
}

TEST_F(VersionSupport, FileAndProductVersionsAreNotSwapped)
{
    TTestModule module;
    // Distinct file and product numbers show that each text reads its own half of the block.
    module.PutVersionResource(VersionBlock({3, 4, 5, 6}, {7, 8, 9, 10}));
    EXPECT_EQ(FileVersionText(), "3.4.5.6");
    EXPECT_EQ(ProductVersionText(), "7.8.9.10");
}

TEST_F(VersionSupport, MissingResourceIsLookedUpOnlyOnce)
{
    TTestModule module;
    const std::size_t before = ResourceLookupCount();
    // With no resource, both fields show the no-information text, and the miss is remembered.
    EXPECT_EQ(ComposeAboutText(), Line(NoInfo, NoInfo));
    EXPECT_EQ(ComposeAboutText(), Line(NoInfo, NoInfo));
    EXPECT_EQ(ResourceLookupCount() - before, 1u);

    // A resource that turns up later is not seen in this run.
    module.PutVersionResource(VersionBlock({1, 1, 1, 1}, {1, 1, 1, 1}));
    // The lookup is not repeated: the count stays at 1 and the text is unchanged.
    EXPECT_EQ(ComposeAboutText(), Line(NoInfo, NoInfo));
    EXPECT_EQ(ResourceLookupCount() - before, 1u);
}

TEST_F(VersionSupport, UnparsableBlockRaisesOnceThenReportsNoInformation)
{
    TTestModule module;
    // A wrong signature makes the block unparsable.
    module.PutVersionResource(VersionBlock({2, 1, 1, 1}, {2, 1, 1, 1}, 0x12345678));
    const std::size_t before = ResourceLookupCount();
    // The first load throws and leaves VersionLoaded false, yet VersionInfo exists and keeps the
    // failed attempt.
    EXPECT_THROW(ComposeAboutText(), Exception);
    ASSERT_TRUE(VersionInfo);
    EXPECT_FALSE(VersionInfo->VersionLoaded);

    // Later calls neither throw nor look up again; they report no information.
    EXPECT_EQ(ComposeAboutText(), Line(NoInfo, NoInfo));
    EXPECT_EQ(ResourceLookupCount() - before, 1u);
}

TEST(VersionTexts, VersionWordsToText)
{
    const std::pair<TFileProductVersion, std::string> cases[] = {
        {{2, 1, 1, 1}, "2.1.1.1"},       {{1, 2, 3, 4}, "1.2.3.4"},
        {{0, 0, 0, 0}, "0.0.0.0"},       {{65535, 65535, 65535, 65535}, "65535.65535.65535.65535"},
        {{10, 0, 100, 7}, "10.0.100.7"},
    };
    for (const auto &[version, text] : cases)
        EXPECT_EQ(VersionWordsToText(version), text);
}

TEST(VersionTexts, LCLVersionIsTheQtBuiltOn)
{
    EXPECT_EQ(LCLVersionText(), std::string("LCL ") + QT_VERSION_STR + ".0");
}

TEST(VersionTexts, BuildDateShape)
{
    const std::string text = BuildDateText();
    // The date takes 10 characters, " at " takes 4 and the time takes 8, giving 22, with '/' at
    // positions 4 and 7 and ':' at 16 and 19.
    ASSERT_EQ(text.size(), 22u);
    EXPECT_EQ(text.substr(10, 4), " at ");
    EXPECT_EQ(text[4], '/');
    EXPECT_EQ(text[7], '/');
    EXPECT_EQ(text[16], ':');
    EXPECT_EQ(text[19], ':');
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 14, 15, 17, 18, 20, 21})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << "character " << i << " of " << text;
    // Month and day are also checked by range, after every digit position has been shown to hold a
    // digit, so stoi cannot fail.
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    EXPECT_TRUE(month >= 1 && month <= 12) << text;
    EXPECT_TRUE(day >= 1 && day <= 31) << text;
    EXPECT_LT(std::stoi(text.substr(14, 2)), 24) << text;
}
