/*
 * Checks every export option before touching the disk, then builds the kit in a processor and
 * hands a capture of it to KitExporter. The checks run in this order: parsing, required options,
 * format, rate, name and kit options, then the --out folder and the kit file. The output folder is
 * created only after the processor holds the kit. It is removed again if the export fails and
 * leaves it empty.
 */
#include "ExportCommand.h"

#include "ArgumentParser.h"
#include "CommandErrors.h"
#include "KitChoice.h"
#include "ValtorineAudioProcessor.h"
#include "export/ExportFileNames.h"
#include "export/KitExporter.h"
#include "export/ProcessorKitCapture.h"

#include <iostream>

int ExportCommand::run (const juce::StringArray& arguments)
{
    const auto parsed = ArgumentParser ({ "--gm-kit", "--match-levels" }, { "--folder", "--format", "--out", "--name", "--rate", "--seed", "--kit", "--together" }).parse (arguments);

    if (parsed.failed())
        return CommandErrors::usage (parsed.error);

    if (! parsed.operands.isEmpty())
        return CommandErrors::usage ("export takes no operand: " + parsed.operands[0]);

    for (const auto* required : { "--folder", "--format", "--out" })
        if (! parsed.hasValue (required))
            return CommandErrors::usage (juce::String ("export needs ") + required);

    const auto format = KitExporter::formatNamed (parsed.valueOf ("--format"));

    if (! format.has_value())
        return CommandErrors::usage ("--format must be hydrogen, sfz or samples");

    // The rate defaults to 48000. A given rate must parse and lie from 8000 to 768000, so "44100"
    // passes while "4000" or "48k" is refused.
    const auto rate = parsed.hasValue ("--rate") ? ArgumentParser::wholeNumber (parsed.valueOf ("--rate")) : 48000;

    if (! rate.has_value() || *rate < 8000 || *rate > 768000)
        return CommandErrors::usage ("--rate must be a whole number of frames per second, 8000 to 768000, not " + parsed.valueOf ("--rate"));

    // Only the samples format renders: the others keep each sample at its own rate.
    if (parsed.hasValue ("--rate") && *format != KitExporter::Format::samples)
        return CommandErrors::usage ("--rate " + parsed.valueOf ("--rate") + " applies to --format samples only: "
                                     + KitExporter::identifier (*format) + " keeps each sample at its own rate");

    if (parsed.hasValue ("--name") && ExportFileNames::sanitise (parsed.valueOf ("--name"), {}).isEmpty())
        return CommandErrors::usage ("--name \"" + parsed.valueOf ("--name") + "\" leaves nothing to name a file with");

    const auto options = KitChoice::readOptions (parsed);

    // readOptions has already reported its error and returns only the exit status, which is passed
    // straight back.
    if (const auto* failed = std::get_if<int> (&options))
        return *failed;

    const auto& kitOptions = std::get<KitChoice::Options> (options);

    const auto out = ArgumentParser::fileNamed (parsed.valueOf ("--out"));

    if (out.existsAsFile())
        return CommandErrors::failure ("--out names a file, not a folder: " + parsed.valueOf ("--out"));

    // A new folder is made for the export, as long as the folder it goes in is there.
    if (! out.isDirectory() && ! out.getParentDirectory().isDirectory())
        return CommandErrors::failure ("no such folder: " + out.getParentDirectory().getFullPathName() + " (to hold --out " + parsed.valueOf ("--out") + ")");

    std::optional<KitDocument> kit;
    auto kitName = parsed.hasValue ("--name") ? parsed.valueOf ("--name") : juce::String ("Norvik Kit");

    if (parsed.hasValue ("--kit"))
    {
        auto read = KitChoice::read (parsed.valueOf ("--kit"));

        if (! read.kit.has_value())
            return CommandErrors::failure (read.error);

        kit = std::move (read.kit);

        // Without --name, a kit from --kit is named after what was typed, so "kits/Rock.json" or
        // the kit name "Rock" both give Rock.
        if (! parsed.hasValue ("--name"))
            kitName = juce::File::createFileWithoutCheckingPath (parsed.valueOf ("--kit")).getFileNameWithoutExtension();
    }

    ValtorineAudioProcessor processor;
    processor.setNonRealtime (true);
    // The processor runs offline at the export rate in 512-frame blocks and is prepared before the
    // kit is filled in.
    processor.setRateAndBufferSizeDetails (static_cast<double> (*rate), 512);
    processor.prepareToPlay (static_cast<double> (*rate), 512);

    KitChoice::fill (processor, kitOptions, kit);

    if (parsed.hasFlag ("--match-levels"))
        processor.setMatchLevels (true);

    // Recorded before the folder is created, so the cleanup below touches only a folder this run
    // made.
    const auto madeOut = ! out.isDirectory();

    if (madeOut)
        if (const auto made = out.createDirectory(); made.failed() || ! out.isDirectory())
            return CommandErrors::failure ("cannot make folder " + parsed.valueOf ("--out") + ": " + made.getErrorMessage());

    const auto result = KitExporter::run ({ ProcessorKitCapture::capture (processor), *format, out, kitName,
                                            ProcessorKitCapture::playingRate (processor, static_cast<double> (*rate)) });

    if (! result.succeeded())
    {
        for (const auto& pad : result.leftOut)
            std::cerr << ("norvik: left out pad " + juce::String (pad.pad + 1) + ": " + pad.reason + "\n").toStdString();

        // A folder made for the export goes again with it.
        if (madeOut && out.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            out.deleteFile();

        return CommandErrors::failure ("cannot export: " + result.error);
    }

    // Only a successful export writes to standard output: the description's lines, one per line.
    std::cout << result.describe().joinIntoString ("\n").toStdString() << std::endl;
    return 0;
}
