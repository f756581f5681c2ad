#include "TestAudioFiles.h"
#include "library/LibraryAnalyser.h"
#include "loading/SampleLoadPool.h"
#include "picking/BackgroundFolderScan.h"
#include "threading/BackgroundThreadPriority.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
int niceOfThisThread()
{
    errno = 0;
    return getpriority (PRIO_PROCESS, static_cast<id_t> (syscall (SYS_gettid)));
}

/** The nice values of this process's threads of that name. */
std::vector<int> niceOfThreadsNamed (const juce::String& name)
{
    std::vector<int> nices;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getChildFile ("comm").loadFileAsString().trim() != name)
            continue;

        // Field 19 of stat, counted after the name's closing parenthesis (a name may hold spaces).
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        nices.push_back (fields[17].getIntValue());
    }

    return nices;
}
} // namespace

TEST (BackgroundThreadPriority, LoadsScansAndAnalysisRunBelowTheThreadsOfTheHost)
{
    const auto callersNice = niceOfThisThread();
    ASSERT_LT (callersNice, BackgroundThreadPriority::lowNice) << "the test must start above the background level";

    // A load: a job of its own, and the helpers that work through a batch beside its caller.
    {
        SampleLoadPool pool;
        juce::WaitableEvent ran;
        std::atomic<int> jobsNice { -100 };
        pool.addJob ([&]
                     {
                         jobsNice = niceOfThisThread();
                         ran.signal();
                     });
        ASSERT_TRUE (ran.wait (5000));
        EXPECT_EQ (jobsNice.load(), BackgroundThreadPriority::lowNice);

        const auto caller = juce::Thread::getCurrentThreadId();
        std::atomic<int> helpersNice { -100 };
        pool.runAll (8, [&] (int)
                     {
                         if (juce::Thread::getCurrentThreadId() != caller)
                             helpersNice = niceOfThisThread();

                         juce::Thread::sleep (20);
                     });
        EXPECT_EQ (helpersNice.load(), BackgroundThreadPriority::lowNice);
        // The host's thread that asked for the load keeps its own.
        EXPECT_EQ (niceOfThisThread(), callersNice);
    }

    TemporaryFolder folder;
    ASSERT_TRUE (TestAudioFiles::write (folder.getChild ("Kicks/kick.wav"), 1, 4410, 44100.0, TestAudioFiles::constant (0.5f)));

    // A folder scan on its own thread.
    {
        juce::WaitableEvent scanned;
        BackgroundFolderScan scan ([&] (int, juce::StringArray&&) { scanned.signal(); });
        scan.start (folder.getFolder(), 1);
        ASSERT_TRUE (scanned.wait (5000));
        EXPECT_EQ (niceOfThreadsNamed ("Norvik scan"), std::vector<int> { BackgroundThreadPriority::lowNice });
        scan.shutDown();
    }

    // The library's analysis, which nobody waits for, at the lowest level.
    {
        SampleCatalogue catalogue;
        LibraryAnalyser analyser (catalogue, folder.getChild ("index.sqlite"));
        analyser.analyse (folder.getFolder(), { folder.getChild ("Kicks/kick.wav").getFullPathName() });
        analyser.waitUntilIdle();
        EXPECT_EQ (niceOfThreadsNamed ("Norvik library"), std::vector<int> { BackgroundThreadPriority::idleNice });
        ASSERT_TRUE (catalogue.find (folder.getChild ("Kicks/kick.wav").getFullPathName()).has_value());
        // The catalogue's lock, which the window takes too, is held at the host's level only.
        EXPECT_EQ (niceOfThreadsNamed ("Norvik catalog"), std::vector<int> { callersNice });
    }
}
