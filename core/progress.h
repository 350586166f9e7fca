// How a long operation tells its caller how far it has come.
#ifndef PROBE573_CORE_PROGRESS_H
#define PROBE573_CORE_PROGRESS_H

#include <windows.h>

// Called after each step with the steps done and the steps in all; null
// for no report.
typedef void (*ProgressRoutine)(ULONG done, ULONG total);

#endif
