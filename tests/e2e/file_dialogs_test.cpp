// The file dialogs' library, COMDLG32: PROBE573.EXE starts without it and
// loads it at the flash window's first file dialog; where it cannot be
// loaded, the flash window says so and the program goes on.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include "file_dialog.h"
#include "program_run.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// Drives the real program through its windows and looks from outside at which DLLs its process has
// loaded. The fixture brings it as far as the flash window, either as shipped or as a renamed copy
// for which the file dialogs have been disabled. One test then watches COMDLG32 arrive with the
// first dialog, the other checks the error box and that the window still works.
bool HasModule(DWORD processId, const char *name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) {
        // Recorded as a failure, because the false returned next would otherwise pass for "not
        // loaded" in the first test.
        ADD_FAILURE() << "cannot list the modules of process " << processId;
        return false;
    }
    // Module32First fails unless dwSize is set beforehand.
    MODULEENTRY32 module = {};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = Module32First(snapshot, &module); more && !found; more = Module32Next(snapshot, &module))
        found = lstrcmpiA(module.szModule, name) == 0;
    CloseHandle(snapshot);
    return found;
}

// A name of its own, as the dialogs are disabled by program name and the shipped program must keep
// them.
const char kNoDialogsExe[] = "NOCOMDLG.EXE";

class FileDialogs : public testing::Test {
protected:
    // The program with chip 0 open and its flash window up; `exe` is the
    // shipped one or a copy beside a copy of the simulator's DLL.
    void StartToFlashWindow(const std::string &exe = "")
    {
        HWND main = nullptr;
        if (exe.empty()) {
            main = run.StartShipped("", true);
        } else {
            UseBoard("");
            ASSERT_TRUE(run.Start(exe, TestDir()));
            main = run.WaitForWindow("PROBE573");
            ASSERT_TRUE(main) << "the main window did not come up";
            ProgramRun::Click(main, IDC_OPEN_DEVICE);
            ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, u8"设备0已经打开"));
        }
        ASSERT_TRUE(main) << "the main window did not come up with chip 0 open";
        ProgramRun::Click(main, IDC_SPI_TEST);
        flash = run.WaitForWindow(u8"SPI测试");
        ASSERT_TRUE(flash) << "the flash window did not open";
    }
    // Runs after a failed ASSERT too, so no program is left behind for the next test.
    void TearDown() override { run.Kill(); }

    ProgramRun run;
    HWND flash = nullptr;
};

TEST_F(FileDialogs, LoadedAtTheFirstFileDialogNotAtTheStart)
{
    StartToFlashWindow();
    EXPECT_FALSE(HasModule(run.ProcessId(), "COMDLG32.DLL")) << "the start loaded the file dialogs' library";

    ProgramRun::Click(flash, IDC_FLASH_OPEN);
    // The dialog is looked for by the thread that owns the flash window.
    DWORD uiThread = GetWindowThreadProcessId(flash, nullptr);
    HWND open = WaitForFileDialog(uiThread, 20000);
    ASSERT_TRUE(open) << "the open dialog did not come up";
    EXPECT_TRUE(HasModule(run.ProcessId(), "COMDLG32.DLL"));
    CancelFileDialog(open);
}

TEST_F(FileDialogs, WithoutTheLibraryTheFlashWindowSaysSoAndGoesOn)
{
    std::string exe = TestDir() + "\\" + kNoDialogsExe;
    // The copy, the simulator's DLL beside it and the disabling must all be in place before the
    // program starts.
    ASSERT_TRUE(CopyFileTo(ShippedExe(), exe));
    ASSERT_TRUE(CopyFileTo(SimulatorLibrary(), TestDir() + "\\QZ573DLL.DLL"));
    ASSERT_TRUE(DisableFileDialogsFor(kNoDialogsExe));
    StartToFlashWindow(exe);

    // The second button shows that a failed load is reported again, not just once.
    for (int button : {IDC_FLASH_OPEN, IDC_FLASH_READ}) {
        SCOPED_TRACE(button);
        ProgramRun::Click(flash, button);
        MessageBoxInfo box = run.ExpectBox();
        EXPECT_EQ(box.text, u8"无法加载COMDLG32.DLL");
        EXPECT_EQ(box.caption, u8"信息提示");
        EXPECT_NE(box.icon, MessageBoxInfo::kNone) << "an error box";
        EXPECT_EQ(box.owner, flash);
    }
    // Erasing needs no file, so it must succeed without the library.
    ProgramRun::Click(flash, IDC_FLASH_ERASE);
    EXPECT_EQ(run.ExpectBox().text, u8"擦除FLASH成功") << "the flash window works on";
    EXPECT_FALSE(run.HasBox());
}

}  // namespace
