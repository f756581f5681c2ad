// The same stored kits applied from every source that sets the pads: the host's state, a kit
// file (also what `norvik render --kit` applies) and undo. Each source keeps its own rule for
// what is gone; this table pins those rules side by side.
#include "KitTestSupport.h"
#include "ScopedHomeFolder.h"
#include "ValtorineAudioProcessor.h"
#include "kit/HostStateFormat.h"
#include "kit/ProcessorKitBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
// Every loop here covers all pads of the processor, so the tests follow its pad count.
constexpr int numPads = ValtorineAudioProcessor::numPads;

enum class Source { hostState, kitFile, undo };

// Indexed by the enum's value, so the names must stay in the same order as Source.
const char* nameOf (Source source)
{
    static const char* const names[] = { "host state", "kit file", "undo" };
    return names[static_cast<int> (source)];
}

/** What a pad holds after the kit is applied. */
enum class Holds
{
    kitSample,       // the stored file, playing
    missingMark,     // the stored path and name, silent and marked missing
    rerolledSample,  // a file the folder change picked, playing
    storedReference, // the stored path and name, silent (no folder to play from)
};

class KitSources : public ::testing::Test
{
protected:
    // Writes one click per pad into both folders, with lengths 441 + i; a distinct length per pad
    // lets expectPad tell which file a pad actually loaded.
    void SetUp() override
    {
        for (const auto* name : { "current", "kit" })
            for (int i = 0; i < numPads; ++i)
                ASSERT_TRUE (TestAudioFiles::writeClick (sample (name, i), 441 + i));
    }

    juce::File folder (const char* name) const { return samples.getChild (name); }
    juce::File sample (const char* folderName, int i) const
    {
        return folder (folderName).getChildFile ("click" + juce::String (i) + ".wav");
    }

    /** Pad i names the kit folder's click i; pad 3 is locked. */
    KitModel storedKit() const
    {
        // folderLoaded is set so each source starts from a kit that claims its folder was loaded.
        KitModel kit;
        kit.folderPath = folder ("kit").getFullPathName();
        kit.folderLoaded = true;

        for (int i = 0; i < numPads; ++i)
        {
            auto& pad = kit.pads[(size_t) i];
            pad.samplePath = sample ("kit", i).getFullPathName();
            pad.sampleName = "click" + juce::String (i);
            pad.locked = i == 3;
        }

        return kit;
    }

    /** A processor on the "current" folder, every pad rolled there, then given kit by source. */
    void apply (ValtorineAudioProcessor& processor, const KitModel& kit, Source source) const
    {
        // Seeding before choosing the folder makes the initial rolls, and any later re-roll, the
        // same on every run.
        processor.seedRandomPicks (1);
        processor.setSampleFolder (folder ("current"));

        switch (source)
        {
            case Source::hostState:
            {
                auto tree = HostStateFormat::write (kit, false);
                // Drops the trailing pad children so the state lists only numListedPads pads, the
                // same count the kit file branch writes.
                while ((size_t) tree.getNumChildren() > kit.numListedPads)
                    tree.removeChild (tree.getNumChildren() - 1, nullptr);

                juce::MemoryOutputStream state;
                tree.writeToStream (state);
                processor.setStateInformation (state.getData(), (int) state.getDataSize());
                break;
            }
            case Source::kitFile:
            {
                KitDocument document;
                for (size_t pad = 0; pad < kit.numListedPads; ++pad)
                    document.pads.push_back ({ kit.pads[pad].samplePath, kit.pads[pad].locked });
                document.folderPath = kit.folderPath;
                // Goes through toJson and fromJson so the kit is applied exactly as read back from
                // a file.
                ProcessorKitBridge::apply (*KitDocument::fromJson (document.toJson()), processor);
                break;
            }
            case Source::undo:
                // Adds the kit as a history step and undoes it, so undo restores the whole kit;
                // numListedPads is not used here.
                processor.rollHistory.addStep (kit);
                ASSERT_TRUE (processor.undoPadsStep());
                break;
        }
    }

    static void expectPad (const ValtorineAudioProcessor& processor, int pad, Holds holds, const KitModel::Pad& stored)
    {
        SCOPED_TRACE ("pad " + juce::String (pad));
        const auto& path = processor.padSamplePaths[pad];

        switch (holds)
        {
            case Holds::kitSample:
                EXPECT_EQ (path, stored.samplePath);
                // The click for pad i was written with length 441 + i, so a matching length proves
                // this pad loaded its own stored file.
                EXPECT_EQ (processor.padLengths[pad], 441 + pad);
                EXPECT_FALSE (processor.padSampleMissing[pad]);
                break;
            case Holds::missingMark:
            // Both outcomes keep the stored path and name with no audio; only the missing flag
            // tells a missing file apart from a pad that has no folder to play from.
            case Holds::storedReference:
                EXPECT_EQ (path, stored.samplePath);
                EXPECT_EQ (processor.padSampleNames[pad], stored.sampleName);
                EXPECT_EQ (processor.padLengths[pad], 0);
                EXPECT_EQ (processor.padSampleMissing[pad], holds == Holds::missingMark);
                break;
            case Holds::rerolledSample:
                // A re-rolled file only has to lie inside the processor's current sample folder,
                // because which file the roll picks does not matter here.
                EXPECT_TRUE (juce::File (path).isAChildOf (processor.sampleFolder)) << path;
                EXPECT_GT (processor.padLengths[pad], 0);
                EXPECT_FALSE (processor.padSampleMissing[pad]);
                break;
        }
    }

    ScopedHomeFolder home;
    TemporaryFolder samples;
};
} // namespace

TEST_F (KitSources, EachSourceAppliesTheSameKitsByItsOwnRules)
{
    struct Case
    {
        const char* what;
        std::function<void (KitModel&)> change; // to the stored kit, and the files
        std::map<Source, Holds> pad0;           // what pad 0 holds after each source
        std::map<Source, const char*> folder;   // the sample folder after each source
        std::map<Source, bool> folderLoaded;
    };

    // Three situations, one per row. First, all files are present and every source loads them.
    // Second, pad 0's file is deleted: the kit file re-rolls it, while host state and undo keep a
    // missing mark. Third, the kit's folder path points nowhere: host state keeps "gone" unloaded
    // and stores references, the kit file keeps "current", and undo takes "gone" but still plays
    // the samples.
    const Case cases[] = {
        { "every sample there",
          [] (KitModel&) {},
          { { Source::hostState, Holds::kitSample }, { Source::kitFile, Holds::kitSample }, { Source::undo, Holds::kitSample } },
          { { Source::hostState, "kit" }, { Source::kitFile, "kit" }, { Source::undo, "kit" } },
          { { Source::hostState, true }, { Source::kitFile, true }, { Source::undo, true } } },
        { "pad 0's sample deleted",
          [this] (KitModel&) { sample ("kit", 0).deleteFile(); },
          { { Source::hostState, Holds::missingMark }, { Source::kitFile, Holds::rerolledSample }, { Source::undo, Holds::missingMark } },
          { { Source::hostState, "kit" }, { Source::kitFile, "kit" }, { Source::undo, "kit" } },
          { { Source::hostState, true }, { Source::kitFile, true }, { Source::undo, true } } },
        { "the kit's folder gone, its samples elsewhere",
          [this] (KitModel& kit) { kit.folderPath = folder ("gone").getFullPathName(); },
          { { Source::hostState, Holds::storedReference }, { Source::kitFile, Holds::kitSample }, { Source::undo, Holds::kitSample } },
          { { Source::hostState, "gone" }, { Source::kitFile, "current" }, { Source::undo, "gone" } },
          { { Source::hostState, false }, { Source::kitFile, true }, { Source::undo, true } } },
    };

    for (const auto& c : cases)
    {
        for (const auto source : { Source::hostState, Source::kitFile, Source::undo })
        {
            SCOPED_TRACE (juce::String (c.what) + ", from the " + nameOf (source));
            // SetUp runs again for each case and source, rewriting every click, so the file
            // deleted in the second case is back before the next run.
            SetUp();
            auto kit = storedKit();
            c.change (kit);

            ValtorineAudioProcessor processor;
            apply (processor, kit, source);

            expectPad (processor, 0, c.pad0.at (source), kit.pads[0]);
            // Pads 1 onward are never changed by any case, so they play their kit file wherever
            // the folder counts as loaded and hold a silent stored reference elsewhere.
            for (int pad = 1; pad < numPads; ++pad)
                expectPad (processor, pad, c.folderLoaded.at (source) ? Holds::kitSample : Holds::storedReference, kit.pads[(size_t) pad]);

            // Pad 3's lock from the stored kit must survive every source, and the unlocked pad 4
            // must not pick one up.
            EXPECT_TRUE (processor.padLocked[3]);
            EXPECT_FALSE (processor.padLocked[4]);
            EXPECT_EQ (processor.sampleFolder, folder (c.folder.at (source)));
            EXPECT_EQ (processor.folderLoaded, c.folderLoaded.at (source));
        }
    }
}

TEST_F (KitSources, ASourceListingFewerPadsTouchesOnlyThose)
{
    // Undo is left out because apply hands the whole kit to history without trimming it to
    // numListedPads.
    for (const auto source : { Source::hostState, Source::kitFile })
    {
        SCOPED_TRACE (nameOf (source));
        auto kit = storedKit();
        kit.numListedPads = 2;
        // Pointing the kit at the folder already loaded means the folder does not change, so only
        // the listed pads can change.
        kit.folderPath = folder ("current").getFullPathName();

        ValtorineAudioProcessor processor;
        processor.seedRandomPicks (1);
        processor.setSampleFolder (folder ("current"));
        // Locking pad 5 here, before apply re-seeds with the same value and sets the same folder
        // again, makes its state match the capture taken next.
        processor.setPadLocked (5, true);
        const auto before = processor.capturePads();
        apply (processor, kit, source);

        expectPad (processor, 0, Holds::kitSample, kit.pads[0]);
        expectPad (processor, 1, Holds::kitSample, kit.pads[1]);
        // Pad 5 lies beyond the two listed pads, so its sample and lock must equal what it held
        // before.
        EXPECT_EQ (processor.capturePads().pads[5], before.pads[5]);
    }
}
