// qz573 run FILE|-: a station's commands in one process. The file's lines
// as qz573's command lines (comments, quotes, a byte order mark, CR LF),
// every line checked before the first runs, the run stopped at the first
// failure with its exit code, and each chip opened once, as the trace shows.
#include <algorithm>
#include <functional>
#include <regex>

#include "cli_fixture.h"
#include "face_text.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "program_run.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

// The identity image of 1A2B 3C4D 05 6E7F 9A8B, which the board loads at power-up.
const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a";

std::string StationPath() { return TestDir() + "\\station.txt"; }

// `text` with "{file}" as the run file's path and "{dir}" as the test's folder.
std::string Expanded(std::string text)
{
    for (size_t at; (at = text.find("{file}")) != std::string::npos;)
        text.replace(at, 6, StationPath());
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, TestDir());
    return text;
}

std::string WithSeconds(const std::string &out)
{
    return std::regex_replace(out, std::regex("\"seconds\":[0-9]+\\.[0-9][0-9]"), "\"seconds\":S");
}

long Count(const std::vector<std::string> &lines, const std::string &prefix)
{
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string &line) { return line.rfind(prefix, 0) == 0; });
}

struct RunCase {
    const char *name;
    const char *file;  // the run file's bytes ({dir}: the test's folder)
    const char *line;  // the command line, {file} the run file
    long exitCode;
    const char *out;  // exact, CR LF and all
    const char *err;
    std::function<void(const std::vector<std::string> &trace)> after = [](const std::vector<std::string> &) {};
};

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

// The trace opens each chip in `chips` once, before its first command,
// and closes each once, after the last command.
void OpenedOnceEach(const std::vector<std::string> &trace, const std::vector<int> &chips)
{
    ASSERT_FALSE(trace.empty());
    for (int chip : chips) {
        const std::string n = "0x" + std::to_string(chip);
        EXPECT_EQ(Count(trace, "QZ573mOpenDevice(" + n + ","), 1) << n;
        EXPECT_EQ(Count(trace, "QZ573mCloseDevice(" + n + ")"), 1) << n;
    }
    EXPECT_EQ(Count(trace, "QZ573mOpenDevice("), (long)chips.size());
    size_t closes = chips.size();
    for (size_t i = trace.size() - closes; i < trace.size(); ++i)
        EXPECT_EQ(trace[i].rfind("QZ573mCloseDevice(", 0), 0u) << "the closes come last: " << trace[i];
}

const RunCase kCases[] = {
    {"TwoChipsEachOpenedOnce", "-d 3 eeprom read 0\neeprom read 1\n-d 3 flash id\neeprom read 6\n", "run {file}", 0,
     "FF\r\n00\r\nBF 48 BF 48\r\n4D\r\n", "",
     [](const std::vector<std::string> &trace) {
         OpenedOnceEach(trace, {3, 0});
         EXPECT_EQ(trace[0].rfind("QZ573mOpenDevice(0x3,", 0), 0u) << "the first command's chip first";
         EXPECT_EQ(Count(trace, "QZ573GetVersion()"), 0) << "no command here shows them";
         EXPECT_EQ(Count(trace, "QZ573mSetIntRoutine("), 0) << "no command here counts interrupts";
     }},
    // The chip loads its identity when it is opened: a selftest after a
    // burn on its chip opens the chip again and checks the new identity, as
    // it does run on its own; without a burn it keeps the open.
    {"ASelftestAfterABurnOpensTheChipAgain",
     "selftest\nidentity write 5730 0573 01 5730 1001\nselftest\n-d 3 eeprom write 40 1\nselftest\n", "run {file}", 0,
     nullptr, nullptr,
     [](const std::vector<std::string> &trace) {
         EXPECT_EQ(Count(trace, "QZ573mOpenDevice(0x0,"), 2) << "opened again for the second selftest only";
         EXPECT_EQ(Count(trace, "QZ573mCloseDevice(0x0)"), 2);
         EXPECT_EQ(Count(trace, "QZ573mOpenDevice(0x3,"), 1) << "a write on another chip reopens nothing";
     }},
    // A call of the open is made at the first line that asks for it: the
    // versions for info, the routine for selftest, each once.
    {"CallsAskedWhenALineNeedsThem", "eeprom read 0\ninfo\ninfo\nflash id\nselftest\nselftest\n", "run {file}", 0,
     nullptr, nullptr,
     [](const std::vector<std::string> &trace) {
         OpenedOnceEach(trace, {0});
         auto first = [&](const std::string &prefix) {
             return std::find_if(trace.begin(), trace.end(),
                                 [&](const std::string &line) { return line.rfind(prefix, 0) == 0; }) -
                    trace.begin();
         };
         EXPECT_EQ(Count(trace, "QZ573GetVersion()"), 1);
         EXPECT_EQ(Count(trace, "QZ573GetDrvVersion()"), 1);
         EXPECT_EQ(Count(trace, "QZ573mGetIntLine("), 1);
         EXPECT_EQ(Count(trace, "QZ573mGetIoBaseAddr("), 1);
         EXPECT_EQ(Count(trace, "QZ573mSetIntRoutine("), 1);
         EXPECT_LT(first("QZ573mReadI2C("), first("QZ573GetVersion()")) << "asked by info, after eeprom read";
         EXPECT_LT(first("QZ573StreamSPI("), first("QZ573mSetIntRoutine(")) << "registered by selftest, after flash id";
     }},
    // -d on run's own line is the chip of every line without one.
    {"RunsDeviceIsTheDefault", "eeprom read 0\n-d 0 eeprom read 0\n", "-d 3 run {file}", 0, "FF\r\n78\r\n", "",
     [](const std::vector<std::string> &trace) { OpenedOnceEach(trace, {3, 0}); }},
    // A byte order mark, CR LF, blank and comment lines, a comment after a
    // command, a quoted name with a blank and Chinese in it, the program's
    // name as a batch file's line has it.
    {"FormOfTheLines",
     "\xEF\xBB\xBF# the station\r\n\r\n   \r\n  flash write \"{dir}\\\xE5\x9B\xBA\xE4\xBB\xB6 1.bin\" --erase  # the image\r\n"
     "qz573 flash verify \"{dir}\\\xE5\x9B\xBA\xE4\xBB\xB6 1.bin\"\r\n\t# done\r\n",
     "run {file}", 0, "", InFace(u8"擦除FLASH成功\r\n写FLASH完成\r\n校验FLASH成功\r\n", "Flash erased.\r\nFlash written.\r\nFlash verified.\r\n"),
     [](const std::vector<std::string> &trace) {
         OpenedOnceEach(trace, {0});
         EXPECT_TRUE(SameBytes(ReadFlash().substr(0, 300), FlashPattern(300)));
     }},
    // The value is printed, the note of a line with -q is not.
    {"QuietOnALine", "eeprom write 7 5a -q\neeprom write 8 5b\neeprom read 7 -q\n", "run {file}", 0, "5A\r\n",
     InFace(u8"写数据成功!\r\n", "Write succeeded.\r\n")},
    {"QuietOnRunsLine", "eeprom write 7 5a\neeprom read 7\n", "-q run {file}", 0, "5A\r\n", ""},
    // The first failure ends the run with its exit code; what follows does not run.
    {"StopsAtTheFirstFailure", "flash id\n# next\n-d 3 identity show\nflash erase\n", "run {file}", 1,
     "BF 48 BF 48\r\n", InFace(u8"EEPROM中没有标识映像\r\n{file}:3: 设备3的identity show失败 (identity-missing, 退出码1), run停止\r\n",
            "The EEPROM holds no identity image.\r\n{file}:3: device 3, identity show failed (identity-missing, exit code 1); run stopped\r\n"),
     [](const std::vector<std::string> &trace) {
         OpenedOnceEach(trace, {0, 3});
         EXPECT_EQ(Count(trace, "QZ571mEarseFlash("), 0) << "line 4 ran";
     }},
    // Every line is checked first: line 4's typo stops the run before line 1 burns.
    {"AUsageErrorStopsBeforeAnything", "identity write 5730 0573 01 5730 1003\nflash id\n\nflsh erase\n", "run {file}",
     2, "", InFace("{file}:4: 未知的命令: flsh。命令一览: qz573 --help\r\n",
                   "{file}:4: Unknown command: flsh. Commands: qz573 --help\r\n"),
     [](const std::vector<std::string> &trace) { EXPECT_TRUE(trace.empty()) << "the library was loaded"; }},
    {"ALinesHintNamesItsCommand", "flash id\neeprom read 100\n", "run {file}", 2, "",
     InFace(u8"{file}:2: 单元地址超出范围: 100 (最大FF)。用法: qz573 [-d N] eeprom read ADDR\r\n",
            "{file}:2: Cell address out of range: 100 (largest FF). Usage: qz573 [-d N] eeprom read ADDR\r\n")},
    {"RunsOwnOptionsOnALine", "info --json\n", "run {file}", 2, "",
     InFace("{file}:1: 选项--json只能用在run的命令行上。用法: qz573 [-d N] info\r\n",
            "{file}:1: Option --json belongs on run's own command line, not on a line of its file. Usage: qz573 [-d N] info\r\n")},
    {"Utf8OnALine", "flash id\ninfo --utf8\n", "run {file}", 2, "",
     InFace("{file}:2: 选项--utf8只能用在run的命令行上。用法: qz573 [-d N] info\r\n",
            "{file}:2: Option --utf8 belongs on run's own command line, not on a line of its file. Usage: qz573 [-d N] info\r\n")},
    {"HardwareOnALine", "info --hardware\n", "run {file}", 2, "",
     InFace("{file}:1: 选项--hardware只能用在run的命令行上。用法: qz573 [-d N] info\r\n",
            "{file}:1: Option --hardware belongs on run's own command line, not on a line of its file. Usage: qz573 [-d N] info\r\n")},
    // The run's face is chosen once, on its own line: its file's lines are all said in it.
    {"LangOnALine", "flash id\ninfo --lang en\n", "run {file}", 2, "",
     InFace("{file}:2: 选项--lang只能用在run的命令行上。用法: qz573 [-d N] info\r\n",
            "{file}:2: Option --lang belongs on run's own command line, not on a line of its file. Usage: qz573 [-d N] info\r\n")},
    {"HelpOnALine", "flash id --help\n", "run {file}", 2, "",
     InFace("{file}:1: run文件中不能用--help。命令一览: qz573 --help\r\n",
            "{file}:1: --help cannot be used in a run file. Commands: qz573 --help\r\n")},
    {"RunInARun", "run other.txt\n", "run {file}", 2, "",
     InFace("{file}:1: run文件中不能再有run。用法: qz573 [-d N] run FILE|- [--check]\r\n",
            "{file}:1: A run file cannot run another run file. Usage: qz573 [-d N] run FILE|- [--check]\r\n")},
    // What cannot be seen is shown: a byte order mark inside the file, a
    // no-break space, Ctrl-Z.
    {"ByteOrderMarkInsideTheFile", "flash id\n\xEF\xBB\xBFinfo\n", "run {file}", 2, "",
     InFace(u8"{file}:2: 未知的命令: <U+FEFF>info。命令一览: qz573 --help\r\n",
            "{file}:2: Unknown command: <U+FEFF>info. Commands: qz573 --help\r\n")},
    {"NoBreakSpaceInAWord", "flash\xC2\xA0id\n", "run {file}", 2, "",
     InFace(u8"{file}:1: 未知的命令: flash<U+00A0>id。命令一览: qz573 --help\r\n",
            "{file}:1: Unknown command: flash<U+00A0>id. Commands: qz573 --help\r\n")},
    {"CtrlZAtTheEnd", "flash id\x1A\n", "run {file}", 2, "",
     InFace(u8"{file}:1: 命令flash没有id<U+001A>操作。命令一览: qz573 --help\r\n",
            "{file}:1: Command flash has no action id<U+001A>. Commands: qz573 --help\r\n")},
    {"AQuoteLeftOpen", "flash write \"a b.bin --erase\n", "run {file}", 2, "", InFace(u8"{file}:1: 引号不成对\r\n", "{file}:1: a quote is not closed\r\n")},
    // A file saved in code page 936 would name other files: refused.
    {"ALineNotInUtf8", "flash id\nflash read \xB9\xCC\xBC\xFE.bin\n", "run {file}", 2, "", InFace(u8"{file}:2: 不是UTF-8文本\r\n", "{file}:2: not UTF-8 text\r\n")},
    {"NoCommand", "# nothing\n\n", "run {file}", 1, "", InFace(u8"{file}: 文件中没有命令\r\n", "{file}: the file holds no command.\r\n")},
    {"EmptyFile", "", "run {file}", 1, "", InFace(u8"文件为空: {file}\r\n", "The file is empty: {file}\r\n")},
    {"HardwareRefusesTheSimulatedBoard", "flash id\n", "--hardware run {file}", 3, "", nullptr},
};

class Run : public testing::TestWithParam<RunCase> {};

TEST_P(Run, Works)
{
    const RunCase &c = GetParam();
    UseBoard(EepromBoard());
    WriteEeprom(0, BytesFromHex(kImage) + std::string(16, '\0'));
    WriteFileBytes(TestDir() + u8"\\固件 1.bin", FlashPattern(300));
    if (c.file)
        WriteFileBytes(StationPath(), Expanded(c.file));
    ConsoleRun run = RunOnBoard(Expanded(c.line));
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.out) {
        EXPECT_EQ(run.out, c.out);
    }
    if (c.err) {
        EXPECT_EQ(run.err, Expanded(c.err));
    }
    // A usage error's hint is worded by the usage texts, the run file's own
    // hints among them.
    if (EnglishFace() && c.exitCode != 2) {
        EXPECT_EQ(FirstCjk(run.err), "") << run.err;
    }
    c.after(FileExists(TracePath()) ? TraceLines() : std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Lines, Run, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });

// A run file and the files its lines name, in a script no code page 936
// has (Hangul; the tests also run on a Japanese system): each name reaches
// the file functions and the messages exactly, the run's FILE:LINE too.
TEST(NamesOutsideCodePage936, ReachTheFilesAndTheOutputExactly)
{
    UseBoard(EepromBoard());
    const std::string station = TestDir() + u8"\\스테이션.txt", image = TestDir() + u8"\\덤프 한.bin";
    WriteFileBytes(image, FlashPattern(300));
    WriteFileBytes(station, u8"flash write \"" + image + u8"\" --erase\nflash verify \"" + image +
                                u8"\"\neeprom load \"" + image + "\"\n");
    // Line 3's file is checked before line 1 runs.
    ConsoleRun run = RunOnBoard(u8"--utf8 run " + station);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.rawErr, InFace(u8"EEPROM映像文件必须是256字节: ", "An EEPROM image file must be 256 bytes: ") + image +
                              "\r\n" + station +
                              InFace(u8":3: eeprom load的文件不能用, run没有开始, 没有操作评估板\r\n",
                                     ":3: eeprom load cannot use its file; the run did not start and the board was not touched\r\n"));
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";

    WriteFileBytes(station, u8"flash write \"" + image + u8"\" --erase\nflash verify \"" + image + u8"\"\n");
    run = RunOnBoard(u8"--utf8 run " + station);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.rawErr, InFace(u8"擦除FLASH成功\r\n写FLASH完成\r\n校验FLASH成功\r\n", "Flash erased.\r\nFlash written.\r\nFlash verified.\r\n"));
    EXPECT_TRUE(SameBytes(ReadFlash().substr(0, 300), FlashPattern(300))) << "the file was read";
}

// The library is loaded once for the whole run: the board counts a
// program's calls from its load, so the second open of the run is the
// board's second call of QZ573mOpenDevice, which this board fails; two
// processes each make a first one.
TEST(Library, IsLoadedOnceForTheRun)
{
    const std::string faults = "[faults]\nQZ573mOpenDevice = 2\n";
    UseBoard(EepromBoard());
    WriteFileBytes(StationPath(), "eeprom read 0\n-d 3 eeprom read 0\n");
    ConsoleRun run = RunOnBoard("run {dir}\\station.txt", faults);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "FF\r\n");
    EXPECT_EQ(run.err, Expanded(InFace(u8"无法打开设备3,请确保设备已经插入\r\n{file}:2: 设备3的eeprom read失败 (open-failed, 退出码1), run停止\r\n",
                                       "Cannot open device 3. Make sure the board is plugged in.\r\n{file}:2: device 3, eeprom read failed (open-failed, exit code 1); run stopped\r\n")));
    for (const char *line : {"eeprom read 0", "-d 3 eeprom read 0"}) {
        ConsoleRun alone = RunOnBoard(line, faults);
        EXPECT_EQ(alone.exitCode, 0) << line << ": " << alone.err;
    }
}

// A run file that is not there is named, in text and in JSON, and nothing runs.
TEST(MissingRunFile, IsNamed)
{
    UseBoard(EepromBoard());
    ConsoleRun run = RunOnBoard("run {dir}\\none.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(InFace(u8"创建/打开文件出错: ", "Cannot create or open the file: ") + TestDir() + "\\none.txt: ", 0), 0u) << run.err;
    run = RunOnBoard("--json run {dir}\\none.txt");
    EXPECT_EQ(run.exitCode, 1);
    const std::string head = R"({"command":"run","chip":0,"ok":false,"file":")" + JsonText(TestDir()) +
                             R"(\\none.txt","bytes":null,"commands":null,"done":0,"failed_line":null,"seconds":)";
    EXPECT_EQ(run.out.rfind(head, 0), 0u) << run.out;
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// "-": the commands from standard input, which none of them may read then.
TEST(StandardInput, CarriesTheCommands)
{
    UseBoard(EepromBoard());
    ConsoleRun run = RunConsoleWithInput(Words("run -"), "flash id\r\n-d 3 flash id\r\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "BF 48 BF 48\r\nBF 48 BF 48\r\n");
    EXPECT_EQ(Count(TraceLines(), "QZ573mOpenDevice("), 2);

    run = RunConsoleWithInput(Words("run -"), "flash id\nflash write - --erase\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, InFace(u8"-:2: run的文件来自标准输入, 命令不能再读标准输入\r\n",
                              "-:2: the run file comes from standard input, so no command can read standard input\r\n"));
}



struct JsonRunCase {
    const char *name;
    const char *file;
    const char *line;
    long exitCode;
    const char *out;  // the objects, each ended by CR LF; {file} the file's path as a JSON string's text
    const char *err = nullptr;  // stderr exactly ({file} the file's path, {no image}), null: not checked
};

void PrintTo(const JsonRunCase &c, std::ostream *os) { *os << c.name; }

const JsonRunCase kJsonCases[] = {
    {"EachCommandThenTheRun", "# station\neeprom read 4\n-d 3 flash id\n", "--json run {file}", 0,
     R"({"line":2,"command":"eeprom read","chip":0,"ok":true,"address":"04","value":"2B","seconds":S})" "\r\n"
     R"({"line":3,"command":"flash id","chip":3,"ok":true,"id":"BF 48 BF 48","seconds":S})" "\r\n"
     R"({"command":"run","chip":0,"ok":true,"file":"{file}","bytes":38,"commands":2,"done":2,"failed_line":null,)"
     R"("seconds":S})" "\r\n"},
    {"AFailureEndsIt", "flash id\nidentity show\nflash erase\n", "run {file} --json -d 3", 1,
     R"({"line":1,"command":"flash id","chip":3,"ok":true,"id":"BF 48 BF 48","seconds":S})" "\r\n"
     R"({"line":2,"command":"identity show","chip":3,"ok":false,"seconds":S,)"
     R"("error":"{no image}","code":"identity-missing","exit":1})" "\r\n"
     R"({"command":"run","chip":3,"ok":false,"file":"{file}","bytes":35,"commands":3,"done":1,"failed_line":2,)"
     R"("failed_command":"identity show","seconds":S,"error":"{file}:2: {no image}","code":"identity-missing","exit":1})" "\r\n"},
    // The run's object names the chip and command of the line it stopped
    // at, and the stop line goes to stderr too, for the console beside the log.
    {"AFailureOnAnotherChipIsItsChips", "flash id\n-d 3 identity show\n", "--json run {file}", 1,
     R"({"line":1,"command":"flash id","chip":0,"ok":true,"id":"BF 48 BF 48","seconds":S})" "\r\n"
     R"({"line":2,"command":"identity show","chip":3,"ok":false,"seconds":S,)"
     R"("error":"{no image}","code":"identity-missing","exit":1})" "\r\n"
     R"({"command":"run","chip":3,"ok":false,"file":"{file}","bytes":28,"commands":2,"done":1,"failed_line":2,)"
     R"("failed_command":"identity show","seconds":S,"error":"{file}:2: {no image}","code":"identity-missing","exit":1})" "\r\n",
     InFace(u8"{no image}\r\n{file}:2: 设备3的identity show失败 (identity-missing, 退出码1), run停止\r\n",
            "{no image}\r\n{file}:2: device 3, identity show failed (identity-missing, exit code 1); run stopped\r\n")},
    {"AUsageErrorIsTheRunsOnly", "flash id\n-d 16 flash id\n", "--json run {file}", 2,
     InFace(R"({"command":"run","chip":0,"ok":false,"file":"{file}","bytes":24,"commands":2,"done":0,"failed_line":2,)"
            R"("seconds":S,"error":"{file}:2: \u8bbe\u5907\u53f7\u5e94\u4e3a0\u523015: 16\u3002\u7528\u6cd5: )"
            R"(qz573 [-d N] flash id","code":"usage","exit":2})" "\r\n",
            R"({"command":"run","chip":0,"ok":false,"file":"{file}","bytes":24,"commands":2,"done":0,"failed_line":2,)"
            R"("seconds":S,"error":"{file}:2: Device number must be 0 to 15: 16. Usage: qz573 [-d N] flash id",)"
            R"("code":"usage","exit":2})" "\r\n")},
};

class JsonRun : public testing::TestWithParam<JsonRunCase> {};

TEST_P(JsonRun, IsAnObjectALineAndTheRunsLast)
{
    const JsonRunCase &c = GetParam();
    UseBoard(EepromBoard());
    WriteEeprom(0, BytesFromHex(kImage) + std::string(16, '\0'));
    if (c.file)
        WriteFileBytes(StationPath(), c.file);
    ConsoleRun run = RunOnBoard(Expanded(c.line));
    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string expected = c.out;
    for (size_t at; (at = expected.find("{file}")) != std::string::npos;)
        expected.replace(at, 6, JsonText(StationPath()));
    const std::string noImage = JsonText(InFace(u8"EEPROM中没有标识映像", "The EEPROM holds no identity image."));
    for (size_t at; (at = expected.find("{no image}")) != std::string::npos;)
        expected.replace(at, 10, noImage);
    EXPECT_EQ(WithSeconds(run.out), expected);
    if (c.err) {
        std::string err = c.err;
        const std::string noImageText = InFace(u8"EEPROM中没有标识映像", "The EEPROM holds no identity image.");
        for (size_t at; (at = err.find("{no image}")) != std::string::npos;)
            err.replace(at, 10, noImageText);
        EXPECT_EQ(run.err, Expanded(err));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, JsonRun, testing::ValuesIn(kJsonCases),
                         [](const testing::TestParamInfo<JsonRunCase> &info) { return std::string(info.param.name); });

// A NUL byte would cut the word it stands in: the line is refused.
TEST(BytesALineMustNotHold, ANulIsAUsageErrorNamingTheLine)
{
    UseBoard(EepromBoard());
    WriteFileBytes(StationPath(), std::string("flash id\neeprom dump ") + TestDir() + std::string("\\out.bin\0.txt\n", 13));
    ConsoleRun run = RunOnBoard("run {dir}\\station.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, Expanded(InFace(u8"{file}:2: 这一行含有NUL字节\r\n", "{file}:2: the line holds a NUL byte\r\n")));
    EXPECT_FALSE(FileExists(TestDir() + "\\out.bin"));
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// Every line's files are checked before the first line runs: a file that
// cannot be used stops the run with exit code 2, its reason and its line
// said, and nothing reaches the board; --check makes only these checks.
struct FileCheckCase {
    const char *name;
    const char *file;    // the run file ({dir}); its line 1 burns the identity
    int line;            // the line named
    const char *command;
    const char *chinese, *english;  // how the reason begins
};

void PrintTo(const FileCheckCase &c, std::ostream *os) { *os << c.name; }

const char kBurn[] = "identity write 5730 0573 01 5730 1003\n";

const FileCheckCase kFileChecks[] = {
    {"AMissingImage", "flash write {dir}\\fw.bn --erase\n", 2, "flash write", u8"创建/打开文件出错: {dir}\\fw.bn",
     "Cannot create or open the file: {dir}\\fw.bn"},
    {"AnImageLargerThanTheFlash", "flash verify {dir}\\big.bin\n", 2, "flash verify", u8"只能打开小于64K的文件: {dir}\\big.bin",
     "The file is larger than the flash (64 KB): {dir}\\big.bin"},
    {"AnEepromImageOfAnotherSize", "eeprom load \"{dir}\\固件 1.bin\"\n", 2, "eeprom load",
     u8"EEPROM映像文件必须是256字节: {dir}\\固件 1.bin", "An EEPROM image file must be 256 bytes: {dir}\\固件 1.bin"},
    {"AnIdentityImageOfAnotherSize", "identity write --image \"{dir}\\固件 1.bin\"\n", 2, "identity write",
     u8"标识映像文件必须是32字节: {dir}\\固件 1.bin", "An identity image file must be 32 bytes: {dir}\\固件 1.bin"},
    {"ARangeTheFileDoesNotFill", "flash write \"{dir}\\固件 1.bin\" --offset 0 --length 1000\n", 2, "flash write",
     u8"文件应为--length的4096个字节: {dir}\\固件 1.bin", "The file must hold the 4096 bytes of --length: {dir}\\固件 1.bin"},
    {"AnOutputsFolderMissing", "flash id\nflash read {dir}\\nowhere\\out.bin\n", 3, "flash read",
     u8"创建/打开文件出错: {dir}\\nowhere\\out.bin", "Cannot create or open the file: {dir}\\nowhere\\out.bin"},
    {"AnOutputThatIsAFolder", "eeprom dump {dir}\n", 2, "eeprom dump", u8"写文件失败: {dir}: 这是文件夹,不是文件",
     "Cannot write the file: {dir}: This is a folder, not a file"},
};

class FileCheck : public testing::TestWithParam<FileCheckCase> {};

TEST_P(FileCheck, StopsTheRunBeforeTheBoardIsTouched)
{
    const FileCheckCase &c = GetParam();
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + u8"\\固件 1.bin", FlashPattern(300));
    WriteFileBytes(TestDir() + "\\big.bin", FlashPattern(0x10001));
    WriteFileBytes(StationPath(), Expanded(std::string(kBurn) + c.file));
    const std::string place = StationPath() + ":" + std::to_string(c.line) + ": " + c.command;
    const std::string stopped = place + InFace(u8"的文件不能用, run没有开始, 没有操作评估板\r\n",
                                               " cannot use its file; the run did not start and the board was not touched\r\n");
    for (const char *line : {"run {dir}\\station.txt", "run {dir}\\station.txt --check"}) {
        SCOPED_TRACE(line);
        ConsoleRun run = RunOnBoard(Expanded(line));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.rfind(Expanded(InFace(c.chinese, c.english)), 0), 0u) << run.err;
        ASSERT_GE(run.err.size(), stopped.size());
        EXPECT_EQ(run.err.substr(run.err.size() - stopped.size()), stopped);
        EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
    }
    ConsoleRun json = RunOnBoard(Expanded("--json run {dir}\\station.txt"));
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_NE(json.out.find(",\"failed_line\":" + std::to_string(c.line) + ",\"failed_command\":\"" + c.command + "\","),
              std::string::npos)
        << json.out;
}

INSTANTIATE_TEST_SUITE_P(Lines, FileCheck, testing::ValuesIn(kFileChecks),
                         [](const testing::TestParamInfo<FileCheckCase> &info) { return std::string(info.param.name); });

// A path past the limit is found before the board, and said cut.
TEST(FileCheck, APathPastTheLimitIsCutInTheMessage)
{
    UseBoard(EepromBoard());
    const std::string out = TestDir() + "\\" + std::string(600000, 'p') + ".bin";
    WriteFileBytes(StationPath(), std::string(kBurn) + "eeprom dump " + out + "\n");
    ConsoleRun run = RunOnBoard(Expanded("run {dir}\\station.txt"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, InFace(u8"文件路径太长: ", "The file path is too long: ") + out.substr(0, 100) +
                           InFace(u8"…(共", "... (") + std::to_string(out.size()) + InFace(u8"个字符)", " characters)") +
                           "\r\n" + StationPath() +
                           InFace(u8":2: eeprom dump的文件不能用, run没有开始, 没有操作评估板\r\n",
                                  ":2: eeprom dump cannot use its file; the run did not start and the board was not touched\r\n"));
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// --check of a good file: exit 0, the note, and nothing done.
TEST(FileCheck, OfAGoodFileTouchesNothing)
{
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + u8"\\固件 1.bin", FlashPattern(300));
    WriteFileBytes(StationPath(), Expanded(std::string(kBurn) + "flash write \"{dir}\\固件 1.bin\" --erase\n"
                                                                "eeprom dump {dir}\\e.bin\n"));
    ConsoleRun run = RunOnBoard(Expanded("run --check {dir}\\station.txt"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, StationPath() + InFace(u8": 3个命令检查通过, 没有操作评估板\r\n",
                                              ": 3 command(s) checked, nothing wrong found; the board was not touched\r\n"));
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
    EXPECT_FALSE(FileExists(TestDir() + "\\e.bin"));
}

}  // namespace
