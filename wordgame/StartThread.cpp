/*
 * Starts a thread and hands the running object to the caller.
 */
#include "wordgame/StartThread.h"

CPlatThread StartThread(CPlatThread::Procedure procedure, void* argument)
{
    CPlatThread thread;
    thread.Start(procedure, argument);
    return thread;
}
