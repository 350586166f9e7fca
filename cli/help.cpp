// qz573 --help and --version.
#include "cli/cli.h"

static const char *const kHelp[] = {
    "qz573: 在命令行上操作QZ573评估板, 供脚本和生产使用 (PROBE573的控制台伴侣)",
    "",
    "用法: qz573 [-d N] [--hardware] 命令 [参数] [选项]",
    "  -d N  设备号, 十进制0到15, 默认0。每个命令像\"打开设备\"一样打开芯片, 完成后关闭。",
    "  --hardware  只用厂商的QZ573DLL.DLL: 加载的是模拟评估板时不做任何操作, 退出码3 (生产用)",
    "",
    "命令:",
    "  info                                   所用的库 (路径、文件版本、是否模拟评估板)、版本号、",
    "                                         中断号、I/O基地址和配置空间头的标识",
    "  io read ADDR [-w 1|2|4] [--direct]     读I/O端口; 默认为相对I/O基地址的偏移,",
    "                                         --direct为直接地址; -w为宽度(字节), 默认1",
    "  io write ADDR VALUE [-w 1|2|4] [--direct]",
    "  config read ADDR | config write ADDR VALUE      配置空间的一个字节",
    "  eeprom read ADDR | eeprom write ADDR VALUE      EEPROM的一个单元",
    "  eeprom dump FILE                       把EEPROM的256个字节存入文件",
    "  eeprom load FILE                       把256字节的文件写入EEPROM (每字节等待写周期), 然后校验",
    "  identity show                          显示EEPROM中的标识映像 (VID DID RID SVID SID)",
    "  identity write VID DID RID SVID SID    像\"在线烧写\"一样烧写32字节的标识映像, 然后校验",
    "  spi set [--lines 3|4] [--clock 31.3|15.6]   设置SPI, 默认SPI3、31.3MHZ",
    "  flash id                               识别SPI FLASH (25VF512应答BF 48 BF 48)",
    "  flash read FILE                        把整个FLASH (64K) 存入文件",
    "  flash erase                            擦除FLASH",
    "  flash write FILE [--erase]             写FLASH并读回校验; --erase先擦除",
    "  flash verify FILE                      比较文件与FLASH, 输出第一个不同的地址",
    "  interrupt [COUNT]                      GP0脉冲COUNT次 (十进制, 默认1), 输出收到的中断数;",
    "                                         需要INT#与A15连接",
    "  selftest                               检查评估板而不改变任何存储器, 每项一行: PASS、FAIL或SKIP",
    "  --help | --version",
    "",
    "数值为十六进制, 可带或不带0x; 其他写法或超出字段宽度的数值是用法错误。",
    "读出的数值按其宽度以大写十六进制、高位在前输出: 字0x1234输出为1234",
    "(主窗口的I/O读则按地址顺序、低字节在前显示为3412)。",
    "结果输出到标准输出, 每行一个; 消息输出到标准错误。",
    "",
    "退出码: 0 完成; 1 操作失败 (库、文件、校验或自检项); 2 用法错误; 3 无法加载QZ573的DLL",
    "        (或--hardware时加载的是模拟评估板)",
};

void PrintHelp(void)
{
    for (const char *line : kHelp)
        PrintResult("%s", line);
}

void PrintVersion(void)
{
    PrintResult("qz573 %s", PROBE_VERSION);
}
