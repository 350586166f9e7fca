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
     "BF 48 BF 48\r\n", InFace(u8"EEPROM中没有标识映像\r\n{file}:3: 命令失败 (退出码1), run停止\r\n", "The EEPROM holds no identity image.\r\n{file}:3: the command failed (exit code 1); run stopped.\r\n"),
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
     InFace("{file}:1: run文件中不能再有run。用法: qz573 [-d N] run FILE|-\r\n",
            "{file}:1: A run file cannot run another run file. Usage: qz573 [-d N] run FILE|-\r\n")},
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
    ConsoleRun run = RunOnBoard(u8"--utf8 run " + station);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.rawErr, InFace(u8"擦除FLASH成功\r\n写FLASH完成\r\n校验FLASH成功\r\nEEPROM映像文件必须是256字节: ", "Flash erased.\r\nFlash written.\r\nFlash verified.\r\nAn EEPROM image file must be 256 bytes: ") + image +
                              "\r\n" + station + InFace(u8":3: 命令失败 (退出码1), run停止\r\n", ":3: the command failed (exit code 1); run stopped.\r\n"));
    EXPECT_TRUE(SameBytes(ReadFlash().substr(0, 300), FlashPattern(300))) << "the file was read";

    run = RunOnBoard("--json run " + station);
    EXPECT_EQ(run.exitCode, 1);
    const std::string verified = R"({"line":2,"command":"flash verify","chip":0,"ok":true,"file":")" +
                                 JsonText(image) + R"(","bytes":300,"seconds":S})" "\r\n";
    EXPECT_NE(WithSeconds(run.out).find(verified), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("error":")" + JsonText(station) + ":3: " +
                           JsonText(InFace(u8"EEPROM映像文件必须是256字节", "An EEPROM image file must be 256 bytes"))),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"(,"code":"eeprom-image-size","exit":1})"), std::string::npos) << run.out;
}

// The calls past a process's open sequence and before its close, without
// the routine's and the reads an EEPROM refused in its write cycle (how
// many is the board's time).
std::vector<std::string> WorkOf(const std::vector<std::string> &trace)
{
    std::vector<std::string> work;
    for (const std::string &line : trace)
        if (line.find("out=-) = 0x0") == std::string::npos && line.rfind("QZ573mOpenDevice(", 0) != 0 && line.rfind("QZ573GetVersion(", 0) != 0 &&
            line.rfind("QZ573GetDrvVersion(", 0) != 0 && line.rfind("QZ573mGetIntLine(", 0) != 0 &&
            line.rfind("QZ573mGetIoBaseAddr(", 0) != 0 && line.rfind("QZ573mSetIntRoutine(", 0) != 0 &&
            line.rfind("QZ573mCloseDevice(", 0) != 0 && line.rfind("irq: ", 0) != 0)
            work.push_back(line);
    return work;
}

// The README's station in one run: the chip opened once, the routine
// registered once, and past them the very calls the four commands make
// each in a process of its own, with the same output.
TEST(Station, InOneRunMakesTheCallsOfItsCommandsAlone)
{
    const std::vector<std::string> commands = {"selftest", "identity write 5730 0573 01 5730 1003",
                                               "flash write {dir}\\image.bin --erase", "flash verify {dir}\\image.bin"};
    auto layOut = [] {
        UseBoard(EepromBoard());
        for (const char *part : {"-eeprom.bin", "-flash.bin", "-state.bin"})
            DeleteFileA((TestDir() + "\\chip0" + part).c_str());
        DeleteFileA(TracePath().c_str());
        WriteEeprom(0, BytesFromHex(kImage) + std::string(16, '\0'));
        WriteFileBytes(TestDir() + "\\image.bin", FlashPattern(5000));
    };
    layOut();
    std::string out, err;
    for (const std::string &command : commands) {
        ConsoleRun alone = RunOnBoard(command);
        ASSERT_EQ(alone.exitCode, 0) << command << ": " << alone.err;
        out += alone.out;
        err += alone.err;
    }
    const std::vector<std::string> aloneTrace = TraceLines();
    EXPECT_EQ(Count(aloneTrace, "QZ573mOpenDevice("), 4);

    layOut();
    std::string file;
    for (const std::string &command : commands)
        file += command + "\r\n";
    WriteFileBytes(StationPath(), Expanded(file));
    ConsoleRun run = RunOnBoard("run {dir}\\station.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, err);
    const std::vector<std::string> trace = TraceLines();
    OpenedOnceEach(trace, {0});
    EXPECT_EQ(Count(trace, "QZ573mSetIntRoutine("), 1);
    EXPECT_EQ(WorkOf(trace), WorkOf(aloneTrace));
    EXPECT_TRUE(SameBytes(ReadFlash().substr(0, 5000), FlashPattern(5000)));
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
    EXPECT_EQ(run.err, Expanded(InFace(u8"无法打开设备3,请确保设备已经插入\r\n{file}:2: 命令失败 (退出码1), run停止\r\n", "Cannot open device 3. Make sure the board is plugged in.\r\n{file}:2: the command failed (exit code 1); run stopped.\r\n")));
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
     R"("seconds":S,"error":"{file}:2: {no image}","code":"identity-missing","exit":1})" "\r\n"},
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
}

INSTANTIATE_TEST_SUITE_P(Lines, JsonRun, testing::ValuesIn(kJsonCases),
                         [](const testing::TestParamInfo<JsonRunCase> &info) { return std::string(info.param.name); });

}  // namespace
