// The release archive's demo folder as someone without the board meets it:
// the archive unpacked into a fresh folder (the release.unpack test), the
// demo's PROBE573.EXE started as it lies there with no board file named in
// the environment, so the board is the one QZ573SIM.INI beside the
// simulator's DLL describes, its memories kept in the folder beside it,
// each chip's EEPROM burned with its identity as a maker ships a board.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_run.h"
#include "demo_board.h"
#include "face_text.h"
#include "fault_files.h"
#include "program_run.h"
#include "test_board.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

const UCHAR kCell = 0x3C;  // past the identity image
const UCHAR kValue = 0xC3;  // neither erased 0xFF nor 0x00

// Chip 0's EEPROM as shipped: its identity image (5730 0573 01 5730 0001),
// then 0xFF.
std::string ShippedEeprom()
{
    std::string cells("\x78\0\0\0\x30\x57\x73\x05\x01\0\0\x10\x30\x57\x01\0", 16);
    cells += std::string(16, '\0');
    return cells + std::string(256 - cells.size(), '\xFF');
}

// The run on a system of another code page has an unpacked archive of its own.
std::string DemoDir()
{
    std::string build = BinDir().substr(0, BinDir().find_last_of('\\'));
    std::string copy = GetACP() == 936 ? "" : "-cp" + std::to_string(GetACP());
    return build + "\\release\\unpacked" + copy + "\\demo";
}

// Starts the demo's exe with `folder` as its working folder, opens chip 0
// and returns the main window (null when either failed). The chip is open
// when the buttons that need one are, in either face.
HWND StartDemo(ProgramRun &run, const std::string &folder)
{
    if (!run.Start(DemoDir() + "\\PROBE573.EXE", folder))
        return nullptr;
    HWND main = run.WaitForWindow("PROBE573");
    if (!main)
        return nullptr;
    ProgramRun::Click(main, IDC_OPEN_DEVICE);
    HWND close = GetDlgItem(main, IDC_CLOSE_DEVICE);
    bool open = UiSession::WaitFor([&] { return IsWindowEnabled(close) != FALSE; }, 20000);
    return open ? main : nullptr;
}

void ReplaceText(HWND main, int id, const std::string &text)
{
    PostMessageA(GetDlgItem(main, id), EM_SETSEL, 0, -1);
    ProgramRun::Type(main, id, text);
}

void Leave(ProgramRun &run, HWND main)
{
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}

TEST(ReleaseDemo, AnEepromByteWrittenInOneRunIsReadBackInTheNext)
{
    ASSERT_TRUE(FileExists(DemoDir() + "\\PROBE573.EXE")) << DemoDir() << ": not unpacked";
    ASSERT_FALSE(FileExists(DemoDir() + "\\state")) << "the archive is unpacked afresh";
    SetEnvironmentVariableA("QZ573SIM_BOARD", nullptr);
    char cellText[3];
    snprintf(cellText, sizeof cellText, "%02X", kCell);
    char valueText[3];
    snprintf(valueText, sizeof valueText, "%02X", kValue);

    // First start from its own folder, as a double click starts it: the
    // cell as shipped, then written.
    {
        ProgramRun run;
        HWND main = StartDemo(run, DemoDir());
        ASSERT_TRUE(main) << "the demo did not come up with chip 0 open";
        ProgramRun::Type(main, IDC_I2C_ADDR, cellText);
        ProgramRun::Click(main, IDC_I2C_GO);
        ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_I2C_DATA, "FF"));
        ProgramRun::Click(main, IDC_I2C_WRITE);
        ReplaceText(main, IDC_I2C_DATA, valueText);
        ProgramRun::Click(main, IDC_I2C_GO);
        EXPECT_EQ(run.ExpectBox().text, InFace(u8"写数据成功!", "Write succeeded."));
        Leave(run, main);
    }
    std::string eeprom = ReadFileBytes(DemoDir() + "\\state\\chip0-eeprom.bin");
    std::string expected = ShippedEeprom();
    expected[kCell] = (char)kValue;
    EXPECT_EQ(eeprom, expected) << "kept in the state folder beside the board file";

    // Second start from another working folder, as a shortcut may start
    // it: the same board, and nothing written where it was started.
    std::string elsewhere = TestDir();
    {
        ProgramRun run;
        HWND main = StartDemo(run, elsewhere);
        ASSERT_TRUE(main) << "the demo did not come up with chip 0 open";
        ProgramRun::Type(main, IDC_I2C_ADDR, cellText);
        ProgramRun::Click(main, IDC_I2C_GO);
        EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_I2C_DATA, valueText));
        EXPECT_FALSE(run.HasBox());
        Leave(run, main);
    }
    EXPECT_EQ(NamesIn(elsewhere), std::vector<std::string>{}) << "files in the working folder";
}

// A new user's first qz573 commands, in a copy of the demo folder of its
// own: the test above starts the unpacked one before it has a state folder.
TEST(ReleaseDemo, TheBoardComesWithEachChipsIdentityBurned)
{
    ASSERT_TRUE(FileExists(DemoDir() + "\\qz573.exe")) << DemoDir() << ": not unpacked";
    SetEnvironmentVariableA("QZ573SIM_BOARD", nullptr);
    std::string demo = TestDir() + "\\demo";
    MakeDirs(demo);
    for (const char *name : {"qz573.exe", "QZ573DLL.DLL", "QZ573SIM.INI"})
        ASSERT_TRUE(CopyFileA((DemoDir() + "\\" + name).c_str(), (demo + "\\" + name).c_str(), TRUE)) << name;

    ExpectDemoBoardAsShipped(demo + "\\qz573.exe", TestDir());
    EXPECT_EQ(ReadFileBytes(demo + "\\state\\chip0-eeprom.bin"), ShippedEeprom());

    // In the system's face: the selftest's library line, and the failure
    // of a chip the board lacks.
    ConsoleRun selftest = RunConsole({"selftest"}, demo + "\\qz573.exe", TestDir());
    const std::string library = selftest.out.substr(0, selftest.out.find("\r\n"));
    const std::string simulated = InFace(u8", 模拟评估板", ", simulated board");
    ASSERT_GT(library.size(), simulated.size()) << selftest.out;
    EXPECT_EQ(library.substr(library.size() - simulated.size()), simulated) << library;
    ConsoleRun missing = RunConsole({"-d", "5", "info"}, demo + "\\qz573.exe", TestDir());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, InFace(u8"无法打开设备5,请确保设备已经插入\r\n",
                                  "Cannot open device 5. Make sure the board is plugged in.\r\n"));
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(library), "") << library;
        EXPECT_EQ(FirstCjk(missing.err), "") << missing.err;
    }
}

}  // namespace
