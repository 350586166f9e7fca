/*
 * Checks the visible child controls of a window for cut-off text, overlaps and controls reaching
 * outside, and reports each finding as a GoogleTest failure. CheckControlsFit takes one snapshot
 * of the controls, checks each by itself, then each against the others. TextRoom gives the space
 * for a text in the control's own coordinates; TextRect places the text there and maps it to the
 * parent's, where it can be compared with the controls' rectangles. The measurements hold only if
 * the font passed in is the one the window draws with.
 */
#include "layout_fit.h"

#include <vector>

#include <gtest/gtest.h>

#include "win_text.h"

namespace probe_test {

namespace {

struct Control {
    HWND window;
    std::string className;
    LONG style;
    RECT rect;  // in the parent's client area
    std::wstring text;
};

// WM_GETTEXT is sent directly because GetWindowText does not fetch a control's text from another
// process. Texts longer than 1023 characters are cut to fit the buffer.
std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, 1024, (LPARAM)text);
    return text;
}

// Takes direct children only, in Z order. IsWindowVisible also looks at the ancestors, so a hidden
// parent yields an empty list.
std::vector<Control> VisibleControls(HWND window)
{
    std::vector<Control> controls;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        Control control{child, ClassName(child), GetWindowLongW(child, GWL_STYLE), {}, TextOf(child)};
        GetWindowRect(child, &control.rect);
        // The rectangle is passed as its two corner points, from screen to client coordinates.
        MapWindowPoints(nullptr, window, (POINT *)&control.rect, 2);
        controls.push_back(control);
    }
    return controls;
}

std::string Describe(const Control &control)
{
    // The cast to short shows the id 65535 as -1, the usual id of static controls.
    return control.className + " \"" + Utf8FromWide(control.text) + "\" (id " +
           std::to_string((short)GetDlgCtrlID(control.window)) + ")";
}

// Measures texts in one font on the screen.
class Ruler {
public:
    // dc_ is declared before old_ and so initialized first; selecting the font needs it. The font
    // stays the caller's and must outlive the ruler.
    explicit Ruler(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font))
    {
        GetTextMetricsW(dc_, &metrics_);
    }
    ~Ruler()
    {
        // The old font goes back in before the release, so that the caller's font is no longer
        // selected and can be deleted.
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    // A copy would release the same device context twice.
    Ruler(const Ruler &) = delete;
    Ruler &operator=(const Ruler &) = delete;

    // The text on one line, or broken into lines at `width` as a static
    // control breaks it.
    SIZE Extent(const std::wstring &text, int width = 0) const
    {
        // DT_CALCRECT measures without drawing. When breaking lines the height grows with each
        // line, and a single word wider than `width` widens the result, which CheckText then
        // reports. An ampersand marking a shortcut key adds no width.
        UINT format = DT_CALCRECT | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
        RECT rect = {0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), -1, &rect, format);
        return {rect.right, rect.bottom};
    }
    int LineHeight() const { return metrics_.tmHeight; }
    int AverageWidth() const { return metrics_.tmAveCharWidth; }

private:
    HDC dc_;
    HGDIOBJ old_;
    TEXTMETRICW metrics_ = {};
};

// Touching edges do not intersect: one rectangle ending at 10 and another starting at 10 are clear
// of each other. An empty rectangle intersects nothing, so a control without text passes
// CheckClear's text comparison.
bool Intersect(const RECT &a, const RECT &b)
{
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

bool Inside(const RECT &inner, const RECT &outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int Width(const RECT &rect) { return rect.right - rect.left; }
int Height(const RECT &rect) { return rect.bottom - rect.top; }

bool IsGroupBox(const Control &control)
{
    // The button types are numbers in the low bits, not separate flags, so they are masked out and
    // compared whole.
    return control.className == "Button" && (control.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The room a control gives its text, in its client area; empty when the
// control shows no text of its own to check.
RECT TextRoom(const Control &control, const Ruler &ruler)
{
    RECT client;
    GetClientRect(control.window, &client);
    LONG type = control.style & BS_TYPEMASK;
    if (control.className == "Button") {
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // Takes two edge widths off each side: with an edge of 2 pixels, a 75 pixel wide
            // button leaves 67 for its text.
            InflateRect(&client, -2 * GetSystemMetrics(SM_CXEDGE), -2 * GetSystemMetrics(SM_CYEDGE));
            return client;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            // The box (13 pixels at 96 DPI) and the gap after it.
            client.left += MulDiv(13, ScreenDpi(), 96) + ruler.AverageWidth() / 2;
            return client;
        case BS_GROUPBOX:
            // The caption sits on the frame, an average character in.
            client.left += ruler.AverageWidth();
            client.right -= ruler.AverageWidth();
            client.bottom = client.top + ruler.LineHeight();
            return client;
        default:
            // Other button types get an empty room, which leaves their text unchecked.
            return {};
        }
    }
    // SS_LEFT, SS_CENTER and SS_RIGHT are 0, 1 and 2; icons, frames and the other static types lie
    // above them and get no room.
    if (control.className == "Static" && (control.style & SS_TYPEMASK) <= SS_RIGHT)
        return client;
    if (control.className == "Edit") {
        // The left margin comes in the low word, the right one in the high word.
        DWORD margins = (DWORD)SendMessageW(control.window, EM_GETMARGINS, 0, 0);
        client.left += LOWORD(margins);
        client.right -= HIWORD(margins);
        return client;
    }
    return {};
}

// Where the control draws its text (an edit field: where typing goes);
// empty when it draws none.
RECT TextRect(const Control &control, const Ruler &ruler)
{
    RECT room = TextRoom(control, ruler);
    HWND parent = GetParent(control.window);
    if (control.className == "Edit") {
        // The whole field counts even when it is empty.
        MapWindowPoints(control.window, parent, (POINT *)&room, 2);
        return room;
    }
    if (IsRectEmpty(&room) || control.text.empty())
        return {};
    // Only static controls are measured with line breaks; CheckText must measure the same way.
    bool wraps = control.className == "Static";
    SIZE text = ruler.Extent(control.text, wraps ? Width(room) : 0);
    LONG type = control.style & BS_TYPEMASK;
    int left = room.left, top = room.top;
    if (control.className == "Button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) {
        // Centred both ways: a text 40 wide in a room of 100 starts 30 in. Radio buttons and check
        // boxes below are centred only vertically, and the remaining cases start at the top left.
        left += (Width(room) - text.cx) / 2;
        top += (Height(room) - text.cy) / 2;
    } else if (control.className == "Button" && type != BS_GROUPBOX) {
        top += (Height(room) - text.cy) / 2;
    } else if (control.className == "Static" && (control.style & SS_TYPEMASK) == SS_CENTER) {
        left += (Width(room) - text.cx) / 2;
    } else if (control.className == "Static" && (control.style & SS_TYPEMASK) == SS_RIGHT) {
        left = room.right - text.cx;
    }
    RECT rect = {left, top, left + text.cx, top + text.cy};
    MapWindowPoints(control.window, parent, (POINT *)&rect, 2);
    return rect;
}

// A control that shows nothing (an empty label, an icon place without an
// icon) is in no text's way.
bool DrawsNothing(const Control &control)
{
    if (control.className != "Static")
        return false;
    if ((control.style & SS_TYPEMASK) == SS_ICON)
        return SendMessageW(control.window, STM_GETICON, 0, 0) == 0;
    return (control.style & SS_TYPEMASK) <= SS_RIGHT && control.text.empty();
}

void CheckText(const Control &control, const Ruler &ruler)
{
    RECT room = TextRoom(control, ruler);
    if (IsRectEmpty(&room))
        return;
    SCOPED_TRACE(Describe(control));
    bool multiLineEdit = control.className == "Edit" && (control.style & ES_MULTILINE);
    // Checked before the empty text is let go, so that an empty field or label must still have the
    // height of a line.
    EXPECT_GE(Height(room), ruler.LineHeight()) << "a line of text is cut off at the bottom";
    if (control.text.empty() || multiLineEdit)
        return;
    bool wraps = control.className == "Static";
    SIZE text = ruler.Extent(control.text, wraps ? Width(room) : 0);
    EXPECT_LE(text.cx, Width(room)) << "the text is cut off at the side";
    EXPECT_LE(text.cy, Height(room)) << "the text is cut off at the bottom";
}

// A control's text lies clear of every other control; inside a group box,
// clear of its caption. A control lies inside a group box or clear of it.
void CheckClear(const Control &control, const std::vector<Control> &controls, const Ruler &ruler)
{
    RECT text = TextRect(control, ruler);
    for (const Control &other : controls) {
        if (other.window == control.window || DrawsNothing(other))
            continue;
        // A group box around the control is in the way only with its caption; otherwise the whole
        // rectangle of the other control is the obstacle.
        bool enclosed = IsGroupBox(other) && Inside(control.rect, other.rect);
        RECT obstacle = enclosed ? TextRect(other, ruler) : other.rect;
        EXPECT_FALSE(Intersect(text, obstacle))
            << "the text of " << Describe(control) << " lies under " << Describe(other);
        // Two group boxes are not held to this rule.
        if (IsGroupBox(other) && !IsGroupBox(control)) {
            EXPECT_TRUE(enclosed || !Intersect(control.rect, other.rect))
                << Describe(control) << " lies across the frame of " << Describe(other);
        }
    }
}

}  // namespace

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

HFONT CreateDialogFont(const std::string &faceUtf8, int pointSize, int dpi)
{
    std::wstring face = WideFromUtf8(faceUtf8);
    // A negative height asks for the character height without internal leading, as point sizes are
    // meant: 9 points at 96 DPI give -12. The caller owns the font.
    return CreateFontW(-MulDiv(pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

HFONT CreateMessageFont()
{
    NONCLIENTMETRICSW metrics = {};
    // The size must be set before the call, which checks it.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

SIZE DialogBaseUnits(HFONT font)
{
    // As the dialog manager measures a dialog's font.
    Ruler ruler(font);
    SIZE letters = ruler.Extent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds it: 338 pixels give 13, then 7.
    return {(letters.cx / 26 + 1) / 2, ruler.LineHeight()};
}

void CheckControlsFit(HWND window, HFONT font)
{
    SCOPED_TRACE("window \"" + WindowTextUtf8(window) + "\"");
    Ruler ruler(font);
    std::vector<Control> controls = VisibleControls(window);
    RECT client;
    GetClientRect(window, &client);
    for (const Control &control : controls) {
        EXPECT_TRUE(Inside(control.rect, client)) << Describe(control) << " reaches out of the window";
        CheckText(control, ruler);
    }

    for (const Control &control : controls)
        CheckClear(control, controls, ruler);
}

static INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG leaves the focus to the dialog manager; FALSE for the rest leaves
    // them to its default handling.
    return message == WM_INITDIALOG;
}

void CheckTemplateFits(HINSTANCE instance, const DLGTEMPLATE *dialog)
{
    HWND window = CreateDialogIndirectParamW(instance, dialog, nullptr, QuietDialog, 0);
    ASSERT_TRUE(window) << "the dialog manager made no window of the template";
    // Without this the children would not count as visible and nothing would be checked.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // The font belongs to the dialog, so measuring comes before DestroyWindow.
    CheckControlsFit(window, (HFONT)SendMessageW(window, WM_GETFONT, 0, 0));
    DestroyWindow(window);
}

}  // namespace probe_test
