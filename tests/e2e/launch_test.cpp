// PROBE573.EXE started as a user starts it: without its device library,
// and beside the simulated board's QZ573DLL.DLL through a short session.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "device/library_functions.h"
#include "face_text.h"
#include "program_run.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// The library cannot be had: none where the program looks, one that loads
// but lacks functions the program imports (all but two, or just one), or
// the simulator's only in the current folder, which the program leaves out
// of its search.
struct MissingLibrary {
    std::string name;
    std::string besideExe;         // the QZ573DLL.DLL put beside the exe; empty: none
    bool simulatorInCurrentFolder;
};

void PrintTo(const MissingLibrary &c, std::ostream *os) { *os << c.name; }

// One case for each function of the program's list: a library lacking it alone.
std::vector<MissingLibrary> LibrariesLackingOne()
{
#define LIBRARY_FUNCTION(name, bytes) #name,
    const char *const functions[] = {LIBRARY_FUNCTIONS};
#undef LIBRARY_FUNCTION
    std::vector<MissingLibrary> cases;
    for (const char *function : functions)
        cases.push_back({std::string("Lacking") + function,
                         BinDir() + "\\..\\lacking-one\\" + function + "\\QZ573DLL.DLL", false});
    return cases;
}

class LaunchWithoutLibrary : public testing::TestWithParam<MissingLibrary> {};

TEST_P(LaunchWithoutLibrary, OneBoxAndExitCode129BeforeTheWindowShows)
{
    // The exe in a folder of its own, started in the test's folder: no other
    // QZ573DLL.DLL anywhere it looks.
    std::string exe = CopyProgramApart(ShippedExe(), GetParam().besideExe);
    ASSERT_FALSE(exe.empty()) << GetParam().besideExe;
    if (GetParam().simulatorInCurrentFolder) {
        UseBoard();
        ASSERT_TRUE(CopyFileTo(SimulatorLibrary(), TestDir() + "\\QZ573DLL.DLL"));
    }
    ProgramRun run;
    ASSERT_TRUE(run.Start(exe, TestDir()));

    // While the box is up it is the process's only visible window: the
    // main window, its owner, is never shown.
    HWND shown = run.WaitForBox();
    ASSERT_TRUE(shown) << "no box";
    EXPECT_EQ(run.Windows(), std::vector<HWND>{shown}) << "a window besides the box is visible";
    MessageBoxInfo box = run.ExpectBox();
    EXPECT_EQ(box.text, InFace(u8"无法加载QZ573的DLL", "Cannot load the QZ573 library (QZ573DLL.DLL). Put the maker's QZ573DLL.DLL beside the program."));
    EXPECT_EQ(box.caption, InFace(u8"信息提示", "PROBE573"));
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(box.text + box.caption), "") << "the English face";
    }
    EXPECT_NE(box.icon, MessageBoxInfo::kNone) << "an error box";
    EXPECT_TRUE(box.owner && !IsWindowVisible(box.owner)) << "owned by the main window, still hidden";
    EXPECT_EQ(run.WaitForExit(), 129) << "one box only, then the end";
}

std::string CaseName(const testing::TestParamInfo<MissingLibrary> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Libraries, LaunchWithoutLibrary,
                         testing::Values(MissingLibrary{"NoLibrary", "", false},
                                         MissingLibrary{"LibraryLackingFunctions", PartialLibrary(), false},
                                         MissingLibrary{"LibraryOnlyInTheCurrentFolder", "", true}),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(LackingOne, LaunchWithoutLibrary, testing::ValuesIn(LibrariesLackingOne()), CaseName);

TEST(Launch, FindsTheLibraryBesideItWhenStartedElsewhere)
{
    std::string exe = CopyProgramApart(ShippedExe(), SimulatorLibrary());
    ASSERT_FALSE(exe.empty());
    // Another library in the current folder is not the one taken.
    ASSERT_TRUE(CopyFileTo(PartialLibrary(), TestDir() + "\\QZ573DLL.DLL"));
    UseBoard();
    ProgramRun run;
    ASSERT_TRUE(run.Start(exe, TestDir()));
    HWND main = run.WaitForWindow("PROBE573");
    ASSERT_TRUE(main) << "the main window did not appear";
    ProgramRun::Click(main, IDC_OPEN_DEVICE);
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, InFace(u8"设备0已经打开", "Device 0 is open.")));
    EXPECT_FALSE(run.HasBox());
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
    EXPECT_EQ(TraceCalls("QZ573mOpenDevice").size(), 1u) << "the simulator's library drove the chip";
}

struct ExitWay {
    const char *name;
    UINT message;
    WPARAM wParam;
    bool click;  // BM_CLICK on the Exit button instead
};

class LaunchExit : public testing::TestWithParam<ExitWay> {};

TEST_P(LaunchExit, EndsWithExitCode1)
{
    ProgramRun run;
    HWND main = run.StartShipped("", false);
    ASSERT_TRUE(main) << "the main window did not appear";
    if (GetParam().click)
        ProgramRun::Click(main, IDC_EXIT);
    else
        PostMessageA(main, GetParam().message, GetParam().wParam, 0);
    EXPECT_EQ(run.WaitForExit(), 1);
    std::vector<std::string> trace = TraceLines();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].rfind("QZ573mCloseDevice(0x0) = ", 0), 0u) << trace[0];
}

INSTANTIATE_TEST_SUITE_P(Ways, LaunchExit,
                         testing::Values(ExitWay{"ExitButton", 0, 0, true},
                                         ExitWay{"Escape", WM_COMMAND, IDCANCEL, false},
                                         ExitWay{"CloseBox", WM_SYSCOMMAND, SC_CLOSE, false}),
                         [](const testing::TestParamInfo<ExitWay> &info) {
                             return std::string(info.param.name);
                         });

TEST(Launch, OpenCloseAndExitAgainstTheSimulatedBoard)
{
    ProgramRun run;
    HWND main = run.StartShipped("[board]\nchips = 0, 2\n", false);
    ASSERT_TRUE(main);
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, InFace(u8"设备关闭,请先打开指定设备", "No device is open. Choose a device and press Open device.")));

    SendDlgItemMessageA(main, IDC_DEVICE_NUMBER, CB_SETCURSEL, 2, 0);
    ProgramRun::Click(main, IDC_OPEN_DEVICE);
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, InFace(u8"设备2已经打开", "Device 2 is open.")));
    EXPECT_FALSE(run.HasBox());
    ProgramRun::Click(main, IDC_CLOSE_DEVICE);
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, InFace(u8"设备2已经关闭", "Device 2 is closed.")));
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);

    std::vector<std::string> opens;
    for (const std::string &line : TraceLines())
        if (line.rfind("QZ573mOpenDevice", 0) == 0 || line.rfind("QZ573mCloseDevice", 0) == 0)
            opens.push_back(line);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].rfind("QZ573mOpenDevice(0x2, 0x0, 0x1, 0x0) = ", 0), 0u);
    EXPECT_EQ(opens[1].rfind("QZ573mCloseDevice(0x2)", 0), 0u);
    EXPECT_EQ(opens[2].rfind("QZ573mCloseDevice(0x2)", 0), 0u) << "Exit closes the last number";
}

}  // namespace
