// Every usage error of qz573.exe: exit code 2, one line on stderr saying
// what is wrong and the command's form, nothing on stdout, and the device
// library never touched. --help and --version answer without a library.
#include <algorithm>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "face_text.h"
#include "probe573_version.h"
#include "test_board.h"

using namespace probe_test;

namespace {

// One bad command line and the problem the program must name for it. The row leaves out the hint
// and the line end: the test adds them from FormFor and "\r\n", so a new row gives the problem's
// text alone.
struct UsageCase {
    const char *line;  // "" as a word is an empty argument
    // Taken from InFace once, when the table is initialised, so a row holds the text of one face
    // and the test compares against that face alone.
    const char *err;   // the one line on stderr
};

// GoogleTest finds this overload through the argument's type and uses it to show the parameter
// when a case fails. Without it the struct would be printed as raw bytes, and the failing command
// line would be hard to tell.
void PrintTo(const UsageCase &c, std::ostream *os) { *os << c.line; }

// The hint's end: where the list of commands is, or the command's form.
std::string ListHint() { return InFace(u8"。命令一览: qz573 --help", ". Commands: qz573 --help"); }
// Ends in a space because FormFor appends the form directly. The "[-d N]" stands here, which is
// why no row of kForms repeats it.
std::string FormHint() { return InFace(u8"。用法: qz573 [-d N] ", ". Usage: qz573 [-d N] "); }

// Numbers in the rows are hexadecimal except for device numbers, counts, widths, line counts and
// clocks. The range rows sit just past a limit: offset f0 plus length 11 is 101, one more than the
// EEPROM's 100 cells, and c000 plus 4001 is 10001, one more than the flash's 10000 bytes. An
// aligned row and a range row differ in the same way: ff with -w 2 is inside the window, so the
// odd address is what gets reported, while 100 with -w 2 is even and is refused for its range.
const UsageCase kCases[] = {
    {"", InFace(u8"缺少命令", "Missing command")},
    {"frobnicate", InFace(u8"未知的命令: frobnicate", "Unknown command: frobnicate")},
    {"io", InFace(u8"命令io缺少操作", "Command io needs an action")},
    {"io peek 10", InFace(u8"命令io没有peek操作", "Command io has no action peek")},
    {"-d", InFace(u8"选项-d缺少设备号", "Option -d needs a device number")},
    {"-d 16 info", InFace(u8"设备号应为0到15: 16", "Device number must be 0 to 15: 16")},
    {"info -d 16", InFace(u8"设备号应为0到15: 16", "Device number must be 0 to 15: 16")},
    {"-d x info", InFace(u8"设备号不是十进制数: x", "Device number is not a decimal number: x")},
    // A batch file's -d "%CHIP%" with the variable unset: no chip 0.
    {"-d \"\" info", InFace(u8"设备号应为0到15: ", "Device number must be 0 to 15: ")},
    {"-d 3", InFace(u8"缺少命令", "Missing command")},
    {"-d 1 info -d 2", InFace(u8"选项-d重复", "Option -d given twice")},
    {"info --json --json", InFace(u8"选项--json重复", "Option --json given twice")},
    {"io read 10 -w 2 -w 4", InFace(u8"选项-w重复", "Option -w given twice")},
    {"io read 10 --direct --direct", InFace(u8"选项--direct重复", "Option --direct given twice")},
    {"io read", InFace(u8"缺少参数", "Missing argument")},
    {"io read 10 20", InFace(u8"多余的参数: 20", "Extra argument: 20")},
    {"io read 1g", InFace(u8"偏移不是十六进制数: 1g", "Offset is not a hexadecimal number: 1g")},
    {"io read 0x", InFace(u8"偏移不是十六进制数: 0x", "Offset is not a hexadecimal number: 0x")},
    {"io read -5", InFace(u8"未知的选项: -5", "Unknown option: -5")},
    // An offset is held to the chip's window of 256 ports, an address to the I/O space.
    {"io read 100", InFace(u8"偏移超出范围: 100 (最大FF)", "Offset out of range: 100 (largest FF)")},
    {"io read ffff", InFace(u8"偏移超出范围: ffff (最大FF)", "Offset out of range: ffff (largest FF)")},
    {"io write 100 0 -w 2", InFace(u8"偏移超出范围: 100 (最大FF)", "Offset out of range: 100 (largest FF)")},
    {"io read 10000 --direct", InFace(u8"地址超出范围: 10000 (最大FFFF)", "Address out of range: 10000 (largest FFFF)")},
    {"io read 10 -w 3", InFace(u8"宽度应为1、2或4: 3", "Width must be 1, 2 or 4: 3")},
    {"io read 10 -w", InFace(u8"选项-w缺少值", "Option -w needs a value")},
    {"io read 11 -w 2", InFace(u8"请输入能存储字的起始地址", "Enter a word address (a multiple of 2).")},
    {"io read 12 -w 4", InFace(u8"请输入能存储双字的起始地址!", "Enter a double word address (a multiple of 4).")},
    {"io read ff -w 2", InFace(u8"请输入能存储字的起始地址", "Enter a word address (a multiple of 2).")},
    {"io read fffe -w 4 --direct", InFace(u8"请输入能存储双字的起始地址!", "Enter a double word address (a multiple of 4).")},
    {"io read 10 --erase", InFace(u8"未知的选项: --erase", "Unknown option: --erase")},
    {"io write 10", InFace(u8"缺少参数", "Missing argument")},
    {"io write 10 100", InFace(u8"数据超出范围: 100 (最大FF)", "Data out of range: 100 (largest FF)")},
    {"io write 10 10000 -w 2", InFace(u8"数据超出范围: 10000 (最大FFFF)", "Data out of range: 10000 (largest FFFF)")},
    {"io write 10 100000000 -w 4", InFace(u8"数据超出范围: 100000000 (最大FFFFFFFF)", "Data out of range: 100000000 (largest FFFFFFFF)")},
    {"io write 10 12z4 -w 2", InFace(u8"数据不是十六进制数: 12z4", "Data is not a hexadecimal number: 12z4")},
    // After -- an argument is a value even where it looks like an option.
    {"io write 10 -- -5", InFace(u8"数据不是十六进制数: -5", "Data is not a hexadecimal number: -5")},
    {"config read 100", InFace(u8"地址超出范围: 100 (最大FF)", "Address out of range: 100 (largest FF)")},
    {"config write 10 1ff", InFace(u8"数据超出范围: 1ff (最大FF)", "Data out of range: 1ff (largest FF)")},
    {"config read 3d -w 2", InFace(u8"请输入能存储字的起始地址", "Enter a word address (a multiple of 2).")},
    {"config write 40 10000 -w 2", InFace(u8"数据超出范围: 10000 (最大FFFF)", "Data out of range: 10000 (largest FFFF)")},
    {"config dump 0", InFace(u8"多余的参数: 0", "Extra argument: 0")},
    {"eeprom read 100", InFace(u8"单元地址超出范围: 100 (最大FF)", "Cell address out of range: 100 (largest FF)")},
    {"eeprom write 0 100", InFace(u8"数据超出范围: 100 (最大FF)", "Data out of range: 100 (largest FF)")},
    {"eeprom write 7", InFace(u8"缺少参数", "Missing argument")},
    {"eeprom dump a.bin b.bin", InFace(u8"多余的参数: b.bin", "Extra argument: b.bin")},
    {"eeprom dump - --json", InFace(u8"--json时不能输出到标准输出", "With --json nothing can be written to standard output")},
    {"flash read - --json", InFace(u8"--json时不能输出到标准输出", "With --json nothing can be written to standard output")},
    {"eeprom load", InFace(u8"缺少参数", "Missing argument")},
    {"eeprom load a.bin b.bin", InFace(u8"多余的参数: b.bin", "Extra argument: b.bin")},
    {"identity write 1 2 3 4", InFace(u8"缺少参数", "Missing argument")},
    {"identity write 1 2 100 4 5", InFace(u8"RID超出范围: 100 (最大FF)", "RID out of range: 100 (largest FF)")},
    {"identity write 1 10000 3 4 5", InFace(u8"DID超出范围: 10000 (最大FFFF)", "DID out of range: 10000 (largest FFFF)")},
    {"identity show now", InFace(u8"多余的参数: now", "Extra argument: now")},
    {"spi set --lines 2", InFace(u8"I/O线数应为3或4: 2", "SPI lines must be 3 or 4: 2")},
    {"spi set --clock 20", InFace(u8"时钟应为31.3或15.6: 20", "Clock must be 31.3 or 15.6: 20")},
    {"identity write --image a.bin 1 2 3 4 5", InFace(u8"--image与标识值不能同时给出", "--image and identity values cannot both be given")},
    {"identity write --image", InFace(u8"选项--image缺少值", "Option --image needs a value")},
    {"identity write 1 2 3 4 5 --offset 0", InFace(u8"未知的选项: --offset", "Unknown option: --offset")},
    {"eeprom verify", InFace(u8"缺少参数", "Missing argument")},
    // A range is never empty and never past the part's end: 256 cells, 64 KiB of flash.
    {"eeprom dump --offset 100", InFace(u8"偏移超出范围: 100 (最大FF)", "Offset out of range: 100 (largest FF)")},
    {"eeprom dump --length 101", InFace(u8"长度超出范围: 101 (最大100)", "Length out of range: 101 (largest 100)")},
    {"eeprom load a.bin --offset f0 --length 11", InFace(u8"偏移F0加长度11超过100", "Offset F0 plus length 11 is past 100")},
    {"eeprom verify a.bin --length 0", InFace(u8"长度不能为0", "Length cannot be 0")},
    {"eeprom read 0 --offset 1", InFace(u8"未知的选项: --offset", "Unknown option: --offset")},
    {"flash read a.bin --offset 10000", InFace(u8"偏移超出范围: 10000 (最大FFFF)", "Offset out of range: 10000 (largest FFFF)")},
    {"flash read a.bin --length 0x0", InFace(u8"长度不能为0", "Length cannot be 0")},
    {"flash verify a.bin --length 10001", InFace(u8"长度超出范围: 10001 (最大10000)", "Length out of range: 10001 (largest 10000)")},
    {"flash write a.bin --offset c000 --length 4001", InFace(u8"偏移C000加长度4001超过10000", "Offset C000 plus length 4001 is past 10000")},
    {"flash write a.bin --offset 4k", InFace(u8"偏移不是十六进制数: 4k", "Offset is not a hexadecimal number: 4k")},
    {"flash write a.bin --length", InFace(u8"选项--length缺少值", "Option --length needs a value")},
    {"flash read a.bin --offset 1 --offset 2", InFace(u8"选项--offset重复", "Option --offset given twice")},
    {"flash erase --offset 0", InFace(u8"未知的选项: --offset", "Unknown option: --offset")},
    // --erase erases whole 4 KiB sectors: a range of its own is sector-aligned.
    {"flash write a.bin --erase --offset 4800", InFace(u8"--erase只擦除整个扇区: 范围的偏移和长度应为1000的倍数", "--erase erases whole sectors only: the range's offset and length must be multiples of 1000")},
    {"flash write a.bin --erase --length 800", InFace(u8"--erase只擦除整个扇区: 范围的偏移和长度应为1000的倍数", "--erase erases whole sectors only: the range's offset and length must be multiples of 1000")},
    {"flash write", InFace(u8"缺少参数", "Missing argument")},
    {"flash verify a.bin --force", InFace(u8"未知的选项: --force", "Unknown option: --force")},
    {"flash id --force", InFace(u8"未知的选项: --force", "Unknown option: --force")},
    {"flash erase --force --force", InFace(u8"选项--force重复", "Option --force given twice")},
    {"flash erase now", InFace(u8"多余的参数: now", "Extra argument: now")},
    {"interrupt 0", InFace(u8"次数应为1到10000: 0", "Count must be 1 to 10000: 0")},
    {"interrupt a", InFace(u8"次数不是十进制数: a", "Count is not a decimal number: a")},
    {"interrupt 10001", InFace(u8"次数应为1到10000: 10001", "Count must be 1 to 10000: 10001")},
    {"selftest --quick", InFace(u8"未知的选项: --quick", "Unknown option: --quick")},
    // --lang takes a face's name; a name it lacks is said in the face chosen without it.
    {"info --lang fr", InFace(u8"语言应为zh或en: fr", "Language must be zh or en: fr")},
    {"--lang ZH info", InFace(u8"语言应为zh或en: ZH", "Language must be zh or en: ZH")},
    {"info --lang", InFace(u8"选项--lang缺少值", "Option --lang needs a value")},
};

// The table's line as arguments.
std::vector<std::string> Arguments(const std::string &line)
{
    // Words cuts the line into arguments, and a word made of two quote characters then stands for
    // an empty argument. So the row -d "" info becomes three arguments with an empty second one.
    std::vector<std::string> arguments = Words(line);
    // The reference matters: clear() has to empty the element in the vector, not a copy of it.
    for (std::string &argument : arguments)
        if (argument == "\"\"")
            argument.clear();
    return arguments;
}

// The form that follows the problem: the command's, or the list's.
std::string FormFor(const std::string &line)
{
    // Works out the expected hint independently of the program: it keeps the words that are
    // neither options nor the values of leading options, then looks up the first one or two of
    // them in kForms.
    std::vector<std::string> words;
    std::vector<std::string> all = Arguments(line);
    // An argument that starts with a dash is dropped, and that covers "-", "--" and "-5" too. None
    // of them can be a command or an action, so the lookup loses nothing.
    for (size_t i = 0; i < all.size(); ++i) {
        // These options may stand before the command, so their value must be skipped with them.
        // For "-d 16 info" the words are then just "info"; without the skip "16" would come first
        // and the lookup would end in the list hint. Values of options such as --offset do land in
        // words, but behind the command and action, where nothing compares them. A new option that
        // takes a value and may precede the command belongs in this condition.
        if (all[i] == "-d" || all[i] == "-w" || all[i] == "--lang")
            ++i;
        else if (all[i][0] != '-')
            words.push_back(all[i]);
    }
    // Each row is the command, its action and the form shown. A null action means the command has
    // none, so whatever follows is an argument: "interrupt 0" matches on its first word. A form
    // changed in the program has to be changed here as well, since the test compares the whole
    // line.
    static const char *const kForms[][3] = {
        {"info", nullptr, "info"},
        {"io", "read", "io read ADDR [-w 1|2|4] [--direct]"},
        {"io", "write", "io write ADDR VALUE [-w 1|2|4] [--direct]"},
        {"config", "read", "config read ADDR [-w 1|2|4]"},
        {"config", "write", "config write ADDR VALUE [-w 1|2|4]"},
        {"config", "dump", "config dump"},
        {"eeprom", "read", "eeprom read ADDR"},
        {"eeprom", "write", "eeprom write ADDR VALUE"},
        {"eeprom", "dump", "eeprom dump [FILE] [--offset ADDR] [--length N]"},
        {"eeprom", "load", "eeprom load FILE [--offset ADDR] [--length N]"},
        {"eeprom", "verify", "eeprom verify FILE [--offset ADDR] [--length N]"},
        {"identity", "write", "identity write VID DID RID SVID SID | --image FILE"},
        {"identity", "show", "identity show"},
        {"spi", "set", "spi set [--lines 3|4] [--clock 31.3|15.6]"},
        {"flash", "id", "flash id"},
        {"flash", "read", "flash read FILE [--offset ADDR] [--length N] [--force]"},
        {"flash", "write", "flash write FILE [--erase] [--offset ADDR] [--length N] [--force]"},
        {"flash", "erase", "flash erase [--force]"},
        {"flash", "verify", "flash verify FILE [--offset ADDR] [--length N]"},
        {"interrupt", nullptr, "interrupt [COUNT]"},
        {"selftest", nullptr, "selftest"},
    };
    // The empty check guards words[0], and the size check guards words[1]. A bare "io" therefore
    // matches no row, because both of its rows need an action, and "io peek 10" matches none
    // because peek is not one of them.
    for (const auto &form : kForms)
        if (!words.empty() && words[0] == form[0] && (!form[1] || (words.size() > 1 && words[1] == form[1])))
            return FormHint() + form[2];
    // Reached when no command was given, when it is unknown, or when its action is absent or
    // unknown: there is no single form to show, so the hint points to the list.
    return ListHint();
}

// Carries no state of its own; it exists to give the parameterised tests their suite name and
// parameter type. Each test body sets up its own board.
class Usage : public testing::TestWithParam<UsageCase> {};

// Runs one row and holds the exit code, both streams and the library's trace to what a usage error
// may leave behind.
TEST_P(Usage, IsExitCode2WithAOneLineHint)
{
    UseBoard(EepromBoard());
    ConsoleRun run = RunConsole(Arguments(GetParam().line));
    // 2 is kept apart from 1, which the limit rows below expect when the command line was accepted
    // but the board did not deliver.
    EXPECT_EQ(run.exitCode, 2);
    // With --json the object carries it too (UsageInJson below).
    if (std::string(GetParam().line).find("--json") == std::string::npos) {
        EXPECT_EQ(run.out, "");
    }
    // The comparison covers all of stderr, so a second message or a lost line end fails too. For
    // "io read 1g" in English it is "Offset is not a hexadecimal number: 1g", then ". Usage: qz573
    // [-d N] ", then "io read ADDR [-w 1|2|4] [--direct]" and "\r\n".
    EXPECT_EQ(run.err, GetParam().err + FormFor(GetParam().line) + "\r\n");
    // The comparison above would pass if a row's English text held a Chinese character and the
    // program printed the same one. This check catches that case.
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(run.err), "") << run.err;
    }
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// No name generator is given, so GoogleTest numbers the cases by their place in the table. A row
// put in the middle shifts the numbers of those after it, which matters to a filter that names a
// case by number.
INSTANTIATE_TEST_SUITE_P(Lines, Usage, testing::ValuesIn(kCases));

// Each limit itself is taken: the command runs on the board (what it then
// says is the board's answer, not a usage error).
struct LimitCase {
    // Unlike a usage row, this line must get past the argument checks and reach the library or the
    // board.
    const char *line;
    // 0 or 1 in this table. A 2 would mean that the limit value itself was refused.
    long exitCode;
    // All of stderr with its line ends, since nothing is appended to it here. Success messages of
    // the writing commands arrive on this stream as well; the plain reads leave it empty.
    const char *err;
    // Compared with a whole trace line, result included, so a change to how the trace is written
    // means changing these strings.
    const char *call;  // the library call the value reached, "" for none
    // Extra text for the board file. The default lets rows that need the ordinary board stop after
    // the call.
    const char *board = "";
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.line; }

// Each row shows the value arriving unclipped. Offset fc with -w 4 covers fc to ff, the last four
// ports, and becomes address d000 + fc = d0fc; a --direct address goes through as given. The
// config write of the same width is looked for as a byte write at ff, its last byte. For the
// identity, cell 0f is the high byte of SID. The full flash read is checked by its last block:
// ff00 + 100 = 10000, the flash's end.
const LimitCase kLimits[] = {
    {"eeprom write 0 ff", 0, InFace(u8"写数据成功!\r\n", "Write succeeded.\r\n"), "QZ573mWriteI2C(0x0, 0x50, 0x0, 0xff) = 0x1"},
    {"eeprom read ff", 0, "", "QZ573mReadI2C(0x0, 0x50, 0xff, out=0xff) = 0x1"},
    {"config read ff", 0, "", "QZ573mReadConfig(0x0, 0xff, out=0x0) = 0x1"},
    {"config write fc ffffffff -w 4", 0, InFace(u8"写数据成功!\r\n", "Write succeeded.\r\n"), "QZ573mWriteConfig(0x0, 0xff, 0xff) = 0x1"},
    {"io write 10 ffff -w 2", 0, InFace(u8"写数据成功!\r\n", "Write succeeded.\r\n"), "QZ573mWriteIoWord(0x0, 0xd010, 0xffff) = 0x1"},
    {"io write fc ffffffff -w 4", 0, InFace(u8"写数据成功!\r\n", "Write succeeded.\r\n"), "QZ573mWriteIoDword(0x0, 0xd0fc, 0xffffffff) = 0x1"},
    {"io read ff", 0, "", "QZ573mReadIoByte(0x0, 0xd0ff, out=0x0) = 0x1"},
    {"io read fffe -w 2 --direct", 0, "", "QZ573mReadIoWord(0x0, 0xfffe, out=0xffff) = 0x1"},
    {"identity write ffff ffff ff ffff ffff", 0, InFace(u8"写EEPROM完成\r\n", "EEPROM programmed.\r\n"), "QZ573mWriteI2C(0x0, 0x50, 0xf, 0xff) = 0x1"},
    // The last cell and the last byte of the flash, a range of one; a read at the flash's end is as long as what is left.
    {"eeprom dump --offset ff --length 1", 0, "", "QZ573mReadI2C(0x0, 0x50, 0xff, out=0xff) = 0x1"},
    {"flash read {dir}\\last.bin --offset ffff", 0, InFace(u8"读FLASH成功\r\n", "Flash saved to the file.\r\n"), "QZ571mReadFlash(0x0, 0xffff, [ff], 0x1) = 0x1"},
    {"flash read {dir}\\all.bin --length 10000", 0, InFace(u8"读FLASH成功\r\n", "Flash saved to the file.\r\n"),
     "QZ571mReadFlash(0x0, 0xff00, buf[256], 0x100) = 0x1"},
    // The board has no chip 15, and a pulse that brings nothing ends the count.
    {"-d 15 info", 1,
     InFace(u8"无法打开设备15,请确保设备已经插入\r\n", "Cannot open device 15. Make sure the board is plugged in.\r\n"), "QZ573mOpenDevice(0xf, 0x0, 0x1, 0x0) = 0xffffffff"},
    {"interrupt 10000", 1,
     InFace(u8"请确保INT#与A15连接,否则将不会产生中断\r\n", "Make sure INT# is wired to A15; without that wire no interrupt occurs.\r\n"), "", "[chip0]\nint_wired = no\n"},
};

// A fixture apart from Usage because its rows have another type and expect the opposite outcome.
class AtTheLimit : public testing::TestWithParam<LimitCase> {};

// The exit code and stderr alone could not show that the right value was used, so the trace is
// searched for the call that carries it.
TEST_P(AtTheLimit, IsTaken)
{
    const LimitCase &c = GetParam();
    ConsoleRun run = RunOnBoard(c.line, c.board);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    // An empty call means that this row makes no claim about the trace. The interrupt row uses
    // that and is judged by its exit code and message.
    if (*c.call) {
        std::vector<std::string> trace = TraceLines();
        // Only the presence of the call is tested, not its position or how often it occurs, so
        // other calls around it do no harm. The comparison is by content, and on failure the whole
        // trace is printed to show what was called instead.
        EXPECT_NE(std::find(trace.begin(), trace.end(), c.call), trace.end()) << testing::PrintToString(trace);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, AtTheLimit, testing::ValuesIn(kLimits));

// An empty name has to be refused while the arguments are checked, before any device is opened or
// file touched.
TEST(UsageOfFiles, AnEmptyFileNameIsAUsageError)
{
    UseBoard(EepromBoard());
    for (const char *command :
         {"flash write", "flash verify", "flash read", "eeprom load", "eeprom dump", "eeprom verify", "identity write --image"}) {
        // The empty string is added to the vector as the last argument. For most of the commands
        // that is the FILE argument; for "identity write --image" it is the option's value, and
        // both must give the same message.
        std::vector<std::string> words = Words(command);
        words.push_back("");
        ConsoleRun run = RunConsole(words);
        EXPECT_EQ(run.exitCode, 2) << command;
        // Cuts stderr where the hint begins, since the form differs from command to command. If no
        // hint follows, find returns npos, substr keeps the whole text with its line end, and the
        // comparison fails.
        EXPECT_EQ(run.err.substr(0, run.err.find(InFace(u8"。", ". Usage"))), InFace(u8"文件名为空", "Empty file name"))
            << command;
    }
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// With --json a usage error, too, is one object on stdout; the hint stays on stderr.
TEST(UsageInJson, IsAnObjectWithTheErrorAndExitCode)
{
    UseBoard(EepromBoard());
    // The device number is out of range but still a number, so the object below is expected to
    // repeat it as "chip":99 beside the error.
    ConsoleRun run = RunConsole(Words("-d 99 io read 10 --json"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, InFace("{\"command\":\"io read\",\"chip\":99,\"ok\":false,\"error\":\"\\u8bbe\\u5907\\u53f7"
                              "\\u5e94\\u4e3a0\\u523015: 99\\u3002\\u7528\\u6cd5: qz573 [-d N] io read ADDR "
                              "[-w 1|2|4] [--direct]\",\"code\":\"usage\",\"exit\":2}\r\n",
                              "{\"command\":\"io read\",\"chip\":99,\"ok\":false,\"error\":\"Device number must be "
                              "0 to 15: 99. Usage: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]\",\"code\":\"usage\",\"exit\":2}\r\n"));
    EXPECT_EQ(run.err, InFace(u8"设备号应为0到15: 99。用法: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]\r\n",
                              "Device number must be 0 to 15: 99. Usage: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]\r\n"));
    // An unknown command has no name to report, so it is null, and the chip is 0 as no -d was
    // given. The 40 characters end inside the key "error", before any text that depends on the
    // face.
    run = RunConsole(Words("frobnicate --json"));
    EXPECT_EQ(run.out.substr(0, 40), "{\"command\":null,\"chip\":0,\"ok\":false,\"err");
}

// -h, --help and /? anywhere; after a command, its own lines with an example.
struct HelpCase {
    const char *line;
    const char *out;  // all of stdout; null: the whole list
};

void PrintTo(const HelpCase &c, std::ostream *os) { *os << c.line; }

// A null row expects the full list, and that includes an unknown command: asking for help turns it
// into exit 0. A command group without an action, such as identity, shows the lines of each of its
// actions with an empty line between them.
const HelpCase kHelps[] = {
    {"--help", nullptr},
    {"-h", nullptr},
    {"/?", nullptr},
    {"-d 3 -q -h", nullptr},  // the help is what was asked for
    {"frobnicate --help", nullptr},
    {"io read --help",
     InFace(u8"用法: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]\r\n"
            u8"  读I/O端口: ADDR为相对I/O基地址的偏移00到FF, --direct为直接地址0000到FFFF; -w为宽度(字节), 默认1\r\n"
            u8"例: qz573 io read f0 -w 2\r\n",
            "Usage: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]\r\n"
            "  reads an I/O port: ADDR is an offset 00 to FF from the I/O base, with --direct a direct address 0000 to "
            "FFFF; -w the width in bytes, default 1\r\n"
            "Example: qz573 io read f0 -w 2\r\n")},
    // Help wins over the missing arguments and the value past its limit.
    {"-d 99 flash write -h",
     InFace(u8"用法: qz573 [-d N] flash write FILE [--erase] [--offset ADDR] [--length N] [--force]\r\n"
            u8"  写FLASH并读回校验; --erase先擦除整个FLASH; 文件写到--offset起 (默认0); 带--offset或--length时只写入和校验这个范围, "
            u8"--erase也只擦除它 (按4K扇区对齐); "
            u8"--force: FLASH的标识不是25VF512 (BF 48) 时仍然操作\r\n"
            u8"例: qz573 flash write firmware.bin --erase\r\n",
            "Usage: qz573 [-d N] flash write FILE [--erase] [--offset ADDR] [--length N] [--force]\r\n"
            "  writes the flash and verifies it by reading it back; --erase erases the whole chip first; the file goes from "
            "--offset (default 0); with --offset or --length only that range is written and verified, and --erase erases "
            "only its 4 KB sectors; "
            "--force: works on the flash even when its identification is not the 25VF512's (BF 48)\r\n"
            "Example: qz573 flash write firmware.bin --erase\r\n")},
    {"selftest /?",
     InFace(u8"用法: qz573 [-d N] selftest\r\n  检查评估板而不改变任何存储器, 每项一行: PASS、FAIL或SKIP\r\n"
            u8"例: qz573 -d 3 selftest\r\n",
            "Usage: qz573 [-d N] selftest\r\n  checks the board without changing any memory, one line per check: PASS, "
            "FAIL or SKIP\r\nExample: qz573 -d 3 selftest\r\n")},
    // A --lang with a bad value does not keep the help from answering, as a bad -d does not.
    {"--lang fr --help", nullptr},
    {"identity --help",
     InFace(u8"用法: qz573 [-d N] identity show\r\n  显示EEPROM中的标识映像 (VID DID RID SVID SID)\r\n"
            u8"例: qz573 identity show\r\n\r\n"
            u8"用法: qz573 [-d N] identity write VID DID RID SVID SID | --image FILE\r\n"
            u8"  烧写32字节的标识映像, 单元00最后写, 然后校验; --image FILE: 映像来自32字节的文件, 不是标识映像的文件不烧写\r\n"
            u8"例: qz573 -d 3 identity write 5730 0573 01 5730 1003\r\n",
            "Usage: qz573 [-d N] identity show\r\n  shows the identity image in the EEPROM (VID DID RID SVID SID)\r\n"
            "Example: qz573 identity show\r\n\r\n"
            "Usage: qz573 [-d N] identity write VID DID RID SVID SID | --image FILE\r\n"
            "  programs the 32-byte identity image into the EEPROM, cell 00 last, and verifies it; --image FILE: the image "
            "from a file of 32 bytes, a file that is no identity image is not programmed\r\n"
            "Example: qz573 -d 3 identity write 5730 0573 01 5730 1003\r\n")},
};

class Help : public testing::TestWithParam<HelpCase> {};

// Exit 0 and an empty stderr hold even for rows whose other arguments would be usage errors on
// their own, such as "-d 99".
TEST_P(Help, AnswersWithoutTheLibrary)
{
    UseBoard(EepromBoard());
    // Split by Words alone, so two quote characters in a help row would not become an empty
    // argument as they do in Arguments.
    ConsoleRun run = RunConsole(Words(GetParam().line));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // For a null row the program is run a second time with a plain --help and the two outputs are
    // compared, which proves them equal but says nothing about their content; the HelpList tests
    // look at that. The null pointer is never turned into a string, because just the chosen branch
    // is evaluated.
    EXPECT_EQ(run.out, GetParam().out ? GetParam().out : RunConsole({"--help"}).out);
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

INSTANTIATE_TEST_SUITE_P(Lines, Help, testing::ValuesIn(kHelps));

// The hint reaches a redirected stderr as the program's code page 936 bytes
// (the Chinese face asked for: English is ASCII in any code page).
TEST(UsageText, ReachesAPipeInCodePage936)
{
    ConsoleRun run = RunConsole({"--lang", "zh", "frobnicate"});
    // rawErr holds the bytes as the pipe received them, while err is compared with UTF-8 text
    // elsewhere. Five characters at two bytes each in code page 936 make the 10 bytes compared.
    EXPECT_EQ(run.rawErr.substr(0, 10), "\xCE\xB4\xD6\xAA\xB5\xC4\xC3\xFC\xC1\xEE") << "未知的命令 in GBK";
}

// After --utf8 it reaches it in UTF-8, as the help does.
TEST(UsageText, ReachesAPipeInUtf8AfterUtf8)
{
    // --lang stands after the unknown command and must still choose the face, so the options are
    // read to the end before the error is worded.
    ConsoleRun run = RunConsole({"--utf8", "frobnicate", "--lang", "zh"});
    EXPECT_EQ(run.exitCode, 2);
    // rfind with position 0 can match at the start alone, so this is a prefix test. The prefix
    // runs up to the full stop that opens the hint.
    EXPECT_EQ(run.rawErr.rfind(u8"未知的命令: frobnicate。", 0), 0u) << run.rawErr;
    run = RunConsole({"--help", "--utf8"});
    EXPECT_NE(run.out.find("--utf8"), std::string::npos);
    EXPECT_EQ(run.exitCode, 0);
}

// Checks that certain names and sentences occur in the list, not its exact wording, so a
// description can be reworded without touching this test.
TEST(HelpList, IsOnStdoutAndNamesEveryCommand)
{
    ConsoleRun run = RunConsole({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const char *command : {"info", "io read", "io write", "config read", "config write", "config dump",
                                "eeprom read", "eeprom write", "eeprom dump", "eeprom load", "eeprom verify",
                                "--offset", "--length", "--image", "identity show",
                                "identity write", "spi set", "flash id", "flash read", "flash erase", "flash write",
                                "flash verify", "interrupt", "selftest", "run", "--version", "--json", "-q", "--force", "--lang"})
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    // The sentence must open the second line: the first line break is two characters long, hence
    // the + 2. If the sentence is absent, find gives npos, which cannot equal that position, so
    // the check fails as it should.
    EXPECT_EQ(run.out.find(InFace(u8"数值为十六进制", "Values are hexadecimal")), run.out.find("\r\n") + 2)
        << "said at the top";
    EXPECT_NE(run.out.find(InFace(u8"字0x1234输出为1234", "the word 0x1234 as 1234")), std::string::npos)
        << "the byte order is said";
    EXPECT_NE(run.out.find(InFace(u8"退出码", "Exit codes")), std::string::npos);
}

// The English help numbers the chips as they are: device n is the (n+1)th.
TEST(HelpList, SaysWhichChipADeviceNumberIs)
{
    // The face is fixed by --lang en, so the test needs no InFace and runs the same wherever the
    // default face is Chinese. By the sentence checked, device 3 is the fourth chip.
    ConsoleRun run = RunConsole({"--help", "--lang", "en"});
    EXPECT_NE(run.out.find("device 0 is the first chip (the one nearest the processor), device n the (n+1)th"),
              std::string::npos)
        << run.out;
}

// Every line of the help, the list's and each command's, in text and in
// JSON, has no CJK character in the English face.
TEST(HelpList, HasNoCjkInTheEnglishFace)
{
    // GTEST_SKIP leaves the test at once. The command lines below name no face, so in the Chinese
    // one they would rightly contain CJK characters.
    if (!EnglishFace())
        GTEST_SKIP() << "the Chinese face here";
    std::vector<std::vector<std::string>> lines = {{"--help"}, {"--json", "--help"}};
    // The group words are enough here, as help on a group answers for its actions; see the
    // identity row of kHelps. A new command has to be added to this list to be covered.
    for (const char *command : {"info", "io", "config", "eeprom", "identity", "spi", "flash", "interrupt", "selftest", "run"})
        lines.push_back({command, "--help"});
    for (const std::vector<std::string> &line : lines) {
        ConsoleRun run = RunConsole(line);
        EXPECT_EQ(run.exitCode, 0) << line[0];
        // A JSON object writes each character past ASCII as a \u escape.
        EXPECT_EQ(run.out.find("\\u"), std::string::npos) << line[0];
        // Goes line by line so that a failure prints the offending line and not the whole help.
        // The step of 2 passes over "\r\n".
        for (size_t at = 0, end; at < run.out.size(); at = end + 2) {
            // The min handles a last piece without a line end: at then becomes size + 2 and the
            // loop stops. With a bare npos, adding 2 would wrap round to 1 and the walk would
            // start again without end.
            end = std::min(run.out.find("\r\n", at), run.out.size());
            EXPECT_EQ(FirstCjk(run.out.substr(at, end - at)), "") << run.out.substr(at, end - at);
        }
    }
}

TEST(Version, IsOneLine)
{
    ConsoleRun run = RunConsole({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // PROBE_VERSION_TEXT is joined to its neighbours by the compiler, so it has to stay a macro
    // for a string literal; a variable would not compile here.
    EXPECT_EQ(run.out, "qz573 " PROBE_VERSION_TEXT "\r\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
