// Loads the built plug-in binaries through the framework's VST3 and LV2 hosting, as a DAW would.
#include "TestAudioFiles.h"
#include "x11/IgnoreXErrors.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** The lilv-based LV2 host only looks in ~/.lv2 and the system folders, so the tests point HOME
    at a temporary folder holding a copy of the built bundle. */
struct Lv2Home
{
    Lv2Home()
    {
        juce::File (NORVIK_LV2_BUNDLE).copyDirectoryTo (home.getChild (".lv2/Norvik.lv2"));
        setenv ("HOME", home.getFolder().getFullPathName().toRawUTF8(), 1);
    }

    TemporaryFolder home;
};

Lv2Home& lv2Home()
{
    static Lv2Home instance;
    return instance;
}

enum class Format { vst3, lv2 };

std::string formatName (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();

    lv2Home();
    return std::make_unique<juce::LV2PluginFormat>();
}

juce::String identifierOf (Format format)
{
    return format == Format::vst3 ? juce::String (NORVIK_VST3_BUNDLE) : juce::String (NORVIK_LV2_URI);
}

struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

LoadedPlugin load (Format format)
{
    LoadedPlugin plugin;
    plugin.format = makeFormat (format);

    juce::OwnedArray<juce::PluginDescription> found;
    plugin.format->findAllTypesForFile (found, identifierOf (format));

    if (found.isEmpty())
        return plugin;

    plugin.description = *found.getFirst();
    juce::String error;
    plugin.instance = plugin.format->createInstanceFromDescription (plugin.description, 48000.0, 512, error);
    return plugin;
}

/** The processor's own state tree, serialised. With a sample, pad 0 plays it and pads 0 and 5
    are locked; without one it is exactly a fresh processor's state. */
juce::MemoryBlock makeProcessorState (const juce::File& folder = {}, const juce::File& sample = {})
{
    const auto hasSample = sample != juce::File();
    juce::ValueTree tree ("VALTORINE");
    tree.setProperty ("sampleFolder", hasSample ? folder.getFullPathName() : juce::String(), nullptr);
    tree.setProperty ("folderLoaded", hasSample, nullptr);

    for (int pad = 0; pad < 12; ++pad)
    {
        const auto holdsSample = hasSample && pad == 0;
        juce::ValueTree padState ("PAD");
        padState.setProperty ("locked", hasSample && (pad == 0 || pad == 5), nullptr);
        padState.setProperty ("samplePath", holdsSample ? sample.getFullPathName() : juce::String(), nullptr);
        padState.setProperty ("sampleName", holdsSample ? sample.getFileNameWithoutExtension() : juce::String(), nullptr);
        tree.appendChild (padState, nullptr);
    }

    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    stream.flush();
    return block;
}

/** Wraps the processor's state in the host-side container of the format, the form that
    AudioPluginInstance::setStateInformation takes. */
juce::MemoryBlock wrapForHost (Format format, juce::AudioPluginInstance& instance, const juce::MemoryBlock& processorState)
{
    juce::MemoryBlock wrapped;

    if (format == Format::vst3)
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (processorState.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (xml, wrapped);
        return wrapped;
    }

    // The LV2 host saves Turtle text holding the plug-in's state string; swap a fresh
    // instance's state for ours.
    instance.getStateInformation (wrapped);
    auto text = wrapped.toString();
    const auto freshState = makeProcessorState().toBase64Encoding();
    EXPECT_TRUE (text.contains (freshState)) << text;
    text = text.replace (freshState, processorState.toBase64Encoding());
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

float renderNote (juce::AudioPluginInstance& instance, int noteNumber)
{
    // As a DAW does when it inserts an instrument: the buses as the plug-in declares them.
    instance.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, noteNumber, static_cast<juce::uint8> (127)), 0);
    instance.processBlock (buffer, midi);
    instance.releaseResources();
    return buffer.getMagnitude (0, 512);
}

class PluginHost : public testing::TestWithParam<Format> {};
} // namespace

TEST_P (PluginHost, PresentsANorvikInstrumentWithoutParameters)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin.instance, nullptr) << "could not load " << identifierOf (GetParam());

    EXPECT_EQ (plugin.description.name, "Norvik");
    EXPECT_TRUE (plugin.description.isInstrument);
    EXPECT_TRUE (plugin.instance->acceptsMidi());
    EXPECT_FALSE (plugin.instance->producesMidi());
    // The plug-in clients give every plug-in the host's own bypass switch; Norvik adds nothing.
    for (auto* parameter : plugin.instance->getParameters())
        EXPECT_EQ (parameter, plugin.instance->getBypassParameter()) << parameter->getName (64);
    EXPECT_LE (plugin.instance->getNumPrograms(), 1);

    for (int program = 0; program < plugin.instance->getNumPrograms(); ++program)
        EXPECT_TRUE (plugin.instance->getProgramName (program).isEmpty());

    ASSERT_GE (plugin.instance->getBusCount (false), 1);
    EXPECT_EQ (plugin.instance->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.instance->getTotalNumOutputChannels(), 2);

    // Hosts leave optional ports unconnected; LV2 has no inactive buses, so Norvik's LV2
    // declares no audio input at all. The VST3 keeps its input bus, off by default.
    EXPECT_EQ (plugin.instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin.instance->getBusCount (true), GetParam() == Format::lv2 ? 0 : 1);
}

TEST_P (PluginHost, RestoredPadPlaysAndStateCarriesToASecondInstance)
{
    TemporaryFolder samples;
    const auto sample = samples.getChild ("kicks/kick.wav");
    ASSERT_TRUE (TestAudioFiles::write (sample, 1, 4800, 48000.0, TestAudioFiles::constant (0.5f)));

    auto first = load (GetParam());
    ASSERT_NE (first.instance, nullptr);
    EXPECT_EQ (renderNote (*first.instance, 36), 0.0f) << "a fresh instance is silent";

    const auto processorState = makeProcessorState (samples.getChild ("kicks"), sample);
    const auto hostState = wrapForHost (GetParam(), *first.instance, processorState);
    first.instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    EXPECT_NEAR (renderNote (*first.instance, 36), std::tanh (0.7f * 0.5f), 1e-3f) << "pad 0 plays the restored sample";

    juce::MemoryBlock saved;
    first.instance->getStateInformation (saved);

    auto second = load (GetParam());
    ASSERT_NE (second.instance, nullptr);
    second.instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (renderNote (*second.instance, 48), std::tanh (0.7f * 0.5f), 1e-3f);

    // The second instance's own state now holds what the first was given.
    juce::MemoryBlock resaved;
    second.instance->getStateInformation (resaved);
    const auto expected = processorState.toBase64Encoding();
    const auto resavedText = GetParam() == Format::lv2 ? resaved.toString() : juce::String();

    if (GetParam() == Format::lv2)
    {
        EXPECT_TRUE (resavedText.contains (expected));
    }
    else
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (resaved.getData(), static_cast<int> (resaved.getSize()));
        ASSERT_NE (xml, nullptr);
        juce::MemoryBlock component;
        component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
        const auto tree = juce::ValueTree::readFromData (component.getData(), component.getSize());
        EXPECT_EQ (tree["sampleFolder"].toString(), samples.getChild ("kicks").getFullPathName());
        EXPECT_TRUE (static_cast<bool> (tree.getChild (5)["locked"]));
        EXPECT_EQ (tree.getChild (0)["samplePath"].toString(), sample.getFullPathName());
        EXPECT_EQ (tree.getChild (0)["sampleName"].toString(), "kick");
    }
}

TEST_P (PluginHost, TheWindowOpensAtTheUsersSizeAndTheHostMakesRoomForIt)
{
    // The framework's LV2 host sets a window property with an atom X does not know; harmless.
    ignoreXErrors();
    // A home of the test's own, as the user's settings live below it.
    lv2Home();
    unsetenv ("XDG_CONFIG_HOME");
    const auto settings = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Tarnwick/Norvik/settings.json");

    struct Case { const char* stored; int width, height; };
    const Case cases[] = { { nullptr, 1088, 800 }, { "150", 1632, 1200 }, { "200", 2176, 1600 } };

    for (const auto& c : cases)
    {
        settings.deleteFile();

        if (c.stored != nullptr)
            ASSERT_TRUE (settings.getParentDirectory().createDirectory()
                         && settings.replaceWithText (juce::String ("{\"windowZoomPercent\": ") + c.stored + "}"));

        auto plugin = load (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        ASSERT_TRUE (plugin.instance->hasEditor());
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin.instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);

        // The host's window for the plug-in is the size the plug-in asked for.
        EXPECT_EQ (window->getWidth(), c.width) << (c.stored != nullptr ? c.stored : "no setting");
        EXPECT_EQ (window->getHeight(), c.height) << (c.stored != nullptr ? c.stored : "no setting");
        window.reset();
    }

    settings.deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, testing::Values (Format::vst3, Format::lv2),
                          [] (const testing::TestParamInfo<Format>& info) { return formatName (info.param); });

namespace
{
struct ToolRun
{
    juce::String output; // standard output and error together
    juce::uint32 exitCode = 255;
};

ToolRun runTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    ToolRun run;

    if (! tool.start (command))
        return { "could not start " + command[0] };

    run.output = tool.readAllProcessOutput();
    tool.waitForProcessToFinish (30000);
    run.exitCode = tool.getExitCode();
    return run;
}
} // namespace

TEST (Lv2Bundle, Lv2infoFindsThePlugin)
{
    const auto [output, exitCode] = runTool ({ "env", "HOME=" + lv2Home().home.getFolder().getFullPathName(), "lv2info", NORVIK_LV2_URI });

    EXPECT_EQ (exitCode, 0u) << output;
    EXPECT_TRUE (output.contains ("Norvik")) << output;
    EXPECT_TRUE (output.contains ("Instrument Plugin")) << output;

    // Two audio outputs and no audio inputs: hosts leave optional input ports unconnected.
    EXPECT_TRUE (output.contains ("audio_out_1") && output.contains ("audio_out_2")) << output;
    EXPECT_FALSE (output.contains ("audio_in")) << output;
}

/** The description the framework generates is corrected after the build
    (cmake/CorrectLv2Description.cmake); the validator checks it against the installed LV2
    vocabularies, as a strict host would. */
TEST (Lv2Bundle, DescriptionPassesTheLv2Validator)
{
    juce::StringArray command { "lv2_validate" };

    for (const auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
    {
        const auto ttl = juce::File (NORVIK_LV2_BUNDLE).getChildFile (name);
        ASSERT_TRUE (ttl.existsAsFile()) << ttl.getFullPathName();
        command.add (ttl.getFullPathName());
    }

    ASSERT_EQ (juce::File (NORVIK_LV2_BUNDLE).getNumberOfChildFiles (juce::File::findFiles, "*.ttl"), 3);
    const auto [output, exitCode] = runTool (command);

    EXPECT_EQ (exitCode, 0u) << output;
    EXPECT_TRUE (output.contains ("Found 0 errors")) << output;
    EXPECT_FALSE (output.contains ("error:")) << output;
    EXPECT_FALSE (output.contains ("warning:")) << output;
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    return RUN_ALL_TESTS();
}
