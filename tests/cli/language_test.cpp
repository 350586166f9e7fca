// qz573's face: on this German system English by the display language,
// Chinese when the user's remembered choice (HKCU\Software\PROBE573,
// Language, shared with PROBE573) says zh, and --lang zh|en over both for
// one run: its usage errors, help and messages, a run file's lines too.
#include <windows.h>

#include <fstream>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "face_text.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

const wchar_t kSettingsKey[] = L"Software\\PROBE573";

// Each case starts without a remembered choice and leaves none behind.
class Language : public testing::Test {
protected:
    void SetUp() override
    {
        ForgetChoice();
        UseBoard(EepromBoard());
    }
    void TearDown() override { ForgetChoice(); }

    static void Remember(const wchar_t *name)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        LONG status = RegSetValueExW(key, L"Language", 0, REG_SZ, (const BYTE *)name,
                                     (DWORD)((wcslen(name) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        ASSERT_EQ(status, ERROR_SUCCESS);
    }
    static void ForgetChoice()
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        RegDeleteValueW(key, L"Language");
        RegCloseKey(key);
    }
    // The remembered value, "" for none.
    static std::wstring Remembered()
    {
        wchar_t name[16] = L"";
        DWORD size = sizeof name - sizeof name[0];
        RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, L"Language", RRF_RT_REG_SZ, nullptr, name, &size);
        return name;
    }
};

const char kChineseHint[] = u8"命令io没有peek操作。命令一览: qz573 --help\r\n";
const char kEnglishHint[] = "Command io has no action peek. Commands: qz573 --help\r\n";
const char kChineseHelpTop[] = u8"qz573: 在命令行上操作QZ573评估板";
const char kEnglishHelpTop[] = "qz573: works the QZ573 evaluation board from the command line";

struct FaceCase {
    const wchar_t *remembered;  // null: no choice remembered
    const char *options;        // before the command line, as words
    bool chinese;               // the face expected
};

void PrintTo(const FaceCase &c, std::ostream *os)
{
    *os << (c.remembered ? (c.remembered[0] == L'z' ? "zh" : "en") : "none") << " '" << c.options << "'";
}

const FaceCase kFaces[] = {
    {nullptr, "", false},  // a German system: English
    {nullptr, "--lang zh", true},
    {nullptr, "--lang en", false},
    {L"zh", "", true},
    {L"zh", "--lang en", false},
    {L"zh", "--lang zh", true},
    {L"en", "--lang zh", true},
    {L"en", "", false},
};

class Faces : public Language, public testing::WithParamInterface<FaceCase> {
protected:
    // `line` after the case's options, and also before them, so that a
    // --lang after the problem, too, chooses the face the problem is said in.
    std::vector<std::vector<std::string>> Lines(const std::string &line)
    {
        std::vector<std::string> options = Words(GetParam().options), words = Words(line);
        std::vector<std::string> before = options, after = words;
        before.insert(before.end(), words.begin(), words.end());
        after.insert(after.end(), options.begin(), options.end());
        return {before, after};
    }
};

TEST_P(Faces, UsageErrorHelpAndMessagesComeInTheChosenFace)
{
    if (GetParam().remembered)
        Remember(GetParam().remembered);
    const bool chinese = GetParam().chinese;
    for (const std::vector<std::string> &line : Lines("io peek 10")) {
        ConsoleRun run = RunConsole(line);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, chinese ? kChineseHint : kEnglishHint);
    }
    for (const std::vector<std::string> &line : Lines("--help")) {
        ConsoleRun run = RunConsole(line);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.rfind(chinese ? kChineseHelpTop : kEnglishHelpTop, 0), 0u) << run.out.substr(0, 80);
        if (!chinese) {
            EXPECT_EQ(FirstCjk(run.out), "");
        }
    }
    for (const std::vector<std::string> &line : Lines("eeprom write 7 5a")) {
        ConsoleRun run = RunConsole(line);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, chinese ? u8"写数据成功!\r\n" : "Write succeeded.\r\n");
    }
    // The system's reason for a file it cannot open comes in the face too,
    // not in the system's language (German here).
    const LANGID language = chinese ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)
                                    : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    wchar_t *reason = nullptr;
    ASSERT_TRUE(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                   FORMAT_MESSAGE_ALLOCATE_BUFFER,
                               nullptr, ERROR_PATH_NOT_FOUND, language, (wchar_t *)&reason, 0, nullptr));
    std::wstring said = reason;
    LocalFree(reason);
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' '))
        said.pop_back();
    EXPECT_EQ(FirstCjk(Utf8FromWide(said)) == "", !chinese) << Utf8FromWide(said);
    const std::string missing = "C:\\no-such-folder\\image.bin";
    for (const std::vector<std::string> &line : Lines("eeprom verify " + missing)) {
        ConsoleRun run = RunConsole(line);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, (chinese ? u8"创建/打开文件出错: " : "Cannot create or open the file: ") + missing + ": " +
                               Utf8FromWide(said) + "\r\n");
    }
    // --lang chooses for the run; it changes nothing remembered.
    EXPECT_EQ(Remembered(), GetParam().remembered ? GetParam().remembered : L"");
}

INSTANTIATE_TEST_SUITE_P(Choices, Faces, testing::ValuesIn(kFaces));

// A --lang that names no face is a usage error, said in the face chosen
// without it: the remembered one, else the display language's.
TEST_F(Language, ABadValueIsAUsageErrorInTheOtherwiseChosenFace)
{
    ConsoleRun run = RunConsole(Words("info --lang fr"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Language must be zh or en: fr. Usage: qz573 [-d N] info\r\n");
    Remember(L"zh");
    run = RunConsole(Words("--lang english info"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, u8"语言应为zh或en: english。用法: qz573 [-d N] info\r\n");
    run = RunConsole(Words("info --lang"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, u8"选项--lang缺少值。用法: qz573 [-d N] info\r\n");
    // Twice is once too often, said in the face the first names.
    run = RunConsole(Words("--lang en info --lang zh"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Option --lang given twice. Usage: qz573 [-d N] info\r\n");
    // After -- it is an argument, not the option.
    run = RunConsole(Words("io read 10 -- --lang"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, u8"多余的参数: --lang。用法: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]\r\n");
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// With --json the usage error's object carries the text in the face chosen.
TEST_F(Language, JsonCarriesTheChosenFace)
{
    Remember(L"zh");
    ConsoleRun run = RunConsole(Words("frobnicate --json --lang en"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "{\"command\":null,\"chip\":0,\"ok\":false,\"error\":\"Unknown command: frobnicate. Commands: "
                       "qz573 --help\",\"code\":\"usage\",\"exit\":2}\r\n");
}

// A run file's lines are said in the run's face: its own line's --lang,
// else the remembered choice; a line cannot choose one of its own.
TEST_F(Language, ARunFileFollowsTheRunsFace)
{
    const std::string file = TestDir() + "\\station.txt";
    std::ofstream(file, std::ios::binary) << "eeprom write 7 5a\neeprom write 8 5b\n";
    ConsoleRun run = RunConsole({"--lang", "zh", "run", file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, u8"写数据成功!\r\n写数据成功!\r\n");
    Remember(L"zh");
    run = RunConsole({"run", file});
    EXPECT_EQ(run.err, u8"写数据成功!\r\n写数据成功!\r\n");
    run = RunConsole({"run", file, "--lang", "en"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "Write succeeded.\r\nWrite succeeded.\r\n");

    std::ofstream(file, std::ios::binary) << "eeprom write 7 5a\nio peek 1\neeprom read 7 --lang en\n";
    run = RunConsole({"run", file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, file + u8":2: 命令io没有peek操作。命令一览: qz573 --help\r\n");
    std::ofstream(file, std::ios::binary) << "eeprom write 7 5a\neeprom read 7 --lang en\n";
    run = RunConsole({"run", file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, file + u8":2: 选项--lang只能用在run的命令行上。用法: qz573 [-d N] eeprom read ADDR\r\n");
    run = RunConsole({"--lang", "en", "run", file});
    EXPECT_EQ(run.err, file + ":2: Option --lang belongs on run's own command line, not on a line of its file. Usage: "
                              "qz573 [-d N] eeprom read ADDR\r\n");
}

}  // namespace
