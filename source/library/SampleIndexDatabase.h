#pragma once

#include "values/DrumCategory.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/** The sample index file: what analysis found out about each file, keyed by its path together
    with its size and modification time, so a changed file is analysed again.

    One SQLite database shared by every plug-in instance and the norvik command (WAL journal and
    a busy timeout, so readers and one writer at a time work side by side). Nothing here throws:
    a damaged file is deleted and made again, and one that cannot be used at all (read-only,
    locked for too long, disk full) leaves the index closed with a problem to show, and the
    caller carries on without it. One connection per object; use each from one thread, except
    interrupt(), which any thread may call. */
class SampleIndexDatabase
{
public:
    /** $XDG_CACHE_HOME/Tarnwick/Norvik/sample-index.sqlite, XDG_CACHE_HOME defaulting to ~/.cache. */
    static juce::File defaultLocation();

    explicit SampleIndexDatabase (const juce::File& databaseFile = defaultLocation());
    ~SampleIndexDatabase();

    bool isOpen() const noexcept { return database != nullptr; }

    /** What went wrong last, in words for the user; empty while all is well. */
    juce::String getProblem() const { return problem; }

    struct Entry
    {
        juce::int64 size = 0;
        juce::int64 modifiedMs = 0;
        /** The analysed sound; empty when the file could not be decoded. */
        juce::MemoryBlock features;
        /** What the file was found to be, so a known library's categories are there before
            anything is checked again. */
        DrumCategory category = DrumCategory::other;
        CategorySource source = CategorySource::audio;
    };

    /** One entry as a read hands it over. features points into SQLite's own buffer: it is
        valid only during the call that receives it, so nothing is copied that is only decoded. */
    struct EntryView
    {
        juce::int64 size = 0;
        juce::int64 modifiedMs = 0;
        const void* features = nullptr;
        size_t featureBytes = 0; // 0 when the file could not be decoded
        DrumCategory category = DrumCategory::other;
        CategorySource source = CategorySource::audio;
    };

    /** Hands every entry whose path lies below folder to take, in the order of the paths' UTF-8
        bytes. Nothing when closed. */
    void readEntriesBelow (const juce::File& folder, const std::function<void (juce::String path, const EntryView&)>& take);

    /** Every entry whose path lies below folder, keyed by full path: a copy of everything, for
        checks and tests. Empty when closed. */
    std::unordered_map<juce::String, Entry> entriesBelow (const juce::File& folder);

    /** Writes (or replaces) entries in one transaction. False, with a problem, if that failed;
        the index is then closed when it cannot be written at all. */
    bool store (const std::vector<std::pair<juce::String, Entry>>& entries);

    /** Removes the entries of these paths in one transaction. */
    bool remove (const juce::StringArray& paths);

    /** Stops the statement running on this connection now, and any later read before its
        first entry: for an owner that is going away and should not wait for a long read. Any
        thread; the object must outlive the call. What was cut short is not reported as a
        problem. */
    void interrupt();

private:
    bool open();
    bool prepareSchema();
    std::optional<int> readSchemaVersion();
    void close();
    /** Runs sql once per row, each time with bindRow's values, all in one transaction. */
    bool writeInTransaction (const char* sql, int numRows, const std::function<void (sqlite3_stmt*, int)>& bindRow);
    /** Handles an SQLite result code: true for success; otherwise records the problem, and for a
        damaged or unusable file closes the index. */
    bool succeeded (int resultCode, const char* doing);

    juce::File file;
    // Written by the owner's thread under connectionLock; interrupt() reads it under the lock
    // too, since SQLite must not be interrupted while the connection closes.
    sqlite3* database = nullptr;
    juce::CriticalSection connectionLock;
    std::atomic<bool> interrupted { false };
    juce::String problem;
    bool rebuiltOnce = false;
    bool lastFailureWasBusy = false;

    JUCE_DECLARE_NON_COPYABLE (SampleIndexDatabase)
};
