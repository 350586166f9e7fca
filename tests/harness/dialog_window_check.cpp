/*
 * Checks an open dialog for its title, owner, style bits, client size, position and font. The
 * expected size and place are in dialog units, which MapDialogRect turns into pixels by the
 * dialog's own font, so a wrong font can fail the geometry checks too. Failures are recorded
 * without stopping, so a single run reports them together.
 */
#include "dialog_window_check.h"

#include <gtest/gtest.h>

#include "face_text.h"
#include "win_text.h"

namespace probe_test {

void CheckDialogWindow(HWND dialog, const DialogWindow &expected)
{
    SCOPED_TRACE(expected.title);
    EXPECT_EQ(WindowTextUtf8(dialog), expected.title);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr) << "the program's dialogs have no owner";
    LONG style = GetWindowLongA(dialog, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
    // truth test would pass with just one.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU) << "the title bar has a close box";
    EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(GetMenu(dialog), nullptr);

    RECT size = {0, 0, expected.width, expected.height};
    MapDialogRect(dialog, &size);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    RECT origin = {expected.x, expected.y, 0, 0};
    MapDialogRect(dialog, &origin);
    POINT topLeft = {0, 0};
    ClientToScreen(dialog, &topLeft);
    EXPECT_EQ(topLeft.x, origin.left) << "placed where the template says, not centred";
    // A dialog that was not moved gets the exact check even when a move is allowed.
    if (expected.mayMoveUpToFit && topLeft.y != origin.top) {
        RECT frame, work;
        GetWindowRect(dialog, &frame);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_LT(topLeft.y, origin.top);
        EXPECT_LE(frame.bottom, work.bottom) << "moved up to fit the screen";
        // With a work area ending at 768, a frame bottom from 753 to 768 passes.
        EXPECT_GT(frame.bottom, work.bottom - 16) << "moved up further than needed";
    } else {
        EXPECT_EQ(topLeft.y, origin.top);
    }

    LOGFONTW font = {};
    GetObjectW((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), sizeof font, &font);
    EXPECT_EQ(Utf8FromWide(font.lfFaceName), InFace(u8"宋体", "MS Shell Dlg"));
}

}  // namespace probe_test
