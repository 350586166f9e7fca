// qz573.exe in a console window, as a user at a command prompt sees it:
// the texts in the face of the system (Chinese, or English with no CJK
// character), file names in any language, and the progress of long work,
// which a redirected stream never gets.
#include <windows.h>

#include "cli_fixture.h"
#include "face_text.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "process_start.h"
#include "test_board.h"
#include "ui_session.h"
#include "win_text.h"

using namespace probe_test;

namespace {

// The text of the console's screen buffer, row by row (rows end in \n, blanks trimmed).
std::string ScreenText()
{
    HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    std::string text;
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info))
        return text;
    for (SHORT row = 0; row < info.dwSize.Y && row < 50; ++row) {
        std::wstring line(info.dwSize.X, L' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen, &line[0], info.dwSize.X, COORD{0, row}, &got);
        line.resize(got);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        text += Utf8FromWide(line) + "\n";
    }
    CloseHandle(screen);
    return text;
}

TEST(Console, ShowsTheTextsInItsFaceAndTheProgress)
{
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + "\\cells.bin", FlashPattern(256));
    ProgramStart how;
    how.arguments = {"eeprom", "load", TestDir() + "\\cells.bin"};
    how.flags = CREATE_NEW_CONSOLE;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(StartProgram(ConsoleExe(), how, &info)) << LastStartFailure();
    // Joined while it works (the load takes over 5 s), so the console
    // outlives it and can be read afterwards.
    FreeConsole();
    EXPECT_TRUE(UiSession::WaitFor([&] { return AttachConsole(info.dwProcessId) != FALSE; }, 5000));
    long code = EndProgram(&info, 60000);
    std::string screen = ScreenText();
    FreeConsole();

    EXPECT_EQ(code, 0);
    EXPECT_NE(screen.find(InFace(u8"写EEPROM 100%\n写EEPROM完成\n", "Programming EEPROM 100%\nEEPROM programmed.\n")), std::string::npos) << screen;
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(screen), "") << screen;
    }
    EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(FlashPattern(256)));
}

// A file name in any language shows on the console as it was given,
// whatever code page could write it, and so does the system's reason.
TEST(Console, ShowsAKoreanFileNameAsItIs)
{
    UseBoard(EepromBoard());
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    long code = RunInThisConsole({"flash", "read", u8"nonexist\\映像덤프.bin"}, TestDir());
    std::string screen = ScreenText();
    FreeConsole();

    EXPECT_EQ(code, 1);
    EXPECT_NE(screen.find(InFace(u8"写文件失败", "Cannot write the file") + std::string(u8": nonexist\\映像덤프.bin: ") +
                          SystemReason(ERROR_PATH_NOT_FOUND) + "\n"),
              std::string::npos)
        << screen;
}

}  // namespace
