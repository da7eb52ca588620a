// Text to number, string helpers and file-name helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "rtl/SysUtils.h"

using namespace rtl;

namespace {

// Both hooks reset the process-wide format settings, so a test that switches the separator cannot
// affect the next one, and settings left behind by earlier tests do not matter here.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(ConvertTest, StrToFloatAccepts) {
    struct { const char* text; long double value; } cases[] = {
        {"1,5", 1.5L}, {" -2,25 ", -2.25L}, {"+3", 3}, {"1E3", 1000}, {"1,5e-2", 0.015L},
        {",5", 0.5L},  {"5,", 5},           {"0", 0},  {"1e+2", 100}, {"1E-5000", 0},  // underflow gives 0
    };
    // The comparison is exact, with no tolerance: the parser must return the same long double the
    // compiler makes of the literal.
    for (auto c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    EXPECT_EQ(StrToFloat("0,1"), 0.1L);  // correctly rounded to long double
}

TEST_F(ConvertTest, StrToFloatRejects) {
    // "1.5" fails because the default separator is the comma. "0x10", "inf" and "nan" are forms
    // strtold would accept, so the parser has to exclude them itself. Overflow such as "1E5000" is
    // an error although underflow is not.
    for (const char* text : {"", " ", "1.5", "abc", "1,5x", "1E", "--1", "1 000", "e5", ",", "+", "1,5,3",
                             "1E5000", "0x10", "inf", "nan"}) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            // The message quotes the input untrimmed: for " " the blank stands between the quotes.
            EXPECT_EQ(e.Message(), std::string("'") + text + "' ist kein gültiger Gleitkommawert");
        }
    }
}

TEST_F(ConvertTest, StrToFloatUsesCurrentDecimalSeparator) {
    FormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}

TEST_F(ConvertTest, StrToInt) {
    // Hex digits are taken as a 32-bit pattern, so "$FFFFFFFF" gives -1, while decimal 2147483648
    // is refused below. "$1FFFFFFFF" needs 33 bits and is refused too.
    struct { const char* text; int value; } cases[] = {
        {"42", 42},           {" -17 ", -17}, {"+5", 5}, {"$FF", 255}, {"0x10", 16}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"$FFFFFFFF", -1}, {"007", 7},
    };
    for (auto c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    for (const char* text : {"", " ", "2147483648", "-2147483649", "12a", "1,0", "$", "-", "$1FFFFFFFF", "1 2"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("3000000000"), 3000000000LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    // Far more digits than 64 bits can hold must also raise, not wrap round to some value that
    // looks valid.
    EXPECT_THROW(StrToInt64("99999999999999999999999"), EConvertError);
}

TEST(StringTest, Helpers) {
    // Control characters such as \x01 are stripped along with blanks, but only at the ends.
    EXPECT_EQ(Trim("\t\r\n  a b \x01"), "a b");
    EXPECT_EQ(Trim("   "), "");
    // Only ASCII letters change case; the umlauts stay as they are in both directions.
    EXPECT_EQ(UpperCase("abzäÄ"), "ABZäÄ");
    EXPECT_EQ(LowerCase("ABZÄä"), "abzÄä");
    EXPECT_EQ(CharLength("Grüße"), 5u);
    EXPECT_EQ(CharLength(""), 0u);
    // Lengths count characters, not bytes: these four take 2+2+2+3 = 9 bytes in UTF-8, and a cut
    // after 4 bytes would leave just "äö".
    EXPECT_EQ(CharLeft("äöü€x", 4), "äöü€");
    EXPECT_EQ(CharLeft("äb", 10), "äb");
    EXPECT_EQ(CharLeft("äb", 0), "");
}

TEST(FileNameTest, Extract) {
    // A slash, a backslash or a colon ends the path. Only the last dot of the file name starts the
    // extension, so the dot in the folder "/a.b/" does not count.
    struct { const char* name; const char* path; const char* file; const char* ext; } cases[] = {
        {"/a/b/c.txt", "/a/b/", "c.txt", ".txt"},
        {"C:\\Prog\\Liesmich.txt", "C:\\Prog\\", "Liesmich.txt", ".txt"},
        {"C:x.ini", "C:", "x.ini", ".ini"},
        {"name", "", "name", ""},
        {"/a.b/c", "/a.b/", "c", ""},
        {"x.tar.gz", "", "x.tar.gz", ".gz"},
        {"/dir/", "/dir/", "", ""},
    };
    for (auto c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
}

TEST(FileNameTest, ExistenceAndProgramName) {
    // Kept from before the override, to show at the end that an empty override brings the real
    // name back.
    const std::string exe = ProgramFileName();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(FileExists(exe));
    EXPECT_FALSE(FileExists(ExtractFilePath(exe)));  // a folder is not a file
    EXPECT_TRUE(DirectoryExists(ExtractFilePath(exe)));
    EXPECT_FALSE(DirectoryExists(exe));
    EXPECT_FALSE(FileExists(exe + ".does-not-exist"));
    EXPECT_FALSE(FileExists(""));
    SetProgramFileNameOverride("/opt/demo/bin/Demo");
    EXPECT_EQ(ProgramFileName(), "/opt/demo/bin/Demo");
    SetProgramFileNameOverride("");
    EXPECT_EQ(ProgramFileName(), exe);
}

}  // namespace
