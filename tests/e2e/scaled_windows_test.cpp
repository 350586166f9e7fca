// PROBE573 on a display scaled to 150 % (144 DPI: the scaled prefix): the
// main, identity, flash and help windows and a message box come up at 1.5
// times their size at 96 DPI, laid out in their font at 144 DPI, every text
// whole and no control over another. A picture of each goes to
// <build>/screenshots/scaled-*.png.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialog_template.h"
#include "layout_fit.h"
#include "program_run.h"
#include "screenshot.h"
#include "ui_session.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

const int kScaledDpi = 144;

class Scaled : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTakeScreenshots())
            GTEST_SKIP() << "no display: run under the scaled prefix";
        ASSERT_EQ(ScreenDpi(), kScaledDpi) << "run under the scaled prefix";
        exe = LoadLibraryExA(ShippedExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(exe);
        main = run.StartShipped("", true);
        ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
    }

    void TearDown() override
    {
        if (main) {
            ProgramRun::Click(main, IDC_EXIT);
            EXPECT_EQ(run.WaitForExit(), 1);
        }
        if (exe)
            FreeLibrary(exe);
    }

    // A window of the program against its template at this DPI, and its picture.
    void CheckDialog(HWND window, int templateId, const char *picture)
    {
        DialogTemplate dialog;
        ASSERT_TRUE(ReadDialogTemplate(templateId, &dialog, exe));
        HFONT font = CreateDialogFont(dialog.fontFace, dialog.pointSize, kScaledDpi);
        HFONT unscaled = CreateDialogFont(dialog.fontFace, dialog.pointSize, 96);
        SIZE units = DialogBaseUnits(font), unscaledUnits = DialogBaseUnits(unscaled);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, MulDiv(dialog.cx, units.cx, 4)) << "laid out in its font at 144 DPI";
        EXPECT_EQ(client.bottom, MulDiv(dialog.cy, units.cy, 8)) << "laid out in its font at 144 DPI";
        // About 1.5 times: the font's own measures do not grow exactly so
        // (the face has hand-made bitmaps at 96 DPI's 12 pixels).
        EXPECT_NEAR((double)units.cx / unscaledUnits.cx, 1.5, 0.25) << "wider than at 96 DPI";
        EXPECT_NEAR((double)units.cy / unscaledUnits.cy, 1.5, 0.25) << "taller than at 96 DPI";
        CheckControlsFit(window, font);
        EXPECT_NE(SaveScreenshot(window, picture), "");
        DeleteObject(font);
        DeleteObject(unscaled);
    }

    // Opens the window `button` opens, checks it and closes it with `exitId`.
    void CheckSecondary(int button, const char *caption, int templateId, int exitId,
                        const char *picture)
    {
        ProgramRun::Click(main, button);
        HWND window = run.WaitForWindow(caption);
        ASSERT_TRUE(window) << caption << " did not open";
        CheckDialog(window, templateId, picture);
        PostMessageA(window, WM_COMMAND, exitId, 0);
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(window); }, 20000));
    }

    ProgramRun run;
    HMODULE exe = nullptr;
    HWND main = nullptr;
};

TEST_F(Scaled, MainWindowWithAnOpenChip)
{
    CheckDialog(main, IDD_MAIN, "scaled-main-window");
}

TEST_F(Scaled, IdentityWindow)
{
    CheckSecondary(IDC_IDENTITY, u8"在线烧写", IDD_IDENTITY, IDC_ID_EXIT, "scaled-identity-dialog");
}

TEST_F(Scaled, FlashWindow)
{
    CheckSecondary(IDC_SPI_TEST, u8"SPI测试", IDD_SPI_TEST, IDC_FLASH_EXIT, "scaled-flash-dialog");
}

TEST_F(Scaled, HelpWindow)
{
    CheckSecondary(IDC_HELP, "HELP", IDD_HELP, IDCANCEL, "scaled-help-dialog");
}

TEST_F(Scaled, AMessageBox)
{
    ProgramRun::Click(main, IDC_INT_TEST);
    HWND box = run.WaitForBox();
    ASSERT_TRUE(box);
    HFONT font = CreateMessageFont();
    CheckControlsFit(box, font);
    DeleteObject(font);
    EXPECT_NE(SaveScreenshot(box, "scaled-message-box"), "");
    PressOk(box);
    EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(box); }, 20000));
}

}  // namespace
