#include "SampleFolderScanner.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
bool endsWithIgnoringCase (const std::string& name, const char* suffix)
{
    const auto suffixLength = std::char_traits<char>::length (suffix);

    if (name.size() < suffixLength)
        return false;

    for (size_t i = 0; i < suffixLength; ++i)
    {
        auto c = name[name.size() - suffixLength + i];

        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');

        if (c != suffix[i])
            return false;
    }

    return true;
}

/** Identifies a folder by device and inode, so the same folder reached through a link is seen
    as the same. */
std::pair<dev_t, ino_t> folderIdentity (const fs::path& folder)
{
    struct stat info {};
    if (::stat (folder.c_str(), &info) != 0)
        return { 0, 0 };

    return { info.st_dev, info.st_ino };
}
} // namespace

bool SampleFolderScanner::hasSampleExtension (const std::string& fileName)
{
    for (auto* extension : { ".wav", ".aiff", ".aif", ".mp3", ".flac" })
        if (endsWithIgnoringCase (fileName, extension))
            return true;

    return false;
}

juce::StringArray SampleFolderScanner::findSampleFiles (const juce::File& folder)
{
    juce::StringArray found;

    if (! folder.isDirectory())
        return found;

    std::set<std::pair<dev_t, ino_t>> visitedFolders;
    std::vector<fs::directory_iterator> openFolders;
    std::error_code error;

    const fs::path root (folder.getFullPathName().toStdString());
    visitedFolders.insert (folderIdentity (root));
    openFolders.emplace_back (root, fs::directory_options::skip_permission_denied, error);

    if (error)
        return found;

    while (! openFolders.empty())
    {
        auto& entries = openFolders.back();

        if (entries == fs::directory_iterator())
        {
            openFolders.pop_back();
            continue;
        }

        const fs::directory_entry entry = *entries;
        entries.increment (error);

        if (error)
            entries = fs::directory_iterator(); // give up on this folder, keep the rest

        // directory_entry answers from the directory listing's type where it can, and only
        // stats links and file systems that report no type.
        if (entry.is_directory (error))
        {
            if (visitedFolders.insert (folderIdentity (entry.path())).second)
            {
                fs::directory_iterator subfolder (entry.path(), fs::directory_options::skip_permission_denied, error);

                if (! error)
                    openFolders.push_back (std::move (subfolder));
            }
        }
        else if (entry.is_regular_file (error) && hasSampleExtension (entry.path().filename().string()))
        {
            found.add (juce::String (juce::CharPointer_UTF8 (entry.path().c_str())));
        }
    }

    return found;
}
