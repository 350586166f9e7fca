// qz573: each command checks its command line, makes sure the device
// library can be had, opens the chip as 打开设备 does, does its work and
// closes the chip again.
#include "cli/cli.h"
#include "device/chip_connection.h"
#include "device/device_library.h"
#include "device/device_state.h"
#include "device/qz573dll.h"
#include "features/interrupt/interrupt_routine.h"

// clang-format off
const CommandForm kCommands[] = {
    {"info", NULL, "qz573 [-d N] info", 0, 0, 0, ParseNothing, RunInfo},
    {"io", "read", "qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]",
     OPTION_WIDTH | OPTION_DIRECT, 1, 0, ParseIoAccess, RunIoRead},
    {"io", "write", "qz573 [-d N] io write ADDR VALUE [-w 1|2|4] [--direct]",
     OPTION_WIDTH | OPTION_DIRECT, 2, 0, ParseIoAccess, RunIoWrite},
    {"config", "read", "qz573 [-d N] config read ADDR", 0, 1, 0, ParseConfigAccess, RunConfigRead},
    {"config", "write", "qz573 [-d N] config write ADDR VALUE", 0, 2, 0, ParseConfigAccess, RunConfigWrite},
    {"eeprom", "read", "qz573 [-d N] eeprom read ADDR", 0, 1, 0, ParseEepromAccess, RunEepromRead},
    {"eeprom", "write", "qz573 [-d N] eeprom write ADDR VALUE", 0, 2, 0, ParseEepromAccess, RunEepromWrite},
    {"eeprom", "dump", "qz573 [-d N] eeprom dump FILE", 0, 1, 0, ParseFileArgument, RunEepromDump},
    {"eeprom", "load", "qz573 [-d N] eeprom load FILE", 0, 1, 0, ParseFileArgument, RunEepromLoad},
    {"identity", "show", "qz573 [-d N] identity show", 0, 0, 0, ParseNothing, RunIdentityShow},
    {"identity", "write", "qz573 [-d N] identity write VID DID RID SVID SID", 0, 5, 0, ParseIdentity,
     RunIdentityWrite},
    {"spi", "set", "qz573 [-d N] spi set [--lines 3|4] [--clock 31.3|15.6]",
     OPTION_LINES | OPTION_CLOCK, 0, 0, ParseSpiSet, RunSpiSet},
    {"flash", "id", "qz573 [-d N] flash id", 0, 0, 0, ParseNothing, RunFlashId},
    {"flash", "read", "qz573 [-d N] flash read FILE", 0, 1, 0, ParseFileArgument, RunFlashRead},
    {"flash", "erase", "qz573 [-d N] flash erase", 0, 0, 0, ParseNothing, RunFlashErase},
    {"flash", "write", "qz573 [-d N] flash write FILE [--erase]", OPTION_ERASE, 1, 0,
     ParseFileArgument, RunFlashWrite},
    {"flash", "verify", "qz573 [-d N] flash verify FILE", 0, 1, 0, ParseFileArgument, RunFlashVerify},
    {"interrupt", NULL, "qz573 [-d N] interrupt [COUNT]", 0, 0, 1, ParseInterruptCount, RunInterrupt},
    {"selftest", NULL, "qz573 [-d N] selftest", 0, 0, 0, ParseNothing, RunSelftest},
};
// clang-format on
const int kCommandCount = sizeof kCommands / sizeof kCommands[0];

bool ParseNothing(Request &request)
{
    (void)request;
    return true;
}

// 打开设备's sequence: the open, both versions, the interrupt line, the I/O
// base, and the interrupt routine once the base is known. The failures of
// the line and the base are said; they do not undo the open.
static ChipOpening OpenAsTheMainWindowDoes(ULONG device)
{
    ChipOpening opening = {};
    if (!OpenChip(device))
        return opening;
    opening.opened = true;
    opening.dllVersion = QZ573GetVersion();
    opening.driverVersion = QZ573GetDrvVersion();
    opening.lineKnown = QZ573mGetIntLine(g_deviceIndex, &opening.line) != FALSE;
    if (!opening.lineKnown)
        PrintMessage(TEXT_NO_INT_LINE);
    opening.baseKnown = QZ573mGetIoBaseAddr(g_deviceIndex, &g_ioBase) != FALSE;
    if (!opening.baseKnown)
        PrintMessage(TEXT_NO_IO_BASE);
    QZ573mSetIntRoutine(g_deviceIndex, InterruptRoutine);
    return opening;
}

bool RequireIoBase(const ChipOpening &opening)
{
    // Its failure was said at the open.
    return opening.baseKnown;
}

int main(int argc, char **argv)
{
    LeaveCurrentFolderOutOfLibrarySearch();
    Request request;
    int parsed = ParseCommandLine(argc, argv, request);
    if (parsed != EXIT_DONE)
        return parsed < 0 ? EXIT_DONE : parsed;

    WatchInterrupts();
    if (!DeviceLibraryUsable()) {
        PrintMessage(TEXT_NO_LIBRARY);
        return EXIT_NO_LIBRARY;
    }
    if (request.hardware) {
        LibraryDescription library;
        DescribeLibrary(&library);
        if (library.simulated) {
            PrintMessage("加载的QZ573DLL.DLL是" TEXT_SIMULATED_BOARD ", 不是厂商的库: %s", library.path);
            return EXIT_NO_LIBRARY;
        }
    }
    ChipOpening opening = OpenAsTheMainWindowDoes(request.device);
    if (!opening.opened && request.command->run != RunSelftest) {
        PrintMessage(TEXT_OPEN_FAILED, (int)request.device);
        return EXIT_FAILED;
    }
    int result = request.command->run(request, opening);
    if (opening.opened)
        CloseChip();
    return result;
}
