#include "KitFolder.h"

namespace
{
juce::String makeRefusalMessage()
{
    juce::StringArray characters;

    for (auto p = juce::CharPointer_UTF8 (KitFolder::forbiddenNameCharacters); ! p.isEmpty();)
        characters.add (juce::String::charToString (p.getAndAdvance()));

    return "A kit name cannot contain any of these characters: " + characters.joinIntoString (" ");
}

bool isAcceptableName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsAnyOf (KitFolder::forbiddenNameCharacters);
}

bool writeReplacing (const juce::File& target, const juce::String& text)
{
    // Renaming onto a directory fails anyway, after five retries 100 ms apart.
    if (target.isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return false;

        if (! out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

juce::File KitFolder::getKitsDirectory()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Tarnwick/Norvik/kits");

    if (! folder.exists())
        folder.createDirectory();

    return folder;
}

std::vector<KitFolder::ListedKit> KitFolder::listKits()
{
    std::vector<ListedKit> kits;

    for (const auto& file : getKitsDirectory().findChildFiles (juce::File::findFiles, false, "*.json"))
    {
        const auto name = file.getFileNameWithoutExtension();

        if (isAcceptableName (name))
            kits.push_back ({ static_cast<int> (kits.size()) + 1, name, file });
    }

    return kits;
}

KitFolder::NameResolution KitFolder::resolveKitName (const juce::String& name)
{
    NameResolution resolution;

    if (name.isEmpty())
        return resolution;

    // Joined by hand rather than with getChildFile, which reads a leading "~" as a home folder.
    const auto folder = getKitsDirectory();
    const auto fileName = name + kitFileExtension;
    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);

    // The character rule alone keeps the file in the folder; the path check guards that rule.
    if (! isAcceptableName (name) || file.getParentDirectory() != folder || file.getFileName() != fileName)
    {
        resolution.status = NameResolution::Status::unsafeName;
        resolution.refusalMessage = makeRefusalMessage();
        return resolution;
    }

    resolution.status = NameResolution::Status::valid;
    resolution.file = file;
    return resolution;
}

bool KitFolder::saveKit (const juce::String& name, const KitDocument& kit)
{
    const auto resolution = resolveKitName (name);
    return resolution.isValid() && writeReplacing (resolution.file, kit.toJson());
}

KitFolder::LoadResult KitFolder::loadKit (const juce::String& name)
{
    LoadResult result;
    const auto resolution = resolveKitName (name);

    if (! resolution.isValid() || ! resolution.file.existsAsFile())
        return result;

    juce::FileInputStream in (resolution.file);

    // Twelve paths and a folder fit in a few kilobytes; anything far larger is not a kit.
    constexpr juce::int64 maximumKitFileSize = 4 * 1024 * 1024;
    juce::MemoryBlock bytes;

    if (in.openedOk() && in.getTotalLength() <= maximumKitFileSize)
        in.readIntoMemoryBlock (bytes);

    if (! in.openedOk() || in.getStatus().failed() || in.getTotalLength() > maximumKitFileSize)
    {
        result.status = LoadResult::Status::unreadable;
        return result;
    }

    // Text that is neither UTF-16 (marked as such) nor UTF-8 is not a kit. Checked on the bytes:
    // turning them into a String would already have replaced whatever is not UTF-8.
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = static_cast<int> (bytes.getSize());
    const auto isUtf16 = size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                                       || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));

    if (! isUtf16 && ! juce::CharPointer_UTF8::isValidString (data, size))
    {
        result.status = LoadResult::Status::notAnObject;
        return result;
    }

    auto kit = KitDocument::fromJson (juce::String::createStringFromData (data, size));

    if (! kit.has_value())
    {
        result.status = LoadResult::Status::notAnObject;
        return result;
    }

    result.status = LoadResult::Status::loaded;
    result.kit = std::move (*kit);
    return result;
}

bool KitFolder::deleteKit (const juce::String& name)
{
    const auto resolution = resolveKitName (name);

    if (! resolution.isValid() || ! resolution.file.existsAsFile())
        return false;

    return resolution.file.deleteFile() && ! resolution.file.existsAsFile();
}
