// Image files of raw bytes: loaded whole under the size rules, and saved so
// that a file is replaced only by a complete image. Paths are UTF-16, so
// that any name works whatever the system's code page.
#ifndef PROBE573_CORE_IMAGE_FILE_H
#define PROBE573_CORE_IMAGE_FILE_H

#include <windows.h>

#include "core/catalogue.h"

enum ImageLoadOutcome {
    IMAGE_LOADED,
    IMAGE_OPEN_FAILED,  // the file cannot be opened
    IMAGE_SIZE_FAILED,  // its size cannot be had
    IMAGE_TOO_LARGE,    // more than the largest size taken
    IMAGE_NO_MEMORY,    // no buffer of its size
    IMAGE_READ_FAILED   // reading it failed or came short
};

// The whole file in a buffer of its size (0 bytes allowed) when it holds at
// most `largest` bytes. The caller frees `*image` (set only when loaded).
// After a failure GetLastError() gives the system's reason, or 0 when the
// file itself is the reason (too large, shorter than its size).
ImageLoadOutcome LoadImageFile(const WCHAR *path, DWORD largest, UCHAR **image, DWORD *size);

enum ImageSaveOutcome {
    IMAGE_SAVED,
    IMAGE_PATH_TOO_LONG,  // no path of MAX_PATH bytes or more, and no new name fits beside it
    IMAGE_SAVE_FAILED     // the target is as it was
};

// What both programs say of an outcome: null for IMAGE_LOADED and
// IMAGE_SAVED; for IMAGE_TOO_LARGE the caller's own `tooLarge` text, which
// names the size it takes.
const WCHAR *ImageLoadText(ImageLoadOutcome outcome, const WCHAR *tooLarge);
const WCHAR *ImageSaveText(ImageSaveOutcome outcome);
// The catalogue entries of those texts, whose codes a script keys on
// (IMAGE_TOO_LARGE: TEXT_FLASH_TOO_LARGE, which a caller's own text replaces).
TextId ImageLoadTextId(ImageLoadOutcome outcome);
TextId ImageSaveTextId(ImageSaveOutcome outcome);

// A path is never cut: a longer one is refused (TEXT_PATH_TOO_LONG).

// How long a path counts against the limits of paths (MAX_PATH, the flash
// window's stored path): its bytes in code page 936, in which the
// program's paths have always been measured, or its UTF-16 length for a
// path that code page 936 cannot write.
size_t PathLength(const WCHAR *path);
// True for a path the file functions take whole: shorter than MAX_PATH,
// counted as PathLength counts.
bool PathFits(const WCHAR *path);
// True for a path that names a folder: an existing one, or any path that
// ends in a separator. Neither loaded nor saved to; said with this reason.
bool NamesFolder(const WCHAR *path);
// Whether SaveImageFile can take `target`, asked before the image is made;
// else `*refusal` says why: IMAGE_PATH_TOO_LONG for a path that does not
// fit, IMAGE_SAVE_FAILED for one that names a folder (nothing can be
// written there; qz573 takes a path as typed, the save dialog never gives
// a folder), GetLastError() then ERROR_DIRECTORY.
bool ImageTargetUsable(const WCHAR *target, ImageSaveOutcome *refusal);
// Writes `size` bytes to a new file beside `target`, under a name no
// longer than the target's own, and moves it over the target. Any failure
// leaves the target as it was and removes the new file; a read-only target
// is kept. `target` has passed ImageTargetUsable. After a failure (and
// after ImageTargetUsable's refusal) GetLastError() gives the system's reason.
ImageSaveOutcome SaveImageFile(const WCHAR *target, const UCHAR *bytes, DWORD size);

#endif
