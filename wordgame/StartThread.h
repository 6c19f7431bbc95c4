#pragma once

#include "plat/PlatThread.h"

// Starts a thread on the procedure. The returned thread must be joined (its destructor joins),
// so no thread outlives what it works on.
CPlatThread StartThread(CPlatThread::Procedure procedure, void* argument);
