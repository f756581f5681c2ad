/*
 * Gathers the never-pick paths and the catalogue's silent paths for set lookups, plus one array
 * for draws; the never-pick set is held by reference.
 */
#include "RefusedFiles.h"

RefusedFiles::RefusedFiles (NeverPickList& neverPicks, const SampleCatalogue& catalogue)
    : neverPicked (neverPicks.paths())
{
    const auto silentPaths = catalogue.silentPaths();
    silent.insert (silentPaths.begin(), silentPaths.end());
    // Sized for both sources; a path in both is added twice.
    all.ensureStorageAllocated (static_cast<int> (neverPicked.size() + silentPaths.size()));

    for (const auto& path : neverPicked)
        all.add (path);

    for (const auto& path : silentPaths)
        all.add (path);
}

bool RefusedFiles::contains (const juce::String& path) const
{
    return neverPicked.count (path) > 0 || silent.count (path) > 0;
}
