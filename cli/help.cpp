// qz573 --help, COMMAND --help and --version; with --json the same as one
// object: "lines", the text's lines, and "commands", those shown.
#include <stdarg.h>
#include <string.h>

#include <string>

#include "cli/cli.h"
#include "core/text_936.h"

// The JSON arrays' items, comma-separated.
static std::string g_lines, g_commands;

// A line of the help: printed, or kept for "lines".
static void HelpLine(const char *format, ...) PRINTF_LIKE(1, 2);
static void HelpLine(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    PrintResult("%ls", text.c_str());
    if (g_outputMode != OUTPUT_JSON)
        return;
    if (!g_lines.empty())
        g_lines += ",";
    g_lines += JsonQuoted(text);
}

// A command the help shows, for "commands".
static void HelpCommand(const CommandForm &command)
{
    if (g_outputMode != OUTPUT_JSON)
        return;
    g_commands += g_commands.empty() ? "{" : ",{";
    g_commands += "\"name\":" + JsonQuoted(WideFrom936(CommandName(command).c_str()));
    g_commands += ",\"synopsis\":" + JsonQuoted(WideFrom936(command.synopsis));
    g_commands += ",\"summary\":" + JsonQuoted(WideFrom936(command.summary));
    g_commands += ",\"example\":" + JsonQuoted(WideFrom936(command.example));
    g_commands += "}";
}

static void ShowHelpInJson(void)
{
    JsonRaw("commands", "[" + g_commands + "]");
    JsonRaw("lines", "[" + g_lines + "]");
}

static const char *const kHead[] = {
    "qz573: 在命令行上操作QZ573评估板, 供脚本和生产使用 (PROBE573的控制台伴侣)",
    "数值为十六进制, 可带或不带0x; 其他写法或超出字段宽度的数值是用法错误。",
    "",
    "用法: qz573 命令 [参数] [选项]   选项可在程序名之后的任何位置, -- 之后的都是参数",
    "  -d N    设备号, 十进制0到15, 默认0。每个命令像\"打开设备\"一样打开芯片, 完成后关闭。",
    "  --json  在标准输出上输出一个JSON对象 (键为ASCII, 十六进制值为字符串, 失败时含error和exit)",
    "  -q      不输出说明和进度, 结果 (读出的数值等) 和错误照常输出",
    "  --hardware  只用厂商的QZ573DLL.DLL: 加载的是模拟评估板时不做任何操作, 退出码3 (生产用)",
    "  --utf8  重定向到文件或管道的输出 (结果、消息和用法错误) 用UTF-8, 默认为代码页936 (GBK);",
    "          控制台上总是显示为中文",
    "  -h, --help, /?   帮助; 命令 --help 显示该命令的用法和例子",
    "  FILE为 - 时是标准输入或标准输出 (原始字节)",
    "  --offset ADDR --length N  只读、写或校验存储器的这个范围 (十六进制, 默认从0到末尾);",
    "          写入和校验时文件是范围的内容: 有--length时必须正好N个字节, 否则文件的大小就是长度",
    "",
    "命令:",
};

static const char *const kTail[] = {
    "  --help | --version",
    "",
    "读出的数值按其宽度以大写十六进制、高位在前输出: 字0x1234输出为1234",
    "(主窗口的I/O读则按地址顺序、低字节在前显示为3412)。",
    "结果输出到标准输出, 每行一个; 消息输出到标准错误。每行以CR LF结尾。",
    "",
    "退出码: 0 完成; 1 操作失败 (库、文件、校验或自检项); 2 用法错误; 3 无法加载QZ573的DLL",
    "        (或--hardware时加载的是模拟评估板)",
};

// The width of the list's column of synopses.
static const int kSynopsisColumn = 42;

// The synopsis past "qz573 [-d N] ", as the list shows it.
static const char *ShortSynopsis(const CommandForm &command)
{
    static const char kPrefix[] = "qz573 [-d N] ";
    return strncmp(command.synopsis, kPrefix, sizeof kPrefix - 1) == 0 ? command.synopsis + sizeof kPrefix - 1
                                                                        : command.synopsis;
}

static void PrintCommandLines(const CommandForm &command)
{
    HelpLine("用法: %s", command.synopsis);
    HelpLine("  %s", command.summary);
    HelpLine("例: %s", command.example);
    HelpCommand(command);
}

void PrintHelpFor(const WCHAR *name, const WCHAR *action)
{
    // The command, or every action of a command named without a known one.
    const CommandForm *exact = NULL;
    int named = 0;
    for (int i = 0; name && i < kCommandCount; ++i) {
        const CommandForm &command = kCommands[i];
        if (!IsWord(name, command.name))
            continue;
        ++named;
        if (!command.action || (action && IsWord(action, command.action)))
            exact = &command;
    }
    if (exact) {
        PrintCommandLines(*exact);
        ShowHelpInJson();
        return;
    }
    if (named > 0) {
        bool shown = false;
        for (int i = 0; i < kCommandCount; ++i) {
            if (!IsWord(name, kCommands[i].name))
                continue;
            if (shown)
                HelpLine("%s", "");  // a blank line between the commands
            PrintCommandLines(kCommands[i]);
            shown = true;
        }
        ShowHelpInJson();
        return;
    }
    for (const char *line : kHead)
        HelpLine("%s", line);
    // A synopsis too long for its column has the summary on a line of its own.
    for (int i = 0; i < kCommandCount; ++i) {
        const char *synopsis = ShortSynopsis(kCommands[i]);
        const bool ownLine = strlen(synopsis) > (size_t)kSynopsisColumn;
        if (ownLine)
            HelpLine("  %s", synopsis);
        HelpLine("  %-*s %s", kSynopsisColumn, ownLine ? "" : synopsis, kCommands[i].summary);
        HelpCommand(kCommands[i]);
    }
    for (const char *line : kTail)
        HelpLine("%s", line);
    ShowHelpInJson();
}

void PrintVersion(void)
{
    PrintResult("qz573 %s", PROBE_VERSION);
    JsonString("version", "%s", PROBE_VERSION);
}
