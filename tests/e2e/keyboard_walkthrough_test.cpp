// PROBE573.EXE on the simulated board worked with the keyboard alone, by
// real X key events (xdotool) on Wine's virtual desktop, from opening a
// chip to leaving with Escape. Every key's effect is waited for in what
// the windows show (the focus, a field, a box, a window), in the library
// trace and in the board's memories: a key that does nothing fails the
// step it belongs to.
#include <gtest/gtest.h>

#include "eeprom_state.h"
#include "file_dialog.h"
#include "flash_fixture.h"
#include "program_run.h"
#include "real_keyboard.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// The flash images live in a plain folder of the prefix's C: drive, where
// the program starts. The open dialog starts in the folder last used in the
// prefix, so the names are typed with their folder.
const char kFolder[] = "C:\\walkthrough";

// A byte panel of the main window, worked for a write and a read back.
struct Panel {
    int read, write;      // its read and write radio buttons
    const char *toWrite;  // the arrow key from read to write
    const char *toRead;   // and back
    int address, data, go;
};

// In the I/O panel write stands left of read, in the I2C panel right of it.
const Panel kIoPanel = {IDC_IO_READ, IDC_IO_WRITE, "Left", "Right", IDC_IO_ADDR, IDC_IO_DATA, IDC_IO_GO};
const Panel kI2cPanel = {IDC_I2C_READ, IDC_I2C_WRITE, "Right", "Left",
                         IDC_I2C_ADDR, IDC_I2C_DATA,  IDC_I2C_GO};

class KeyboardWalkthrough : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTakeScreenshots())
            GTEST_SKIP() << "no display: run under the desktop prefix";
        ASSERT_TRUE(RealKeyboard::Available())
            << "xdotool cannot reach the X display (scripts/setup.sh installs it)";
        CreateDirectoryA(kFolder, nullptr);
        DeleteFileA(Image().c_str());
        DeleteFileA(Dump().c_str());
        state = TestDir() + "\\state";
        CreateDirectoryA(state.c_str(), nullptr);
        // A flash full of 0xCC, so that the erase shows.
        WriteFileBytes(FlashFile(), std::string(kFlashBytes, '\xCC'));
        UseBoard("[board]\nchips = 0, 1\nstate_dir = " + state +
                 "\n[chip1]\nio_base = 0xc800\nirq = 0xb\n");
        ASSERT_TRUE(run.Start(ShippedExe(), kFolder));
        main = run.WaitForWindow("PROBE573");
        ASSERT_TRUE(main) << "the main window did not come up";
        ASSERT_TRUE(UiSession::WaitFor([&] { return GetForegroundWindow() == main; }))
            << "the main window is not the active one";
    }

    static std::string Image() { return std::string(kFolder) + "\\image.bin"; }
    static std::string Dump() { return std::string(kFolder) + "\\dump.bin"; }
    std::string FlashFile() const { return state + "\\chip1-flash.bin"; }
    std::string EepromCells() const { return ReadFileBytes(state + "\\chip1-eeprom.bin"); }

    // The window with the keyboard focus in the program's UI thread.
    HWND Focus() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
        return info.hwndFocus;
    }

    // The focus is on `control` (or in it: a combo box's edit).
    bool FocusIn(HWND control) const
    {
        HWND focus = Focus();
        return focus && (focus == control || GetParent(focus) == control);
    }

    static std::string Described(HWND window)
    {
        if (!window)
            return "no window";
        return ClassName(window) + " " + std::to_string(GetDlgCtrlID(window)) + " \"" +
               WindowTextUtf8(window) + "\"";
    }

    void Key(const std::string &keys) { ASSERT_TRUE(RealKeyboard::Key(keys)) << "xdotool key " << keys; }
    void Type(const std::string &text) { ASSERT_TRUE(RealKeyboard::Type(text)) << "xdotool type " << text; }

    void ExpectFocus(HWND dialog, int id)
    {
        HWND control = GetDlgItem(dialog, id);
        ASSERT_TRUE(UiSession::WaitFor([&] { return FocusIn(control); }))
            << "the focus is on " << Described(Focus()) << ", not on control " << id;
    }

    // Tab (or Shift+Tab) until control `id` has the focus; each key must
    // move the focus.
    void TabTo(HWND dialog, int id, const char *tab = "Tab")
    {
        HWND control = GetDlgItem(dialog, id);
        for (int press = 0; press < 40 && !FocusIn(control); ++press) {
            HWND before = Focus();
            ASSERT_NO_FATAL_FAILURE(Key(tab));
            ASSERT_TRUE(UiSession::WaitFor([&] { return Focus() != before; }))
                << tab << " did not move the focus from " << Described(before);
        }
        ASSERT_TRUE(FocusIn(control)) << tab << " never reached control " << id;
    }

    // Types into the focused field and waits until it shows `text`.
    void TypeInto(HWND dialog, int id, const std::string &text)
    {
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(dialog, id));
        ASSERT_NO_FATAL_FAILURE(Type(text));
        ASSERT_TRUE(ProgramRun::WaitForText(dialog, id, text))
            << "the field shows \"" << ItemTextUtf8(dialog, id) << "\"";
    }

    // Arrow key in a radio group: the button it moves to is selected.
    void Arrow(const char *key, HWND dialog, int id)
    {
        ASSERT_NO_FATAL_FAILURE(Key(key));
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(dialog, id));
        ASSERT_TRUE(UiSession::WaitFor([&] {
            return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
        })) << key << " did not select radio button " << id;
    }

    // Waits for a message box, reads it and closes it with Enter.
    MessageBoxInfo ConfirmBox()
    {
        HWND box = nullptr;
        UiSession::WaitFor([&] {
            for (HWND window : run.Windows())
                if (IsMessageBox(window))
                    box = window;
            return box != nullptr;
        }, 20000);
        if (!box) {
            ADD_FAILURE() << "no message box came";
            return {};
        }
        MessageBoxInfo info = ReadMessageBox(box);
        UiSession::WaitFor([&] { return FocusIn(GetDlgItem(box, IDOK)); });
        Key("Return");
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(box); })) << "Enter left the box up";
        return info;
    }

    void ExpectBox(const char *text, const char *caption)
    {
        MessageBoxInfo box = ConfirmBox();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
    }

    void ExpectGone(HWND window)
    {
        ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }))
            << "\"" << WindowTextUtf8(window) << "\" stayed up";
    }

    // The latest trace line of `call`, "" when there is none.
    static std::string LastCall(const std::string &call)
    {
        std::vector<std::string> lines = TraceCalls(call);
        return lines.empty() ? "" : lines.back();
    }

    static bool WaitForCall(const std::string &line)
    {
        std::string call = line.substr(0, line.find('('));
        return UiSession::WaitFor([&] { return LastCall(call) == line; });
    }

    // A file dialog of the program: its name field has the focus; a name
    // typed there and Enter choose the file.
    void AnswerFileDialog(const char *title, const std::string &name)
    {
        HWND dialog = run.WaitForWindow(title);
        ASSERT_TRUE(dialog) << title << " did not open";
        ASSERT_TRUE(UiSession::WaitFor([&] { return FocusIn(FileNameField(dialog)); }))
            << "the file name field has no focus: " << Described(Focus());
        ASSERT_NO_FATAL_FAILURE(Type(name));
        ASSERT_TRUE(UiSession::WaitFor([&] { return WindowTextUtf8(FileNameField(dialog)) == name; }));
        ASSERT_NO_FATAL_FAILURE(Key("Return"));
        ASSERT_NO_FATAL_FAILURE(ExpectGone(dialog));
    }

    // The write button chosen, address and data typed, the panel's button
    // pressed and its box confirmed.
    void WriteInPanel(const Panel &panel, const char *address, const char *data)
    {
        ASSERT_NO_FATAL_FAILURE(TabTo(main, panel.read));
        ASSERT_NO_FATAL_FAILURE(Arrow(panel.toWrite, main, panel.write));
        ASSERT_NO_FATAL_FAILURE(TabTo(main, panel.address));
        ASSERT_NO_FATAL_FAILURE(TypeInto(main, panel.address, address));
        ASSERT_NO_FATAL_FAILURE(Key("Tab"));
        ASSERT_NO_FATAL_FAILURE(TypeInto(main, panel.data, data));
        ASSERT_NO_FATAL_FAILURE(TabTo(main, panel.go));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ExpectBox(u8"写数据成功!", u8"提示");
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, panel.go));
    }

    // Back to the read button, the data field emptied (its text comes up
    // selected), the button pressed: the field shows what was read.
    void ReadInPanel(const Panel &panel, const char *shown)
    {
        ASSERT_NO_FATAL_FAILURE(TabTo(main, panel.write, "shift+Tab"));
        ASSERT_NO_FATAL_FAILURE(Arrow(panel.toRead, main, panel.read));
        ASSERT_NO_FATAL_FAILURE(TabTo(main, panel.data));
        ASSERT_NO_FATAL_FAILURE(Key("BackSpace"));
        ASSERT_TRUE(ProgramRun::WaitForText(main, panel.data, ""));
        ASSERT_NO_FATAL_FAILURE(TabTo(main, panel.go));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        EXPECT_TRUE(ProgramRun::WaitForText(main, panel.data, shown))
            << "the field shows \"" << ItemTextUtf8(main, panel.data) << "\"";
    }

    ProgramRun run;
    HWND main = nullptr;
    std::string state;
};


TEST_F(KeyboardWalkthrough, EveryWindowFromOpenToEscape)
{
    {
        SCOPED_TRACE("open chip 1");
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_DEVICE_NUMBER));
        ASSERT_NO_FATAL_FAILURE(Key("Down"));
        ASSERT_TRUE(UiSession::WaitFor([&] {
            return SendDlgItemMessageA(main, IDC_DEVICE_NUMBER, CB_GETCURSEL, 0, 0) == 1;
        })) << "Down did not select chip 1";
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_OPEN_DEVICE));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, u8"设备1已经打开"));
        EXPECT_EQ(ItemTextUtf8(main, IDC_IO_BASE), "C800");
        EXPECT_EQ(ItemTextUtf8(main, IDC_IRQ_LINE), "0B");
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_IO_ADDR));
    }
    {
        SCOPED_TRACE("I/O word write at offset 10 and read back");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_IO_BYTE, "shift+Tab"));
        ASSERT_NO_FATAL_FAILURE(Arrow("Right", main, IDC_IO_WORD));
        ASSERT_NO_FATAL_FAILURE(WriteInPanel(kIoPanel, "10", "1234"));
        EXPECT_EQ(LastCall("QZ573mWriteIoWord"), "QZ573mWriteIoWord(0x1, 0xc810, 0x1234) = 0x1");
        ASSERT_NO_FATAL_FAILURE(ReadInPanel(kIoPanel, "3412"));  // lowest byte first
        EXPECT_TRUE(WaitForCall("QZ573mReadIoWord(0x1, 0xc810, out=0x1234) = 0x1"));
    }
    {
        SCOPED_TRACE("configuration read of the interrupt line");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_CFG_ADDR));
        ASSERT_NO_FATAL_FAILURE(TypeInto(main, IDC_CFG_ADDR, "3C"));
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_CFG_GO));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_CFG_DATA, "0B"));
        EXPECT_TRUE(WaitForCall("QZ573mReadConfig(0x1, 0x3c, out=0xb) = 0x1"));
    }
    {
        SCOPED_TRACE("I2C write and read of cell 20");
        ASSERT_NO_FATAL_FAILURE(WriteInPanel(kI2cPanel, "20", "5A"));
        EXPECT_EQ(LastCall("QZ573mWriteI2C"), "QZ573mWriteI2C(0x1, 0x50, 0x20, 0x5a) = 0x1");
        EXPECT_EQ(EepromCells().substr(0x20, 1), "\x5A");
        ASSERT_NO_FATAL_FAILURE(ReadInPanel(kI2cPanel, "5A"));
        EXPECT_TRUE(WaitForCall("QZ573mReadI2C(0x1, 0x50, 0x20, out=0x5a) = 0x1"));
    }
    {
        SCOPED_TRACE("the identity window: burn, leave with Escape");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_IDENTITY));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        HWND identity = run.WaitForWindow(u8"在线烧写");
        ASSERT_TRUE(identity);
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(identity, IDC_ID_BURN));
        EXPECT_TRUE(ProgramRun::WaitForText(identity, IDC_ID_VID, "FFFF")) << "the EEPROM as shipped";
        const std::pair<int, const char *> typed[] = {{IDC_ID_VID, "1A2B"}, {IDC_ID_DID, "3C4D"},
                                                      {IDC_ID_RID, "05"},   {IDC_ID_SVID, "6E7F"},
                                                      {IDC_ID_SID, "9A8B"}};
        for (const auto &field : typed) {
            ASSERT_NO_FATAL_FAILURE(TabTo(identity, field.first));
            ASSERT_NO_FATAL_FAILURE(TypeInto(identity, field.first, field.second));
        }
        ASSERT_NO_FATAL_FAILURE(TabTo(identity, IDC_ID_BURN));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ExpectBox(u8"写EEPROM完成", u8"信息提示");
        std::string cells = EepromCells();
        EXPECT_EQ(HexBytes(cells.substr(0, 0x20)),
                  HexBytes(BytesFromHex("78000000 2B1A4D3C 05000010 7F6E8B9A") + std::string(16, '\0')));
        EXPECT_EQ(cells.substr(0x20, 1), "\x5A") << "only the image was written";
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(identity, IDC_ID_BURN));
        ASSERT_NO_FATAL_FAILURE(Key("Escape"));
        ASSERT_NO_FATAL_FAILURE(ExpectGone(identity));
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_I2C_GO));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, IDC_IDENTITY)));
    }
    {
        SCOPED_TRACE("SPI测试 and the flash window");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_SPI_TEST));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        HWND flash = run.WaitForWindow(u8"SPI测试");
        ASSERT_TRUE(flash);
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(flash, IDC_FLASH_ERASE));
        std::string bytes = FlashPattern(1000);
        WriteFileBytes(Image(), bytes);

        ASSERT_NO_FATAL_FAILURE(TabTo(flash, IDC_FLASH_OPEN));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(u8"选择将下载的目标文件", Image()));
        EXPECT_TRUE(ProgramRun::WaitForText(flash, IDC_FLASH_PATH, Image()));

        ASSERT_NO_FATAL_FAILURE(TabTo(flash, IDC_FLASH_ERASE, "shift+Tab"));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ExpectBox(u8"擦除FLASH成功", u8"信息提示");
        EXPECT_TRUE(SameBytes(ReadFileBytes(FlashFile()), ErasedFlash()));

        ASSERT_NO_FATAL_FAILURE(TabTo(flash, IDC_FLASH_WRITE));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ExpectBox(u8"写FLASH完成", u8"信息提示");
        std::string expected = bytes + ErasedFlash().substr(bytes.size());
        EXPECT_TRUE(SameBytes(ReadFileBytes(FlashFile()), expected));

        ASSERT_NO_FATAL_FAILURE(TabTo(flash, IDC_FLASH_READ));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(u8"保存文件", Dump()));
        ExpectBox(u8"读FLASH成功", u8"信息提示");
        EXPECT_TRUE(SameBytes(ReadFileBytes(Dump()), expected));

        ASSERT_NO_FATAL_FAILURE(TabTo(flash, IDC_FLASH_EXIT));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ASSERT_NO_FATAL_FAILURE(ExpectGone(flash));
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_SPI_SET));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, IDC_SPI_TEST)));
    }
    {
        SCOPED_TRACE("测试中断");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_INT_TEST, "shift+Tab"));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ExpectBox(u8"请确保INT#与A15连接,否则将不会产生中断", u8"信息提示");
        EXPECT_TRUE(UiSession::WaitFor([&] { return atoi(ItemTextUtf8(main, IDC_INT_COUNT).c_str()) >= 1; }))
            << "the count shows \"" << ItemTextUtf8(main, IDC_INT_COUNT) << "\"";
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_INT_TEST));
    }
    {
        SCOPED_TRACE("帮助, left with Escape");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_HELP));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        HWND help = run.WaitForWindow("HELP");
        ASSERT_TRUE(help);
        ASSERT_TRUE(UiSession::WaitFor([&] { return Focus() == help; })) << "the help window keeps the focus itself";
        ASSERT_NO_FATAL_FAILURE(Key("Escape"));
        ASSERT_NO_FATAL_FAILURE(ExpectGone(help));
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_DEVICE_NUMBER));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, IDC_HELP)));
    }
    {
        SCOPED_TRACE("关闭设备");
        ASSERT_NO_FATAL_FAILURE(TabTo(main, IDC_CLOSE_DEVICE));
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, u8"设备1已经关闭"));
        ASSERT_NO_FATAL_FAILURE(ExpectFocus(main, IDC_OPEN_DEVICE));
    }
    {
        SCOPED_TRACE("leave with Escape");
        ASSERT_NO_FATAL_FAILURE(Key("Escape"));
        EXPECT_EQ(run.WaitForExit(), 1);
        std::vector<std::string> trace = TraceLines();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), "QZ573mCloseDevice(0x1) = 0x1");
    }
}

}  // namespace
