// The demo's board file as scripts/run.sh uses it: copied into a folder of
// its own and named by QZ573SIM_BOARD, its state made beside it at the
// first command. A new user's first commands pass on both chips.
#include <windows.h>

#include "cli_fixture.h"
#include "demo_board.h"
#include "test_board.h"

using namespace probe_test;

TEST(DemoBoard, ComesWithEachChipsIdentityBurned)
{
    std::string board = TestDir() + "\\board.ini";
    std::string ini = ReadFileBytes(SourceFile("demo/QZ573SIM.INI"));
    ASSERT_NE(ini, "");
    WriteFileBytes(board, ini);
    SetEnvironmentVariableA("QZ573SIM_BOARD", board.c_str());

    ExpectDemoBoardAsShipped(ConsoleExe(), TestDir());
    EXPECT_TRUE(FileExists(TestDir() + "\\state\\chip1-eeprom.bin")) << "the state folder beside the board file";
}
