// What several commands say alike: a done or failed text, the byte panels'
// write outcome and the image files' failures, in the main window's own
// words.
#include "cli/cli.h"

int SayOutcome(BOOL done, const char *doneText, const char *failedText)
{
    PrintMessage("%s", done ? doneText : failedText);
    return done ? EXIT_DONE : EXIT_FAILED;
}

int SayWriteOutcome(BOOL written) { return SayOutcome(written, "写数据成功!", "写数据失败!"); }

UCHAR *LoadImageOrSay(const char *path, DWORD largest, const char *tooLarge, DWORD *size)
{
    std::wstring file = FileArgument(path);
    if (!PathFits(file.c_str())) {
        PrintMessage(TEXT_PATH_TOO_LONG);
        return NULL;
    }
    UCHAR *image = NULL;
    switch (LoadImageFile(file.c_str(), largest, &image, size)) {
    case IMAGE_OPEN_FAILED:
        PrintMessage("创建/打开文件出错");
        break;
    case IMAGE_SIZE_FAILED:
        PrintMessage("获取文件的大小错误");
        break;
    case IMAGE_TOO_LARGE:
        PrintMessage("%s", tooLarge);
        break;
    case IMAGE_NO_MEMORY:
        PrintMessage("分配缓冲区错误");
        break;
    case IMAGE_READ_FAILED:
        PrintMessage("读文件出错");
        break;
    case IMAGE_LOADED:
        return image;
    }
    return NULL;
}

void SayImageSaveFailure(ImageSaveOutcome outcome)
{
    PrintMessage(outcome == IMAGE_PATH_TOO_LONG ? TEXT_PATH_TOO_LONG : "写文件失败");
}
