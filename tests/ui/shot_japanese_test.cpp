// The English face on a Japanese system (ANSI code page 932, the prefix
// desktop-ja_JP): its dialogs' standard font must come out as an outline
// face there, not as the bitmap stand-in whose letters run together. The
// picture shows the main window with chip 0 open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "face_text.h"
#include "screenshot.h"
#include "ui/resource_ids.h"
#include "ui_session.h"
#include "win_text.h"

using namespace probe_test;

namespace {

class JapaneseSystem : public MainWindowTest {};

TEST_F(JapaneseSystem, TheEnglishFaceIsDrawnInAnOutlineFont)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    ASSERT_EQ(GetACP(), 932u) << "not the Japanese prefix";
    ASSERT_TRUE(EnglishFace());
    Start();
    Open(0);

    HFONT font = (HFONT)SendMessageW(main, WM_GETFONT, 0, 0);
    ASSERT_TRUE(font);
    HDC dc = GetDC(main);
    HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    // The family the font mapper chose (GetTextFace gives the name asked for).
    std::wstring family;
    if (UINT size = GetOutlineTextMetricsW(dc, 0, nullptr)) {
        std::vector<BYTE> outline(size);
        OUTLINETEXTMETRICW *about = (OUTLINETEXTMETRICW *)outline.data();
        if (GetOutlineTextMetricsW(dc, size, about))
            family = (const WCHAR *)(outline.data() + (size_t)about->otmpFamilyName);
    }
    SelectObject(dc, before);
    ReleaseDC(main, dc);
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE) << "a bitmap face";
    EXPECT_EQ(Utf8FromWide(family), "Tahoma") << "the face an English system draws MS Shell Dlg in";

    EXPECT_EQ(ui.Text(main, IDC_STATUS), "Device 0 is open.");
    EXPECT_NE(SaveScreenshot(main, "japanese-system-main-window"), "");
}

}  // namespace
