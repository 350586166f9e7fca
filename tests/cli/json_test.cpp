// qz573 --json: one JSON object on stdout for each command, its keys as
// the README lists them, values in hexadecimal as strings as the text
// output shows them, the error's text and the exit code on a failure; and
// the standard streams as files ("-").
#include <regex>
#include <set>
#include <sstream>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "probe573_version.h"
#include "program_run.h"
#include "test_board.h"

using namespace probe_test;

namespace {

// Runs the console program as a child against a simulated board and compares what it prints, byte
// for byte, with what scripts reading it expect. Most of the checks are rows of a table: a row
// gives a command line, extra board settings and the whole object, and one parameterised test
// prepares the chip, runs the line, blanks out the time taken and compares the rest. The tests
// after the table cover what it can't hold: raw bytes through the standard streams, help and
// version, refused files, usage errors and overlong words. Several also look at the simulator's
// trace, to show that a refused command stopped before the library or the flash was reached. The
// last test runs no program and compares the catalogue sources with the README.
struct JsonCase {
    const char *name;
    const char *line;  // --json is added
    const char *out;   // the object; "seconds":S stands for the time taken
    // Rows that stop after the object expect success. A row that sets a later field has to spell
    // this one out too, since the values are given by position.
    long exitCode = 0;
    // Extra board settings for this row's run; empty leaves the board as EepromBoard() describes
    // it.
    const char *board = "";
    bool image = false;  // the EEPROM holds the image of 1A2B 3C4D 05 6E7F 9A8B, the file image.bin 3 bytes
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside JsonCase.
// Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const JsonCase &c, std::ostream *os) { *os << c.name; }

// The first 16 bytes of an identity image, each 16-bit value low byte first: 1A2B is the 2b 1a at
// cell 4, 3C4D the 4d 3c at cell 6, 05 is at cell 8, 6E7F at cell 12 and 9A8B at cell 14. The rows
// that read or verify from cell 4 depend on this layout.
const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a";

const JsonCase kCases[] = {
    {"Info", "info",
     R"({"command":"info","chip":0,"ok":true,"library":"{lib}","simulated_board":true,"dll_version":"0000001A","driver_version":"00000020","irq_line":"05",)"
     R"("io_base":"D000","vid":"5730","did":"0573","rid":"01","svid":"5730","sid":"0001","seconds":S})"},
    {"IoRead", "io read f0 -w 2",
     R"({"command":"io read","chip":0,"ok":true,"port":"D0F0","width":2,"value":"8000","seconds":S})"},
    {"IoWriteOnChip3", "-d 3 io write 10 5a",
     R"({"command":"io write","chip":3,"ok":true,"port":"D310","width":1,"value":"5A","written":true,"seconds":S})"},
    {"ConfigRead", "config read 0 -w 4",
     R"({"command":"config read","chip":0,"ok":true,"address":"00","width":4,"value":"05735730","seconds":S})"},
    {"ConfigWrite", "config write 40 a5",
     R"({"command":"config write","chip":0,"ok":true,"address":"40","width":1,"value":"A5","written":true,"seconds":S})"},
    {"EepromRead", "eeprom read 4", R"({"command":"eeprom read","chip":0,"ok":true,"address":"04","value":"2B","seconds":S})",
     0, "", true},
    {"EepromWrite", "eeprom write 7 5a",
     R"({"command":"eeprom write","chip":0,"ok":true,"address":"07","value":"5A","written":true,"verified":true,)"
     R"("seconds":S})"},
    // A part that keeps its byte: the difference, as a flash verify gives it.
    {"EepromWriteOnAProtectedPart", "eeprom write 7 5a",
     R"({"command":"eeprom write","chip":0,"ok":false,"address":"07","value":"5A","written":true,"verified":false,)"
     R"("first":"07","expected":"5A",)"
     R"("found":"FF","differing":1,"seconds":S,)"
     R"("error":"\u6821\u9a8cEEPROM\u5931\u8d25,\u5730\u574007: \u5e94\u4e3a5A,\u8bfb\u51faFF,\u51711\u4e2a\u5b57\u8282\u4e0d\u540c,\u53ef\u80fdEEPROM\u5199\u4fdd\u62a4","code":"eeprom-write-protected","exit":1})",
     1, "[chip0]\neeprom_wp = yes\n"},
    {"IdentityShow", "identity show",
     R"({"command":"identity show","chip":0,"ok":true,"vid":"1A2B","did":"3C4D","rid":"05","svid":"6E7F",)"
     R"("sid":"9A8B","seconds":S})",
     0, "", true},
    {"IdentityShowWithoutAnImage", "identity show",
     R"({"command":"identity show","chip":0,"ok":false,"seconds":S,)"
     R"("error":"EEPROM\u4e2d\u6ca1\u6709\u6807\u8bc6\u6620\u50cf","code":"identity-missing","exit":1})",
     1},
    {"IdentityWrite", "identity write 5730 0573 01 5730 1003",
     R"({"command":"identity write","chip":0,"ok":true,"vid":"5730","did":"0573","rid":"01","svid":"5730",)"
     R"("sid":"1003","written":true,"verified":true,"seconds":S})"},
    {"SpiSet", "spi set --lines 4",
     R"({"command":"spi set","chip":0,"ok":true,"lines":4,"clock":"31.3","written":true,"seconds":S})"},
    {"FlashId", "flash id", R"({"command":"flash id","chip":0,"ok":true,"id":"BF 48 BF 48","seconds":S})"},
    {"FlashErase", "flash erase", R"({"command":"flash erase","chip":0,"ok":true,"erased":true,"seconds":S})"},
    // Another part: its id beside the refusal.
    {"FlashEraseOfAnotherPart", "flash erase",
     R"({"command":"flash erase","chip":0,"ok":false,"id":"BF 49 BF 49","seconds":S,"error":")"
     R"(FLASH\u7684\u6807\u8bc6\u4e3aBF 49 BF 49,\u4e0d\u662f25VF512(BF 48),\u672a\u64cd\u4f5c;\u52a0--force\u4ecd\u7136\u64cd\u4f5c","code":"wrong-flash","exit":1})",
     1, "[chip0]\nspi_id = bf 49\n"},
    {"FlashRead", "flash read {dir}\\flash.bin",
     R"({"command":"flash read","chip":0,"ok":true,"file":"{dir}\\flash.bin","bytes":65536,"seconds":S})"},
    {"FlashWrite", "flash write {dir}\\image.bin --erase",
     R"({"command":"flash write","chip":0,"ok":true,"file":"{dir}\\image.bin","bytes":3,"erase":true,"erased":true,"written":true,)"
     R"("verified":true,"seconds":S})",
     0, "", true},
    // A part still protected since power-up refuses the write: nothing was
    // written, so nothing is said verified.
    {"FlashWriteOnAProtectedPart", "flash write {dir}\\image.bin",
     R"({"command":"flash write","chip":0,"ok":false,"file":"{dir}\\image.bin","bytes":3,"erase":false,"written":false,)"
     R"("seconds":S,"error":"\u5199FLASH\u5931\u8d25: FLASH\u5199\u4fdd\u62a4,\u64e6\u9664\u540e\u624d\u80fd\u5199",)"
     R"("code":"flash-write-protected","exit":1})",
     1, "", true},
    // The flash as shipped holds FF where the image has 01 02 03.
    {"FlashVerifyThatDiffers", "flash verify {dir}\\image.bin",
     R"({"command":"flash verify","chip":0,"ok":false,"file":"{dir}\\image.bin","bytes":3,"first":"0000",)"
     R"("expected":"01","found":"FF","differing":3,"seconds":S,"error":"\u6821\u9a8cFLASH\u5931\u8d25,)"
     R"(\u5730\u57400000: \u5e94\u4e3a01,\u8bfb\u51faFF,\u51713\u4e2a\u5b57\u8282\u4e0d\u540c","code":"flash-verify-failed","exit":1})",
     1, "", true},
    {"FlashWriteOfAnEmptyFile", "flash write {dir}\\empty.bin --erase",
     R"({"command":"flash write","chip":0,"ok":false,"file":"{dir}\\empty.bin","bytes":0,"erase":true,"seconds":S,)"
     R"("error":"\u6587\u4ef6\u4e3a\u7a7a: {dir}\\empty.bin","code":"file-empty","exit":1})",
     1, "", true},
    {"EepromDumpAsData", "eeprom dump", nullptr},
    // A range: its bounds beside the file, the difference at its cell.
    {"EepromDumpOfARange", "eeprom dump --offset 4 --length 3",
     R"({"command":"eeprom dump","chip":0,"ok":true,"offset":"04","length":"03","data":"2B1A4D","seconds":S})", 0, "",
     true},
    {"EepromVerifyOfARangeThatDiffers", "eeprom verify {dir}\\image.bin --offset 4",
     R"({"command":"eeprom verify","chip":0,"ok":false,"file":"{dir}\\image.bin","bytes":3,"offset":"04",)"
     R"("length":"03","first":"04","expected":"01","found":"2B","differing":3,"seconds":S,)"
     R"("error":"\u6821\u9a8cEEPROM\u5931\u8d25,\u5730\u574004: \u5e94\u4e3a01,\u8bfb\u51fa2B,\u51713\u4e2a\u5b57\u8282\u4e0d\u540c","code":"eeprom-verify-failed","exit":1})",
     1, "", true},
    {"FlashReadOfARange", "flash read {dir}\\part.bin --offset 100 --length 20",
     R"({"command":"flash read","chip":0,"ok":true,"file":"{dir}\\part.bin","bytes":32,"offset":"0100",)"
     R"("length":"0020","seconds":S})"},
    {"IdentityWriteOfAFileNotAnImage", "identity write --image {dir}\\image.bin",
     R"({"command":"identity write","chip":0,"ok":false,"file":"{dir}\\image.bin","bytes":3,"seconds":S,)"
     R"("error":"\u6807\u8bc6\u6620\u50cf\u6587\u4ef6\u5fc5\u987b\u662f32\u5b57\u8282: {dir}\\image.bin","code":"identity-image-size","exit":1})",
     1, "", true},
    {"Interrupt", "interrupt 2", R"({"command":"interrupt","chip":0,"ok":true,"pulses":2,"interrupts":2,"seconds":S})"},
    {"InterruptNotWired", "interrupt 2",
     R"({"command":"interrupt","chip":0,"ok":false,"pulses":2,"interrupts":0,"seconds":S,"error":)"
     R"("\u8bf7\u786e\u4fddINT#\u4e0eA15\u8fde\u63a5,\u5426\u5219\u5c06\u4e0d\u4f1a\u4ea7\u751f\u4e2d\u65ad",)"
     R"("code":"interrupt-missing","exit":1})",
     1, "[chip0]\nint_wired = no\n"},
    {"Selftest", "selftest",
     R"({"command":"selftest","chip":0,"ok":true,"library":"{lib}","simulated_board":true,"checks":[{"name":"open","ok":true,"code":"passed"},{"name":"config","ok":true,"code":"passed"},)"
     R"({"name":"eeprom","ok":true,"code":"passed"},{"name":"identity","ok":true,"code":"passed"},{"name":"flash","ok":true,"code":"passed"},)"
     R"({"name":"interrupt","ok":true,"code":"passed"}],"seconds":S})",
     0, "", true},
    {"SelftestOfAWrongFlash", "selftest",
     R"({"command":"selftest","chip":0,"ok":false,"library":"{lib}","simulated_board":true,"checks":[{"name":"open","ok":true,"code":"passed"},{"name":"config","ok":true,"code":"passed"},)"
     R"({"name":"eeprom","ok":true,"code":"passed"},{"name":"identity","ok":true,"code":"passed"},{"name":"flash","ok":false,"code":"wrong-flash","reason":)"
     R"j("FLASH\u7684\u6807\u8bc6\u4e3aBF 49 BF 49,\u4e0d\u662f25VF512(BF 48)","expected":"BF 48 BF 48",)j"
     R"("found":"BF 49 BF 49"},{"name":"interrupt","ok":true,"code":"passed"}],"seconds":S,"error":"flash: )"
     R"j(FLASH\u7684\u6807\u8bc6\u4e3aBF 49 BF 49,\u4e0d\u662f25VF512(BF 48)","code":"wrong-flash","exit":1})j",
     1, "[chip0]\nspi_id = bf 49\n", true},
    // Each failed check's reason, and what it compared, in the array; the
    // errors joined in "error".
    {"SelftestWithSeveralChecksFailing", "selftest",
     R"({"command":"selftest","chip":0,"ok":false,"library":"{lib}","simulated_board":true,"checks":[{"name":"open","ok":true,"code":"passed"},{"name":"config","ok":true,"code":"passed"},)"
     R"({"name":"eeprom","ok":false,"code":"eeprom-read-failed","reason":"\u8bfbEEPROM\u5931\u8d25,\u53ef\u80fdEEPROM\u635f\u574f\u6216\u6ca1\u6709\u8fde\u63a5"},)"
     R"({"name":"identity","ok":true,"code":"eeprom-check-failed","skipped":true,"reason":"EEPROM\u4e0d\u53ef\u8bfb"},)"
     R"j({"name":"flash","ok":false,"code":"flash-not-found","reason":"FLASH\u5df2\u7ecf\u635f\u574f,\u6216\u8005\u6ca1\u6709\u8fde\u63a5 (FF FF FF FF)",)j"
     R"("expected":"BF 48 BF 48","found":"FF FF FF FF"},)"
     R"({"name":"interrupt","ok":false,"code":"interrupt-missing","reason":"\u8bf7\u786e\u4fddINT#\u4e0eA15\u8fde\u63a5,\u5426\u5219\u5c06\u4e0d\u4f1a\u4ea7\u751f\u4e2d\u65ad",)"
     R"("expected":"1","found":"0"}],"seconds":S,)"
     R"("error":"eeprom: \u8bfbEEPROM\u5931\u8d25,\u53ef\u80fdEEPROM\u635f\u574f\u6216\u6ca1\u6709\u8fde\u63a5; )"
     R"j(flash: FLASH\u5df2\u7ecf\u635f\u574f,\u6216\u8005\u6ca1\u6709\u8fde\u63a5 (FF FF FF FF); )j"
     R"(interrupt: \u8bf7\u786e\u4fddINT#\u4e0eA15\u8fde\u63a5,\u5426\u5219\u5c06\u4e0d\u4f1a\u4ea7\u751f\u4e2d\u65ad",)"
     R"("code":"eeprom-read-failed","exit":1})",
     1, "[chip0]\neeprom = no\nflash = no\nint_wired = no\n"},
    {"SelftestWithoutAChip", "-d 5 selftest",
     R"({"command":"selftest","chip":5,"ok":false,"library":"{lib}","simulated_board":true,"checks":[{"name":"open","ok":false,"code":"open-failed","reason":)"
     R"("\u65e0\u6cd5\u6253\u5f00\u8bbe\u59075,\u8bf7\u786e\u4fdd\u8bbe\u5907\u5df2\u7ecf\u63d2\u5165"},)"
     R"({"name":"config","ok":true,"code":"device-not-open","skipped":true,"reason":"\u8bbe\u59075\u6ca1\u6709\u6253\u5f00"},)"
     R"({"name":"eeprom","ok":true,"code":"device-not-open","skipped":true,"reason":"\u8bbe\u59075\u6ca1\u6709\u6253\u5f00"},)"
     R"({"name":"identity","ok":true,"code":"device-not-open","skipped":true,"reason":"\u8bbe\u59075\u6ca1\u6709\u6253\u5f00"},)"
     R"({"name":"flash","ok":true,"code":"device-not-open","skipped":true,"reason":"\u8bbe\u59075\u6ca1\u6709\u6253\u5f00"},)"
     R"({"name":"interrupt","ok":true,"code":"device-not-open","skipped":true,"reason":"\u8bbe\u59075\u6ca1\u6709\u6253\u5f00"}],)"
     R"("seconds":S,"error":"open: \u65e0\u6cd5\u6253\u5f00\u8bbe\u59075,\u8bf7\u786e\u4fdd\u8bbe\u5907)"
     R"(\u5df2\u7ecf\u63d2\u5165","code":"open-failed","exit":1})",
     1},
    {"NoChip", "-d 5 flash erase",
     R"({"command":"flash erase","chip":5,"ok":false,"seconds":S,"error":)"
     R"("\u65e0\u6cd5\u6253\u5f00\u8bbe\u59075,\u8bf7\u786e\u4fdd\u8bbe\u5907\u5df2\u7ecf\u63d2\u5165","code":"open-failed","exit":1})",
     1},
};

// A path as a JSON string's text: each backslash doubled.
std::string JsonPath(const std::string &path)
{
    // Nothing but the backslash is escaped, so this suits paths of plain ASCII without quotes: the
    // three characters a\b become the four a\\b. Text with other characters goes through Quoted
    // instead.
    std::string text;
    for (char c : path)
        text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

// The fixture holds no state of its own; whatever a row needs is set up in the test body from its
// JsonCase.
class Json : public testing::TestWithParam<JsonCase> {};

TEST_P(Json, IsOneObjectOnStdout)
{
    const JsonCase &c = GetParam();
    // The board is set before anything is stored in its EEPROM or flash. Rows without an image
    // rely on the EEPROM being all FF here: the protected write finds FF at cell 07 and the full
    // dump expects nothing else.
    UseBoard(EepromBoard());
    if (c.image) {
        // The 16 zero bytes fill the image up to 32 bytes, the size an identity image file must
        // have.
        WriteEeprom(0, BytesFromHex(kImage) + std::string(16, '\0'));
        // Three bytes that differ from a blank flash (FF) and from cells 4 to 6 of the EEPROM
        // image (2B 1A 4D), so both verify rows report 3 differing bytes, with 01 expected at the
        // first.
        WriteFileBytes(TestDir() + "\\image.bin", "\x01\x02\x03");
        // For the row whose write must be refused for an empty file, even with --erase given.
        WriteFileBytes(TestDir() + "\\empty.bin", "");
    }
    // --json goes at the end of the line here, while other tests put it first or in the middle.
    // The line is passed on with its {dir} as written; only the expected object is expanded below.
    ConsoleRun run = RunOnBoard(std::string(c.line) + " --json", c.board);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // The time differs from run to run, so it is replaced, but its form is still checked: 0.05
    // becomes S, while 0.123 would leave S3 and a whole number would stay as it is, and both fail
    // the comparison.
    std::string out = std::regex_replace(run.out, std::regex("\"seconds\":[0-9]+\\.[0-9][0-9]"), "\"seconds\":S");
    // A null object marks the full EEPROM dump, whose data is too long to write into the table.
    // The branch has to return before the string below is built from c.out, which must not be null
    // there.
    if (!c.out) {  // the 256 bytes in a row of hex digits
        // 256 cells of FF at two digits each give the 512 F's.
        EXPECT_EQ(out, R"({"command":"eeprom dump","chip":0,"ok":true,"data":")" + std::string(512, 'F') +
                           R"(","seconds":S})" "\r\n");
        return;
    }
    std::string expected = c.out;
    // Each pass replaces the first placeholder left and searches again from the start, which ends
    // only because the inserted path doesn't contain {dir} itself. The path is inserted with its
    // backslashes doubled, as the program prints it; the 5 is the length of the placeholder.
    for (size_t at; (at = expected.find("{dir}")) != std::string::npos;)
        expected.replace(at, 5, JsonPath(TestDir()));
    // The same for the library's path, whose placeholder also has 5 characters.
    for (size_t at; (at = expected.find("{lib}")) != std::string::npos;)
        expected.replace(at, 5, JsonPath(SimulatorLibrary()));
    // The comparison covers the whole output, so the order of the keys, a missing or additional
    // key and any stray text before or after the object all count. A key added to a command's
    // output has to be added to each of its rows.
    EXPECT_EQ(out, expected + "\r\n");
    EXPECT_EQ(run.out.find_first_of("\x80\xff"), std::string::npos) << "ASCII only";
}

// A row's name becomes the last part of the test's name, as in
// Commands/Json.IsOneObjectOnStdout/Info. GoogleTest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, Json, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<JsonCase> &info) { return std::string(info.param.name); });

// "-" as FILE: raw bytes through standard input and output.
TEST(StandardStreams, CarryTheImagesRaw)
{
    UseBoard(EepromBoard());
    // An input of 700 bytes is far shorter than the flash, so the next check can tell the bytes
    // written from those only erased.
    ConsoleRun written = RunConsoleWithInput(Words("flash write - --erase"), FlashPattern(700));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The whole 64 KiB is compared: the 700 bytes of the pattern, then 64836 bytes of FF that
    // --erase must have left behind.
    EXPECT_TRUE(SameBytes(ReadFlash(), FlashPattern(700) + std::string(0x10000 - 700, '\xff')));

    // Without a length the read gives the entire flash, not just the 700 bytes written before.
    ConsoleRun read = RunConsole(Words("flash read -"));
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // rawOut and not out is compared, because these are arbitrary bytes and not text.
    EXPECT_TRUE(SameBytes(read.rawOut, ReadFlash()));

    // A verify compares as many bytes as it is given, so the 700 bytes pass although the flash is
    // larger.
    ConsoleRun verified = RunConsoleWithInput(Words("flash verify -"), FlashPattern(700));
    EXPECT_EQ(verified.exitCode, 0) << verified.err;

    // 256 bytes fill the EEPROM exactly; a file of 300 is refused in RefusedFiles below.
    ConsoleRun loaded = RunConsoleWithInput(Words("eeprom load -"), FlashPattern(256));
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    // Compared as hex text, so that a failure prints readable bytes.
    EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(FlashPattern(256)));

    // With "-" the dump writes the cells themselves. Without a file, as in the table above, --json
    // gives them as hex digits in the object.
    ConsoleRun dumped = RunConsole(Words("eeprom dump -"));
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(HexBytes(dumped.rawOut), HexBytes(FlashPattern(256)));
}

// Both commands ask for an erase, which would destroy the flash's contents before the write could
// fail. The size of the input therefore has to be judged first.
TEST(StandardStreams, AnEmptyOrLongInputIsRefusedBeforeTheBoardIsTouched)
{
    UseBoard(EepromBoard());
    ConsoleRun empty = RunConsoleWithInput(Words("flash write - --erase"), "");
    EXPECT_EQ(empty.exitCode, 1);
    // The message names the input "-", as it was given on the command line.
    EXPECT_EQ(empty.err, u8"文件为空: -\r\n");
    // 0x10001 is 65537 bytes, one more than the 65536 the flash holds.
    ConsoleRun tooLong = RunConsoleWithInput(Words("flash write - --erase"), std::string(0x10001, '\0'));
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_EQ(tooLong.err, u8"只能打开小于64K的文件: -\r\n");
    // Both runs add to the same trace, so one look at the end covers the two of them.
    EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased";
}

// UTF-8 text as a JSON string as qz573 writes it, quotes included.
std::string Quoted(const std::string &utf8) { return "\"" + JsonText(utf8) + "\""; }

// The text's lines as a JSON array of strings.
std::string JsonLines(const std::string &text)
{
    // The text a, a blank line and b gives ["a","","b"]: blank lines are kept as empty strings,
    // while the newline at the very end adds no element. Carriage returns are removed first, or
    // each string would end in one. Empty text gives [].
    std::string array = "[";
    std::istringstream in(WithoutCr(text));
    std::string line;
    for (bool first = true; std::getline(in, line); first = false)
        array += (first ? "" : ",") + Quoted(line);
    return array + "]";
}

// --help and --version with --json: one object, the help's lines as the
// text has them and the commands shown, without the library.
TEST(HelpAndVersion, AreJsonToo)
{
    UseBoard(EepromBoard());
    // -d stands after --version and its chip must still appear in the object. This object and the
    // help's carry no "seconds".
    ConsoleRun run = RunConsole(Words("--json --version -d 3"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, R"({"command":"version","chip":3,"ok":true,"version":")" PROBE_VERSION_TEXT "\"}\r\n");

    run = RunConsole(Words("io read --help --json"));
    EXPECT_EQ(run.exitCode, 0);
    // The expected lines come from running the same help without --json, so the text and the
    // object are held to each other and a change to the help's layout needs no change here. The
    // synopsis, summary and example are written out and do need one.
    EXPECT_EQ(run.out, R"({"command":"help","chip":0,"ok":true,"commands":[{"name":"io read",)"
                       R"("synopsis":"qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]","summary":)" +
                           Quoted(u8"读I/O端口: ADDR为相对I/O基地址的偏移00到FF, --direct为直接地址0000到FFFF; -w为宽度(字节), 默认1") +
                           R"(,"example":"qz573 io read f0 -w 2"}],"lines":)" +
                           JsonLines(RunConsole(Words("io read --help")).out) + "}\r\n");

    run = RunConsole(Words("--json -h"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // The full help is long, so just the two ends of its object and the entry for run are checked,
    // with this as the tail.
    const std::string lines = R"(,"lines":)" + JsonLines(RunConsole(Words("-h")).out) + "}\r\n";
    // An assertion and not an expectation: if the output were shorter than the tail, the unsigned
    // subtraction below would wrap round and substr would throw.
    ASSERT_GT(run.out.size(), lines.size());
    EXPECT_EQ(run.out.substr(run.out.size() - lines.size()), lines) << "the text's lines";
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // output.
    EXPECT_EQ(run.out.rfind(R"({"command":"help","chip":0,"ok":true,"commands":[{"name":"info",)", 0), 0u);
    EXPECT_NE(run.out.find(R"({"name":"run","synopsis":"qz573 [-d N] run FILE|- [--check]",)"), std::string::npos);
    // The first line end found must be the last two characters, so there is none inside the
    // object.
    EXPECT_EQ(run.out.find("\r\n"), run.out.size() - 2) << "one line";
    // The simulator writes its trace file when it is used, so a missing file shows that none of
    // the runs above, with or without --json, got that far.
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// A refused file command and the start of its object. The error text is left out, so a row pins
// down just the fields that name the file.
struct RefusedFileCase {
    const char *line;  // --json is added
    const char *head;  // the object up to "seconds"; {dir} the test's folder
};

// A file command names its file and bytes also when the file is refused:
// bytes the file's size, null when there is none to tell; a command that
// saves names what it would have saved.
TEST(RefusedFiles, AreNamedWithTheirBytes)
{
    // For a load, write or verify, bytes is the file's size: null for a missing file, 300 or 70000
    // for one that is too long. For a dump or read into the missing folder "no" it is what would
    // have been saved, the 256 cells of the EEPROM or the 65536 bytes of the flash.
    const RefusedFileCase cases[] = {
        {"eeprom load {dir}\\none.bin", R"({"command":"eeprom load","chip":0,"ok":false,"file":"{dir}\\none.bin","bytes":null,)"},
        {"eeprom load {dir}\\300.bin", R"({"command":"eeprom load","chip":0,"ok":false,"file":"{dir}\\300.bin","bytes":300,)"},
        {"flash write {dir}\\none.bin --erase",
         R"({"command":"flash write","chip":0,"ok":false,"file":"{dir}\\none.bin","bytes":null,"erase":true,)"},
        {"flash verify {dir}\\70000.bin", R"({"command":"flash verify","chip":0,"ok":false,"file":"{dir}\\70000.bin","bytes":70000,)"},
        {"eeprom dump {dir}\\no\\dump.bin", R"({"command":"eeprom dump","chip":0,"ok":false,"file":"{dir}\\no\\dump.bin","bytes":256,)"},
        {"flash read {dir}\\no\\dump.bin", R"({"command":"flash read","chip":0,"ok":false,"file":"{dir}\\no\\dump.bin","bytes":65536,)"},
    };
    UseBoard(EepromBoard());
    // Each file is over its part's limit: 300 against 256 cells, and 70000 against 65536 bytes.
    WriteFileBytes(TestDir() + "\\300.bin", std::string(300, '\0'));
    WriteFileBytes(TestDir() + "\\70000.bin", std::string(70000, '\0'));
    for (const RefusedFileCase &c : cases) {
        ConsoleRun run = RunOnBoard(std::string(c.line) + " --json");
        EXPECT_EQ(run.exitCode, 1) << c.line;
        std::string head = c.head;
        for (size_t at; (at = head.find("{dir}")) != std::string::npos;)
            head.replace(at, 5, JsonPath(TestDir()));
        // An output shorter than the head makes substr return what there is, so it fails the
        // comparison without throwing.
        EXPECT_EQ(run.out.substr(0, head.size()), head) << c.line;
        EXPECT_NE(run.out.find(R"("exit":1})"), std::string::npos) << c.line;
    }
}

// A usage error's object names the chip -d names, wherever -d stands and
// whatever is wrong before it; null when -d names no number.
TEST(UsageErrors, NameTheChipWhateverTheOrder)
{
    // Each line is wrong in a different place: a chip number that is refused but still reported,
    // an unknown option before -d, a missing address, an unknown command (whose name becomes
    // null), and -d with a word or with nothing after it. In the last two there is no number to
    // report, so the chip is null and not the default 0.
    const std::pair<const char *, const char *> cases[] = {
        {"--json -d 16 info", R"({"command":"info","chip":16,"ok":false,)"},
        {"--json info -x -d 5", R"({"command":"info","chip":5,"ok":false,)"},
        {"io read --json -d 3", R"({"command":"io read","chip":3,"ok":false,)"},
        {"frobnicate --json -d 7", R"({"command":null,"chip":7,"ok":false,)"},
        {"--json -d x info", R"({"command":"info","chip":null,"ok":false,)"},
        {"--json info -d", R"({"command":"info","chip":null,"ok":false,)"},
    };
    UseBoard(EepromBoard());
    for (const auto &c : cases) {
        ConsoleRun run = RunConsole(Words(c.first));
        // Usage errors end with 2, which sets them apart from the 1 of a command that was
        // understood and failed.
        EXPECT_EQ(run.exitCode, 2) << c.first;
        EXPECT_EQ(run.out.substr(0, strlen(c.second)), c.second) << c.first;
        EXPECT_NE(run.out.find(R"("exit":2})"), std::string::npos) << c.first;
    }
    // One check after the loop serves for all the lines, since a single trace file would have been
    // left by any of them.
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

// A word of several KiB in a message (a path, an argument) is cut to its
// start and its length, on stderr and in the JSON object's error; the
// fields keep it whole.
TEST(LongWords, AreCutInMessagesWithTheirLength)
{
    UseBoard(EepromBoard());
    // With more than 5000 characters the path is past what the program accepts, so it is refused
    // for its length before the missing file could matter.
    const std::string file = TestDir() + "\\" + std::string(5000, 'x') + ".bin";
    // The count is taken in bytes, which equals the number of characters in the message as long as
    // the test folder's path is ASCII.
    const std::string length = std::to_string(file.size());
    ConsoleRun run = RunConsole({"flash", "read", file});
    EXPECT_EQ(run.exitCode, 1);
    // The message keeps the first 100 characters, then gives an ellipsis and the length of the
    // whole word, not of the part cut off.
    EXPECT_EQ(run.err, u8"文件路径太长: " + file.substr(0, 100) + u8"…(共" + length + u8"个字符)\r\n");

    run = RunConsole({"flash", "read", file, "--json"});
    EXPECT_EQ(run.exitCode, 1);
    // The path appears twice: whole under "file", where a script may need it, and cut under
    // "error". The 100 characters are counted before the backslashes are doubled, so the cut part
    // can be longer than 100 in the JSON text.
    EXPECT_EQ(std::regex_replace(run.out, std::regex("\"seconds\":[0-9]+\\.[0-9][0-9]"), "\"seconds\":S"),
              R"({"command":"flash read","chip":0,"ok":false,"file":")" + JsonPath(file) +
                  R"(","bytes":65536,"seconds":S,"error":"\u6587\u4ef6\u8def\u5f84\u592a\u957f: )" +
                  JsonPath(file.substr(0, 100)) + R"j(\u2026(\u5171)j" + length +
                  R"j(\u4e2a\u5b57\u7b26)","code":"path-too-long","exit":1})j" "\r\n");

    // A usage error's hint: the word runs to the next blank.
    const std::string option = "--" + std::string(6000, 'z');
    // The option itself has 6002 characters, two dashes and 6000 letters. The message counts 6006
    // because the cut takes the word up to the next blank, including four characters that follow
    // the option directly in the message.
    run = RunConsole({"info", option});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, u8"未知的选项: " + option.substr(0, 100) + u8"…(共6006个字符) qz573 [-d N] info\r\n");
    run = RunConsole({"info", option, "--json"});
    EXPECT_EQ(run.exitCode, 2);
    // The same cut and the same count as on stderr, with the usage hint after them kept whole. No
    // -d was given, so the chip is 0.
    EXPECT_EQ(run.out, R"({"command":"info","chip":0,"ok":false,"error":"\u672a\u77e5\u7684\u9009\u9879: )" +
                           option.substr(0, 100) + R"j(\u2026(\u5171)j" +
                           R"j(6006\u4e2a\u5b57\u7b26) qz573 [-d N] info","code":"usage","exit":2})j" "\r\n");
}

// Every code qz573 can give is in the README's table of failure codes: the
// codes of its own texts and of the outcomes it shares with PROBE573.
TEST(FailureCodes, AreAllListedInTheReadme)
{
    // Read from the source tree, so this test compares the sources as they stand and starts no
    // program.
    const std::string readme = ReadFileBytes(SourceFile("README.md"));
    // Given only by PROBE573: a misaligned address is qz573's usage error,
    // a folder follows the file failure's own text and code.
    const std::set<std::string> windowOnly = {"address-not-word-aligned", "address-not-dword-aligned", "is-folder"};
    // Matches an entry of the form CATALOGUE_TEXT(NAME, 12, "some-code") and captures the code. An
    // entry with other spacing or with capitals in its code isn't matched and so isn't checked.
    const std::regex entry(R"re(CATALOGUE_TEXT\(\w+, \d+, "([a-z0-9-]+)")re");
    size_t listed = 0;
    for (const char *texts : {"catalogue/core.names", "catalogue/console.names"}) {
        const std::string file = ReadFileBytes(SourceFile(texts));
        // The iterator refers into the file's text without copying it, so that string has to stay
        // alive and unchanged through the loop.
        for (std::sregex_iterator at(file.begin(), file.end(), entry), end; at != end; ++at) {
            const std::string code = (*at)[1];
            if (windowOnly.count(code))
                continue;
            // The code must fill a table cell by itself, with backquotes and one blank on each
            // side. A mention in running text, or as part of a longer code, doesn't count.
            EXPECT_NE(readme.find("| `" + code + "` |"), std::string::npos) << code << " of " << texts;
            ++listed;
        }
    }
    // Without this the test would pass having checked nothing if the entries changed their form
    // and the pattern stopped matching. The count is for both files together.
    EXPECT_GT(listed, 0u) << "no code found in the catalogue's files";
}

}  // namespace
