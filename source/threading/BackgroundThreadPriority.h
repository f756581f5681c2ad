#pragma once

/** Lowers the calling thread's share of the processor for background work. The framework's
    thread priorities do nothing on Linux (its own source says so), so there the loader's
    workers, the folder scan and the library analysis ran level with the host's own threads:
    its interface, its disk streaming, other plug-ins' windows. Each of those threads calls
    this as it starts its work. A nice value only weighs ordinary threads against each other:
    a host's real-time audio thread is scheduled ahead of all of them either way. Elsewhere the
    framework's priority already does the job, and this does nothing. */
class BackgroundThreadPriority
{
public:
    enum class Level
    {
        /** Work someone waits for: a load, a folder scan (nice 10). */
        low,
        /** Work nobody waits for: indexing the library (nice 19). */
        idle
    };

    static constexpr int lowNice = 10;
    static constexpr int idleNice = 19;

    /** Never raises the thread's priority: a thread already lower than level stays so. */
    static void applyToCallingThread (Level level);
};
