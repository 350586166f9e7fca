// soak_driver.exe FOLDER ACTIONS SEED [SEED ...]
//
// Works the shipped PROBE573.EXE as a user does, ACTIONS actions for each
// seed (each seed in a folder of its own under FOLDER), against the model
// of the board and the program, checking after every action. Prints the
// figures as tab-separated lines on standard output, and each failure (the
// seed, the action number and the actions before it) on standard error.
// Exits 0 when every run passed.
#include <stdio.h>
#include <stdlib.h>

#include <windows.h>

#include <string>
#include <vector>

#include "folder_tree.h"
#include "soak_run.h"

namespace {

// Every message the program can show, and why a user cannot meet the few
// that the soak never sees.
struct Outcome {
    const char *text;    // the text, or its fixed beginning for a composed one
    const char *unseen;  // null: reachable by a user
};

const char kButtonDisabled[] = "its button is disabled whenever it could appear (a safeguard)";

const Outcome kOutcomes[] = {
    {u8"无法加载QZ573的DLL", nullptr},
    {u8"无法打开设备", nullptr},
    {u8"获得中断号失败!", nullptr},
    {u8"获得I/O基址失败!", nullptr},
    {u8"未能成功获得DLL版本号!", "setting a field's text does not fail"},
    {u8"未能成功获得驱动版本号!", "setting a field's text does not fail"},
    {u8"设备%d已经打开 (Open while open)", kButtonDisabled},
    {u8"设备%d没有打开", kButtonDisabled},
    {u8"the status line (a device button while no chip is open)", kButtonDisabled},
    {u8"请选择写入字节,字还是双字!", "one button of an automatic radio group is always checked"},
    {u8"请输入能存储字的起始地址", nullptr},
    {u8"请输入能存储双字的起始地址!", nullptr},
    {u8"请输入地址!", nullptr},
    {u8"请输入端口地址!", nullptr},
    {u8"请输入地址和数据!", nullptr},
    {u8"请输入数据!", nullptr},
    {u8"读数据失败!", nullptr},
    {u8"读数据失败！", nullptr},
    {u8"写数据成功!", nullptr},
    {u8"写数据失败!", nullptr},
    {u8"读EEPROM失败,可能EEPROM损坏或没有连接", nullptr},
    {u8"写EEPROM失败,可能EEPROM损坏或没有连接", nullptr},
    {u8"校验EEPROM失败,地址", "the soak's parts take every write, and the second program works between actions"},
    {u8"写EEPROM完成", nullptr},
    {u8"设置SPI成功", nullptr},
    {u8"设置SPI失败", nullptr},
    {u8"FLASH已经损坏,或者没有连接", nullptr},
    {u8"请确保INT#与A15连接,否则将不会产生中断", nullptr},
    {u8"读FLASH失败", nullptr},
    {u8"写文件失败", nullptr},
    {u8"读FLASH成功", nullptr},
    {u8"文件路径太长", nullptr},
    {u8"请打开文件", nullptr},
    {u8"创建/打开文件出错", nullptr},
    {u8"无法加载COMDLG32.DLL", nullptr},
    {u8"获取文件的大小错误", "the size of a file the program has just opened can always be had"},
    {u8"只能打开小于64K的文件", nullptr},
    {u8"分配缓冲区错误", "a buffer of at most 64 KiB is always had"},
    {u8"读文件出错", "reading a file just opened for reading does not fail here (Wine does not enforce another program's byte-range locks on reads)"},
    {u8"写FLASH失败", nullptr},
    {u8"校验FLASH失败,地址", nullptr},
    {u8"写FLASH完成", nullptr},
    {u8"擦除FLASH失败", nullptr},
    {u8"擦除FLASH成功", nullptr},
};

// A seen text under its entry: composed texts by their fixed beginning.
long CountOf(const soak::Totals &totals, const Outcome &outcome)
{
    long count = 0;
    std::string text = outcome.text;
    // The texts that go on with a number: the device, or the cell or address.
    bool composed = text == u8"无法打开设备" || (text.size() > 6 && text.compare(text.size() - 6, 6, u8"地址") == 0);
    for (const auto &seen : totals.outcomes)
        if (seen.first == text || (composed && seen.first.rfind(text, 0) == 0))
            count += seen.second;
    return count;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: soak_driver.exe FOLDER ACTIONS SEED [SEED ...]\n");
        return 2;
    }
    // Absolute, so that the board file names its folders wherever it is read.
    char full[MAX_PATH] = {};
    GetFullPathNameA(argv[1], sizeof full, full, nullptr);
    std::string folder = full;
    long actions = atol(argv[2]);
    probe_test::MakeDirs(folder);

    soak::Totals totals;
    std::string seeds;
    DWORD start = GetTickCount();
    bool passed = true;
    for (int i = 3; i < argc; ++i) {
        unsigned long long seed = strtoull(argv[i], nullptr, 10);
        seeds += (seeds.empty() ? "" : " ") + std::to_string(seed);
        if (!soak::RunSeed(folder + "\\seed-" + std::to_string(seed), seed, actions, totals)) {
            passed = false;
            fputs(totals.failures.back().c_str(), stderr);
        }
        fprintf(stderr, "soak: seed %llu done, %ld actions so far\n", seed, totals.actions);
    }

    printf("actions\t%ld\n", totals.actions);
    printf("seeds\t%s\n", seeds.c_str());
    printf("seconds\t%lu\n", (unsigned long)((GetTickCount() - start) / 1000));
    printf("sessions\t%ld\n", totals.sessions);
    printf("second_programs\t%ld\n", totals.secondPrograms);
    printf("crashes\t%ld\n", totals.crashes);
    printf("hangs\t%ld\n", totals.hangs);
    printf("mismatches\t%ld\n", totals.mismatches);
    long known = 0;
    for (const Outcome &outcome : kOutcomes) {
        long count = CountOf(totals, outcome);
        known += count;
        printf("outcome\t%ld\t%s\t%s\n", count, outcome.text, outcome.unseen ? outcome.unseen : "");
    }
    long all = 0;
    for (const auto &seen : totals.outcomes)
        all += seen.second;
    if (all != known)
        printf("other\t%ld\n", all - known);
    return passed ? 0 : 1;
}
