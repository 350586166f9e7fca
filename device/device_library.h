// Whether the device library can be had: QZ573DLL.DLL found by its file
// name and holding every function the program imports from it.
#ifndef PROBE573_DEVICE_DEVICE_LIBRARY_H
#define PROBE573_DEVICE_DEVICE_LIBRARY_H

#define DEVICE_LIBRARY_FILE "QZ573DLL.DLL"

// The imports bind on first use; a library that loads but lacks one of
// them would end the program at that first call, so both are checked at
// start. The library stays loaded.
bool DeviceLibraryUsable(void);

// Takes the current folder out of the search for DLLs, so that the library
// comes from beside the program, the system folders or PATH, never from a
// folder the user happens to start in or a file dialog last visited. Called
// first thing, before the start-up check's load and the imports' own.
void LeaveCurrentFolderOutOfLibrarySearch(void);

#endif
