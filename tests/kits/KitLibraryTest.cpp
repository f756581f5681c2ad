/*
 * Tests the kit library on disk through KitFolder's static calls. They cover where the kits folder
 * lives and how it comes back, how saves replace files, which files are listed and in what order,
 * which names are refused, and how loading and deleting report failure. Each test uses the
 * KitsFolderTest fixture, whose `home` folder is asserted to contain the application data folder,
 * so the kits folder starts absent and anything a call creates can be found below `home`. Helpers
 * build a twelve-pad kit, read names from a listing and write files along with their parent
 * folders.
 */
#include "KitTestSupport.h"
#include "kit/KitFolder.h"

#include <gtest/gtest.h>

namespace
{
// Builds twelve pads whose paths embed tag, so two kits made with different tags serialise to
// different text; pads 0, 3, 6 and 9 are locked by the i % 3 == 0 rule.
KitDocument makeTwelvePadKit (const juce::String& tag)
{
    KitDocument kit;

    for (int i = 0; i < 12; ++i)
        kit.pads.push_back ({ "/samples/" + tag + juce::String (i) + ".wav", i % 3 == 0 });

    kit.folderPath = "/samples";
    return kit;
}

// Keeps only the names, in listing order, so a listing can be compared with a StringArray in one
// expectation.
juce::StringArray namesOf (const std::vector<KitFolder::ListedKit>& kits)
{
    juce::StringArray names;

    for (const auto& kit : kits)
        names.add (kit.name);

    return names;
}

/** Every file below folder, as paths relative to it, so a test can see what a call created. */
juce::StringArray filesBelow (const juce::File& folder)
{
    return pathsBelow (folder, juce::File::findFiles);
}

// Creates the parent folder first, so nested names such as "sub/Inner.json" can be written; it
// returns false if either step fails.
bool writeFile (const juce::File& file, const juce::String& text)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text);
}
} // namespace

using KitsFolder = KitsFolderTest;

// The fixture's home holds the application data folder, so the asserted absence of the vendor
// folder proves getKitsDirectory creates the whole chain itself.
TEST_F (KitsFolder, IsCreatedBelowTheApplicationDataFolderOnFirstUse)
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    ASSERT_TRUE (appData.isAChildOf (home.getFolder()));
    ASSERT_FALSE (appData.getChildFile ("Tarnwick").exists());

    const auto folder = KitFolder::getKitsDirectory();

    EXPECT_EQ (folder, appData.getChildFile ("Tarnwick").getChildFile ("Norvik").getChildFile ("kits"));
    EXPECT_TRUE (folder.isDirectory());

   #if JUCE_LINUX
    // On Linux the application data folder resolves to the hidden config folder in home, so the
    // same kits folder is also checked by that literal path.
    EXPECT_EQ (folder, home.getChild (".config/Tarnwick/Norvik/kits"));
   #endif

    // A folder removed while the plug-in runs comes back on the next use.
    ASSERT_TRUE (appData.getChildFile ("Tarnwick").deleteRecursively());
    // The whole vendor folder is deleted, not only the kits folder, so this call must recreate
    // every missing level again.
    EXPECT_TRUE (KitFolder::getKitsDirectory().isDirectory());
}

// A plain file takes the kits folder's place; every call must treat that as no folder, and none
// may delete or overwrite the file.
TEST_F (KitsFolder, PlainFileInItsPlaceIsLeftAloneAndSavesFail)
{
    const auto folder = KitFolder::getKitsDirectory();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    EXPECT_TRUE (KitFolder::listKits().empty());
    EXPECT_FALSE (KitFolder::saveKit ("Foo", makeTwelvePadKit ("a")));
    EXPECT_EQ (KitFolder::loadKit ("Foo").status, KitFolder::LoadResult::Status::notFound);
    EXPECT_TRUE (folder.existsAsFile());
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}

using KitFiles = KitsFolderTest;

// Saving twice under one name must leave exactly the second kit, byte for byte.
TEST_F (KitFiles, SaveWritesTheKitTextExactlyAndReplacesAnOlderKit)
{
    const auto first = makeTwelvePadKit ("first");
    const auto second = makeTwelvePadKit ("second");

    ASSERT_TRUE (KitFolder::saveKit ("Foo", first));
    ASSERT_TRUE (KitFolder::saveKit ("Foo", second));

    const auto file = KitFolder::getKitsDirectory().getChildFile ("Foo.json");
    const auto expected = second.toJson();
    // Compares raw bytes with the UTF-8 of toJson, so any added byte order mark, changed line
    // ending or re-encoding fails here and not only in a parse.
    EXPECT_EQ (rawBytes (file), std::string (expected.toRawUTF8(), expected.getNumBytesAsUTF8()));

    // No temporary file is left behind to be listed as a kit.
    EXPECT_EQ (filesBelow (KitFolder::getKitsDirectory()), juce::StringArray ("Foo.json"));

    const auto loaded = KitFolder::loadKit ("Foo");
    ASSERT_TRUE (loaded.succeeded());
    EXPECT_EQ (loaded.kit.toJson(), expected);
}

// Writes a file by hand with its own spacing and no pad count beyond one, to show loading reads
// any JSON of that shape and not just text that saveKit produced.
TEST_F (KitFiles, HandCopiedJsonIsListedAndLoadedLikeASavedKit)
{
    ASSERT_TRUE (KitFolder::getKitsDirectory().getChildFile ("By Hand.json")
                     .replaceWithText (R"({"folderPath": "/x", "samples": ["/a.wav"], "locks": [true]})"));

    EXPECT_EQ (namesOf (KitFolder::listKits()), juce::StringArray ("By Hand"));

    const auto loaded = KitFolder::loadKit ("By Hand");
    ASSERT_TRUE (loaded.succeeded());
    ASSERT_EQ (loaded.kit.pads.size(), 1u);
    EXPECT_EQ (loaded.kit.pads[0].samplePath, "/a.wav");
    EXPECT_TRUE (loaded.kit.pads[0].locked);
    EXPECT_EQ (loaded.kit.folderPath, "/x");
}

using KitListing = KitsFolderTest;

TEST_F (KitListing, EmptyFolderListsNoKits)
{
    EXPECT_TRUE (KitFolder::listKits().empty());
}

// Mixes files that must be listed with ones that must not: a hidden name, a double extension, a
// non-JSON file, a JSON file in a subfolder, and a folder whose name ends in .json.
TEST_F (KitListing, ListsTheFolderOwnJsonFilesInListingOrderNumberedFromOne)
{
    const auto folder = KitFolder::getKitsDirectory();

    for (const auto* name : { "Rock.json", "Ambient.json", ".hidden.json", "Named.json.json", "notes.txt",
                              "sub/Inner.json" })
        ASSERT_TRUE (writeFile (folder.getChildFile (name), "{}"));

    // A directory named like a kit, which must not be listed because only files count.
    ASSERT_TRUE (folder.getChildFile ("Folder.json").createDirectory());

    // The order is the file system's, unsorted: take it from the same listing the selector uses.
    juce::StringArray expectedNames;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
        expectedNames.add (file.getFileNameWithoutExtension());

    const auto kits = KitFolder::listKits();
    EXPECT_EQ (namesOf (kits), expectedNames);

    auto sorted = namesOf (kits);
    // A case-sensitive sort, so ".hidden" comes first because '.' sorts before capitals; the
    // result shows that only the last ".json" is stripped ("Named.json"), that hidden files are
    // kept, and that neither the subfolder's file nor the folder nor notes.txt appears.
    sorted.sort (false);
    EXPECT_EQ (sorted, juce::StringArray (".hidden", "Ambient", "Named.json", "Rock"));

    for (size_t i = 0; i < kits.size(); ++i)
    {
        // Ids count from one in listing order: the first listed kit has id 1 and the third has id
        // 3.
        EXPECT_EQ (kits[i].id, static_cast<int> (i) + 1);
        EXPECT_EQ (kits[i].file, folder.getChildFile (kits[i].name + ".json"));
    }
}

// These names hold a backslash or a colon, which resolveKitName refuses; listing them would offer
// kits that could not then be loaded or deleted by name.
TEST_F (KitListing, LeavesOutFilesWhoseNameCannotBeTypedAsAKitName)
{
    const auto folder = KitFolder::getKitsDirectory();
    ASSERT_TRUE (folder.getChildFile ("Good.json").replaceWithText ("{}"));
    ASSERT_TRUE (folder.getChildFile ("Back\\slash.json").replaceWithText ("{}"));
    ASSERT_TRUE (folder.getChildFile ("Co:lon.json").replaceWithText ("{}"));

    EXPECT_EQ (namesOf (KitFolder::listKits()), juce::StringArray ("Good"));
}

using KitNames = KitsFolderTest;

TEST_F (KitNames, RefusesNamesThatWouldReachOutsideTheKitsFolder)
{
    const auto folder = KitFolder::getKitsDirectory();

    // Files where the unsafe names would land if taken literally; none may change.
    const auto besideKits = folder.getSiblingFile ("evil.json");
    const auto inHome = home.getChild ("evil.json");
    ASSERT_TRUE (besideKits.replaceWithText ("keep"));
    ASSERT_TRUE (inHome.replaceWithText ("keep"));
    // A snapshot of every file below home, compared after the loop to prove the refused calls
    // created, moved or removed nothing.
    const auto before = filesBelow (home.getFolder());

    // Every name here holds at least one of the three characters; "~/evil" and "trailing/" are
    // refused for their slash and "C:evil" for its colon, not for a tilde or a drive letter as
    // such.
    for (const auto* name : { "../evil", "../../../../evil", "sub/kit", "/tmp/evil", "~/evil",
                              "..\\evil", "C:evil", "a:b", "trailing/" })
    {
        SCOPED_TRACE (name);
        const auto resolution = KitFolder::resolveKitName (name);

        EXPECT_EQ (resolution.status, KitFolder::NameResolution::Status::unsafeName);
        EXPECT_EQ (resolution.file, juce::File());
        EXPECT_EQ (resolution.refusalMessage, "A kit name cannot contain any of these characters: / \\ :");

        EXPECT_FALSE (KitFolder::saveKit (name, makeTwelvePadKit ("x")));
        EXPECT_EQ (KitFolder::loadKit (name).status, KitFolder::LoadResult::Status::notFound);
        EXPECT_FALSE (KitFolder::deleteKit (name));
    }

    EXPECT_EQ (filesBelow (home.getFolder()), before);
    EXPECT_EQ (besideKits.loadFileAsString(), "keep");
    EXPECT_EQ (inHome.loadFileAsString(), "keep");
    EXPECT_FALSE (juce::File ("/tmp/evil.json").exists());
}

// An empty name gets its own status and no message, unlike an unsafe one, so a caller can tell
// "nothing typed yet" from a bad name.
TEST_F (KitNames, EmptyNameIsRefusedWithoutAMessage)
{
    const auto resolution = KitFolder::resolveKitName ("");

    EXPECT_EQ (resolution.status, KitFolder::NameResolution::Status::emptyName);
    EXPECT_TRUE (resolution.refusalMessage.isEmpty());
    EXPECT_FALSE (KitFolder::saveKit ("", makeTwelvePadKit ("x")));
    EXPECT_TRUE (filesBelow (KitFolder::getKitsDirectory()).isEmpty());
}

// Names made only of dots, tildes, spaces, an inner ".json" or non-ASCII text hold no separator,
// so each must become "<name>.json" directly inside the kits folder; "kit.json", for example,
// becomes "kit.json.json" and is listed back as "kit.json".
TEST_F (KitNames, UnusualNamesStayInTheKitsFolderAndAreListedAsTyped)
{
    const auto folder = KitFolder::getKitsDirectory();

    for (const auto* name : { "..", ".", "a..b", "~", "~root", " spaced ", "kit.json", ".hidden",
                              "Ünïcødé 鼓", "untitled kit" })
    {
        // The literals are UTF-8 source text, so they are converted explicitly to give the
        // non-ASCII name the same characters the user would type.
        const auto typed = utf8 (name);
        SCOPED_TRACE (name);

        const auto resolution = KitFolder::resolveKitName (typed);
        ASSERT_TRUE (resolution.isValid());
        EXPECT_EQ (resolution.file.getParentDirectory(), folder);
        EXPECT_EQ (resolution.file.getFileName(), typed + ".json");

        ASSERT_TRUE (KitFolder::saveKit (typed, makeTwelvePadKit ("x")));
        // The listing must hold exactly this one name; this holds only because the previous
        // round's kit was deleted.
        EXPECT_EQ (namesOf (KitFolder::listKits()), juce::StringArray (typed));
        EXPECT_TRUE (KitFolder::loadKit (typed).succeeded());

        EXPECT_TRUE (KitFolder::deleteKit (typed));
        // After each delete, no file at all may remain below home, which proves the save wrote
        // only the kit file and the delete removed it.
        EXPECT_TRUE (filesBelow (home.getFolder()).isEmpty());
    }
}

// A symbolic link named like a kit points at a file outside the folder; saving and deleting must
// act on the link itself, never write through it or remove its target.
TEST_F (KitNames, SaveAndDeleteReplaceALinkInTheFolderNotTheFileItPointsTo)
{
    const auto outside = home.getChild ("outside.json");
    ASSERT_TRUE (outside.replaceWithText ("keep"));
    const auto link = KitFolder::getKitsDirectory().getChildFile ("Linked.json");
    // juce's createSymbolicLink is called on the target with the link to create as its argument;
    // false means an existing file at the link's path is not overwritten.
    ASSERT_TRUE (outside.createSymbolicLink (link, false));

    ASSERT_TRUE (KitFolder::saveKit ("Linked", makeTwelvePadKit ("x")));
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_EQ (outside.loadFileAsString(), "keep");

    // The save turned the link into a plain file, so the link is recreated before checking delete.
    ASSERT_TRUE (link.deleteFile());
    ASSERT_TRUE (outside.createSymbolicLink (link, false));
    EXPECT_TRUE (KitFolder::deleteKit ("Linked"));
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_EQ (outside.loadFileAsString(), "keep");
}

using KitFailures = KitsFolderTest;

// Each kit file is set up to reach one status: a folder counts as not found, while an empty file,
// truncated JSON and a top-level array all count as not an object.
TEST_F (KitFailures, LoadingReportsMissingUnreadableAndNonObjectFiles)
{
    using Status = KitFolder::LoadResult::Status;
    const auto folder = KitFolder::getKitsDirectory();

    ASSERT_TRUE (folder.getChildFile ("Folder.json").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Empty.json").create());
    ASSERT_TRUE (folder.getChildFile ("Broken.json").replaceWithText ("{\"samples\": ["));
    ASSERT_TRUE (folder.getChildFile ("Array.json").replaceWithText ("[]"));
    ASSERT_TRUE (folder.getChildFile ("Object.json").replaceWithText ("{}"));
    // The helper reports whether it managed to make the file unreadable; the loop uses that result
    // to decide how to treat the unreadable case.
    const auto unreadable = makeUnreadableFile (folder.getChildFile ("Unreadable.json"));

    const std::pair<const char*, Status> cases[] {
        { "Missing", Status::notFound },
        { "Folder", Status::notFound },
        { "Unreadable", Status::unreadable },
        { "Empty", Status::notAnObject },
        { "Broken", Status::notAnObject },
        { "Array", Status::notAnObject },
        { "Object", Status::loaded },
    };

    for (const auto& [name, status] : cases)
    {
        SCOPED_TRACE (name);

        // If no unreadable file could be made, the case is reported as a failure instead of being
        // passed over silently.
        if (status == Status::unreadable && ! unreadable)
        {
            ADD_FAILURE() << "this system offers no way to make an unreadable file";
            continue;
        }

        const auto result = KitFolder::loadKit (name);
        EXPECT_EQ (result.status, status);
        // succeeded() must agree with the status: true only for loaded, false for each failure.
        EXPECT_EQ (result.succeeded(), status == Status::loaded);
    }
}

// The target is a non-empty folder, so a save that replaced whatever sits at the kit's path would
// destroy inside.txt.
TEST_F (KitFailures, SavingOntoAFolderFailsAndLeavesItAlone)
{
    const auto target = KitFolder::getKitsDirectory().getChildFile ("Taken.json");
    ASSERT_TRUE (writeFile (target.getChildFile ("inside.txt"), "keep"));

    EXPECT_FALSE (KitFolder::saveKit ("Taken", makeTwelvePadKit ("x")));
    EXPECT_EQ (target.getChildFile ("inside.txt").loadFileAsString(), "keep");
    // The listing of files must be unchanged: inside.txt only, and no leftover temporary file
    // beside it.
    EXPECT_EQ (filesBelow (KitFolder::getKitsDirectory()), juce::StringArray ("Taken.json/inside.txt"));
}

// deleteKit returns true only when it actually removed a kit file; a missing kit and a folder with
// a kit's name both return false.
TEST_F (KitFailures, DeletingReportsWhetherAKitFileWasRemoved)
{
    const auto folder = KitFolder::getKitsDirectory();
    ASSERT_TRUE (KitFolder::saveKit ("Foo", makeTwelvePadKit ("x")));
    ASSERT_TRUE (folder.getChildFile ("Empty Folder.json").createDirectory());

    EXPECT_TRUE (KitFolder::deleteKit ("Foo"));
    EXPECT_FALSE (folder.getChildFile ("Foo.json").exists());

    // Already gone (removed by another program between the click and the confirmation).
    EXPECT_FALSE (KitFolder::deleteKit ("Foo"));

    // A folder of a kit's name is no kit: even an empty one is kept.
    EXPECT_FALSE (KitFolder::deleteKit ("Empty Folder"));
    EXPECT_TRUE (folder.getChildFile ("Empty Folder.json").isDirectory());
}
