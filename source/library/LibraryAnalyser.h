#pragma once

#include "SampleCatalogue.h"
#include "threading/HostLevelWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <optional>

class SampleIndexDatabase;

/** Works out, on one low-priority background thread, what every file of a sample folder is:
    its name's category at once, then its sound, file by file. What the sample index already
    knows of an unchanged file (same size and modification time) is read instead of decoded;
    what is analysed is written back, and files gone from the folder drop out of the index.

    analyse() hands over a folder and returns at once: a pass still running for an earlier
    folder ends at its next file. Results go to the catalogue as they come. The thread stops
    promptly when the analyser goes, and a later pass over the same folder starts where this
    one left off, since finished files are in the index. */
class LibraryAnalyser : private juce::Thread
{
public:
    /** indexFile is the sample index to use; a default File() means SampleIndexDatabase's
        default location, as the environment gives it when the analyser is made. */
    explicit LibraryAnalyser (SampleCatalogue& catalogue, juce::File indexFile = {});
    ~LibraryAnalyser() override;

    /** Catalogues files (the scan of root) afresh. Message thread; never waits for the thread. */
    void analyse (const juce::File& root, const juce::StringArray& files);

    struct Progress
    {
        bool running = false;
        int analysed = 0; // sounds analysed so far in this pass
        int toAnalyse = 0; // sounds this pass must analyse (what the index knew is not counted)
    };

    Progress getProgress() const;

    /** The index's last problem in words for the user (damaged, read-only, full, busy); empty
        while all is well. */
    juce::String getIndexProblem() const;

    /** Blocks until the requested passes are done; for the command and tests. */
    void waitUntilIdle() const;

private:
    struct Request
    {
        juce::File root;
        juce::StringArray files;
    };

    void run() override;
    void runPass (const Request& request, int generation);
    void runPassWith (SampleIndexDatabase& index, const Request& request, int generation);
    void setIndexInUse (SampleIndexDatabase* index);
    bool passShouldStop (int generation) const;

    SampleCatalogue& catalogue;
    /** The catalogue's writes: the window reads the catalogue under its lock, so the lock is
        never held by this idle-priority thread. Made before the thread starts, by the
        analyser's creator. */
    HostLevelWriter catalogueWrites { "Norvik catalog" };
    juce::File indexFile;

    juce::CriticalSection requestLock;
    std::optional<Request> pendingRequest;
    std::atomic<int> requestedGeneration { 0 };
    std::atomic<int> finishedGeneration { 0 };

    std::atomic<bool> passRunning { false };
    std::atomic<int> analysedCount { 0 };
    std::atomic<int> toAnalyseCount { 0 };

    // The pass's index, so that the analyser going away can cut a long read short. Set and
    // cleared by the analysis thread, read by the destroying one, both under indexLock.
    juce::CriticalSection indexLock;
    SampleIndexDatabase* indexInUse = nullptr;

    mutable juce::CriticalSection problemLock;
    juce::String indexProblem;

    JUCE_DECLARE_NON_COPYABLE (LibraryAnalyser)
};
