// What several commands say alike: a done or failed text, the byte panels'
// write outcome and the image files' failures, in the main window's own
// words.
#include "cli/cli.h"

int SayOutcome(BOOL done, const char *doneText, const char *failedText)
{
    PrintMessage("%s", done ? doneText : failedText);
    return done ? EXIT_DONE : EXIT_FAILED;
}

int SayWriteOutcome(BOOL written) { return SayOutcome(written, TEXT_WRITE_DONE, TEXT_WRITE_FAILED); }

UCHAR *LoadImageOrSay(const char *path, DWORD largest, const char *tooLarge, DWORD *size)
{
    if (!PathFits(path)) {
        PrintMessage(TEXT_PATH_TOO_LONG);
        return NULL;
    }
    UCHAR *image = NULL;
    ImageLoadOutcome outcome = LoadImageFile(path, largest, &image, size);
    if (outcome == IMAGE_LOADED)
        return image;
    PrintMessage("%s", ImageLoadText(outcome, tooLarge));
    return NULL;
}

void SayImageSaveFailure(ImageSaveOutcome outcome)
{
    PrintMessage("%s", ImageSaveText(outcome));
}
