#include "BackgroundThreadPriority.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <sys/resource.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

void BackgroundThreadPriority::applyToCallingThread (Level level)
{
   #if JUCE_LINUX
    // On Linux a nice value belongs to the thread: PRIO_PROCESS with a thread's id sets that
    // thread's alone.
    const auto thread = static_cast<id_t> (syscall (SYS_gettid));
    const auto wanted = level == Level::idle ? idleNice : lowNice;

    errno = 0;
    const auto current = getpriority (PRIO_PROCESS, thread);

    if (errno == 0 && current < wanted)
        setpriority (PRIO_PROCESS, thread, wanted);
   #else
    juce::ignoreUnused (level);
   #endif
}
