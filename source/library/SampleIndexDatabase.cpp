#include "SampleIndexDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace
{
// Raised whenever the table's layout changes; an index of another layout is emptied.
constexpr int schemaVersion = 2;
constexpr int busyTimeoutMs = 2000;
constexpr int schemaRetryMs = 20;
// The problems are short enough for the pad view's status line; the index's path is
// SampleIndexDatabase::defaultLocation().
const juce::String damagedProblem { "Sample index damaged: rebuilding it" };

/** A prepared statement, finalised when it goes. */
class Statement
{
public:
    Statement (sqlite3* database, const char* sql)
    {
        resultCode = sqlite3_prepare_v2 (database, sql, -1, &statement, nullptr);
    }

    ~Statement() { sqlite3_finalize (statement); }

    bool isValid() const { return statement != nullptr && resultCode == SQLITE_OK; }
    int getPrepareResult() const { return resultCode; }
    sqlite3_stmt* get() const { return statement; }

private:
    sqlite3_stmt* statement = nullptr;
    int resultCode = SQLITE_ERROR;

    JUCE_DECLARE_NON_COPYABLE (Statement)
};

void bindText (sqlite3_stmt* statement, int index, const juce::String& text)
{
    sqlite3_bind_text (statement, index, text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8()), SQLITE_TRANSIENT);
}

/** The column's text in place, for reading without making a string. Null for NULL. */
const char* columnChars (sqlite3_stmt* statement, int column)
{
    return reinterpret_cast<const char*> (sqlite3_column_text (statement, column));
}

juce::String columnText (sqlite3_stmt* statement, int column)
{
    const auto* text = columnChars (statement, column);
    return juce::String::fromUTF8 (text, sqlite3_column_bytes (statement, column));
}

bool isDamaged (int resultCode)
{
    const auto primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isPassing (int resultCode)
{
    const auto primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
} // namespace

juce::File SampleIndexDatabase::defaultLocation()
{
    const auto cacheHome = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto cacheFolder = juce::File::isAbsolutePath (cacheHome)
                                 ? juce::File (cacheHome)
                                 : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");

    return cacheFolder.getChildFile ("Tarnwick/Norvik/sample-index.sqlite");
}

SampleIndexDatabase::SampleIndexDatabase (const juce::File& databaseFile) : file (databaseFile)
{
    open();
}

SampleIndexDatabase::~SampleIndexDatabase()
{
    close();
}

void SampleIndexDatabase::close()
{
    const juce::ScopedLock hold (connectionLock);
    sqlite3_close_v2 (database);
    database = nullptr;
}

void SampleIndexDatabase::interrupt()
{
    // Also stops the loops between statements: SQLite ignores an interrupt that arrives while
    // no statement runs.
    interrupted = true;
    const juce::ScopedLock hold (connectionLock);

    if (database != nullptr)
        sqlite3_interrupt (database);
}

bool SampleIndexDatabase::open()
{
    // Another instance may create the folders at the same moment. The framework's recursive
    // create gives up when a parent appears under it, before making the rest; the standard
    // library's treats an existing folder as made, so only the folder's absence counts.
    std::error_code ignored;
    std::filesystem::create_directories (file.getParentDirectory().getFullPathName().toStdString(), ignored);

    if (! file.getParentDirectory().isDirectory())
    {
        problem = "Sample index unavailable: analysing without it";
        return false;
    }

    const auto flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

    sqlite3* opened = nullptr;
    const auto openResult = sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &opened, flags, nullptr);

    {
        const juce::ScopedLock hold (connectionLock);
        database = opened;
    }

    if (openResult != SQLITE_OK)
    {
        problem = "Sample index unavailable: analysing without it";
        close();
        return false;
    }

    sqlite3_busy_timeout (database, busyTimeoutMs);

    // Turning a new file to WAL needs it to itself, and SQLite reports another connection
    // opening it at that moment as busy without waiting: wait here instead.
    auto prepared = prepareSchema();

    for (int waitedMs = 0; ! prepared && database != nullptr && lastFailureWasBusy && waitedMs < busyTimeoutMs;
         waitedMs += schemaRetryMs)
    {
        juce::Thread::sleep (schemaRetryMs);
        prepared = prepareSchema();
    }

    if (prepared)
    {
        problem.clear();
        return true;
    }

    // A damaged file is only a cache: make it again, once.
    if (database == nullptr && ! rebuiltOnce && problem == damagedProblem)
    {
        rebuiltOnce = true;

        for (const auto& suffix : { "", "-wal", "-shm" })
            juce::File (file.getFullPathName() + suffix).deleteFile();

        if (open())
        {
            problem = "Sample index was damaged: rebuilt";
            return true;
        }
    }

    close();
    return false;
}

std::optional<int> SampleIndexDatabase::readSchemaVersion()
{
    // The statement is finalised before anything is written: a connection that still reads
    // cannot take the write lock while another writes, and would fail without waiting.
    Statement version (database, "PRAGMA user_version;");

    if (! succeeded (version.getPrepareResult(), "opening") || ! succeeded (sqlite3_step (version.get()), "opening"))
        return std::nullopt;

    return sqlite3_column_int (version.get(), 0);
}

bool SampleIndexDatabase::prepareSchema()
{
    if (! succeeded (sqlite3_exec (database, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr),
                     "opening"))
        return false;

    const auto version = readSchemaVersion();

    if (! version.has_value())
        return false;

    if (*version == schemaVersion)
        return true;

    // Another instance may be making the table at the same moment: decide under the write lock.
    if (! succeeded (sqlite3_exec (database, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), "creating"))
        return false;

    const auto versionNow = readSchemaVersion();

    if (versionNow.has_value() && *versionNow != schemaVersion)
    {
        const auto create = "DROP TABLE IF EXISTS files;"
                            "CREATE TABLE files (path TEXT PRIMARY KEY NOT NULL, size INTEGER NOT NULL,"
                            " modified INTEGER NOT NULL, features BLOB, category TEXT NOT NULL,"
                            " source TEXT NOT NULL) WITHOUT ROWID;"
                            "PRAGMA user_version = " + juce::String (schemaVersion) + ";";

        if (! succeeded (sqlite3_exec (database, create.toRawUTF8(), nullptr, nullptr, nullptr), "creating"))
        {
            if (database != nullptr)
                sqlite3_exec (database, "ROLLBACK;", nullptr, nullptr, nullptr);

            return false;
        }
    }

    return versionNow.has_value() && succeeded (sqlite3_exec (database, "COMMIT;", nullptr, nullptr, nullptr), "creating");
}

bool SampleIndexDatabase::succeeded (int resultCode, const char* doing)
{
    const auto primary = resultCode & 0xff;
    lastFailureWasBusy = false;

    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE)
        return true;

    // Only an owner that is going away interrupts: there is nobody to tell.
    if (primary == SQLITE_INTERRUPT)
        return false;

    lastFailureWasBusy = isPassing (resultCode);

    if (isDamaged (resultCode))
        problem = damagedProblem;
    else if (isPassing (resultCode))
        problem = "Sample index busy: results not kept";
    else if (primary == SQLITE_FULL)
        problem = "Disk full: analysing without the sample index";
    else if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
        problem = "Sample index read-only: analysing without it";
    else
        problem = juce::String ("Sample index failed ") + doing + " (" + sqlite3_errstr (resultCode) + "): analysing without it";

    // A busy index is worth another try later; anything else is not.
    if (! isPassing (resultCode))
        close();

    return false;
}

void SampleIndexDatabase::readEntriesBelow (const juce::File& folder,
                                            const std::function<void (juce::String, const EntryView&)>& take)
{
    if (database == nullptr)
        return;

    // Paths below the folder sort between "folder/" and "folder0" ('0' follows '/'), a range the
    // primary key answers without a scan, in its own order.
    const auto prefix = folder.getFullPathName().trimCharactersAtEnd ("/") + "/";
    Statement query (database, "SELECT path, size, modified, features, category, source FROM files"
                                " WHERE path >= ?1 AND path < ?2;");

    if (! succeeded (query.getPrepareResult(), "reading"))
        return;

    bindText (query.get(), 1, prefix);
    bindText (query.get(), 2, prefix.dropLastCharacters (1) + "0");

    auto* const row = query.get();
    int step = SQLITE_ROW;

    while (! interrupted.load (std::memory_order_relaxed) && (step = sqlite3_step (row)) == SQLITE_ROW)
    {
        EntryView entry;
        entry.size = sqlite3_column_int64 (row, 1);
        entry.modifiedMs = sqlite3_column_int64 (row, 2);
        entry.features = sqlite3_column_blob (row, 3);
        entry.featureBytes = static_cast<size_t> (sqlite3_column_bytes (row, 3));
        entry.category = DrumCategories::fromIdentifier (columnChars (row, 4)).value_or (DrumCategory::other);
        entry.source = DrumCategories::sourceFromIdentifier (columnChars (row, 5)).value_or (CategorySource::audio);

        take (columnText (row, 0), entry);
    }

    succeeded (step, "reading");
}

std::unordered_map<juce::String, SampleIndexDatabase::Entry> SampleIndexDatabase::entriesBelow (const juce::File& folder)
{
    std::unordered_map<juce::String, Entry> entries;

    readEntriesBelow (folder, [&entries] (juce::String path, const EntryView& view)
    {
        Entry entry { view.size, view.modifiedMs, {}, view.category, view.source };

        if (view.featureBytes > 0)
            entry.features.replaceAll (view.features, view.featureBytes);

        entries.emplace (std::move (path), std::move (entry));
    });

    return entries;
}

bool SampleIndexDatabase::writeInTransaction (const char* sql, int numRows,
                                              const std::function<void (sqlite3_stmt*, int)>& bindRow)
{
    if (database == nullptr || numRows == 0)
        return database != nullptr;

    if (! succeeded (sqlite3_exec (database, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), "writing"))
        return false;

    auto allWritten = false;

    {
        Statement statement (database, sql);
        allWritten = succeeded (statement.getPrepareResult(), "writing");

        for (int row = 0; allWritten && row < numRows; ++row)
        {
            bindRow (statement.get(), row);
            const auto step = sqlite3_step (statement.get());
            sqlite3_reset (statement.get());
            allWritten = succeeded (step, "writing");
        }
    }

    if (! allWritten)
    {
        if (database != nullptr)
            sqlite3_exec (database, "ROLLBACK;", nullptr, nullptr, nullptr);

        return false;
    }

    return succeeded (sqlite3_exec (database, "COMMIT;", nullptr, nullptr, nullptr), "writing");
}

bool SampleIndexDatabase::store (const std::vector<std::pair<juce::String, Entry>>& entries)
{
    return writeInTransaction ("INSERT OR REPLACE INTO files (path, size, modified, features, category, source)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6);",
                               static_cast<int> (entries.size()),
                               [&entries] (sqlite3_stmt* insert, int row)
                               {
                                   const auto& [path, entry] = entries[static_cast<size_t> (row)];
                                   bindText (insert, 1, path);
                                   sqlite3_bind_int64 (insert, 2, entry.size);
                                   sqlite3_bind_int64 (insert, 3, entry.modifiedMs);

                                   if (entry.features.isEmpty())
                                       sqlite3_bind_null (insert, 4);
                                   else
                                       sqlite3_bind_blob (insert, 4, entry.features.getData(),
                                                          static_cast<int> (entry.features.getSize()), SQLITE_TRANSIENT);

                                   bindText (insert, 5, DrumCategories::identifier (entry.category));
                                   bindText (insert, 6, DrumCategories::identifier (entry.source));
                               });
}

bool SampleIndexDatabase::remove (const juce::StringArray& paths)
{
    return writeInTransaction ("DELETE FROM files WHERE path = ?1;", paths.size(),
                               [&paths] (sqlite3_stmt* erase, int row) { bindText (erase, 1, paths[row]); });
}
