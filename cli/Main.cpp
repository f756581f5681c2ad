/*
 * Entry point of the command-line tool. It turns the process arguments into JUCE strings, takes
 * the first as the command's name and hands the rest to the classify, render or export command,
 * whose exit status becomes the process's. help, --help and -h print the usage text on standard
 * output. Any other word, or no arguments at all, goes to CommandErrors::usage with a message that
 * names the problem.
 */
#include "ClassifyCommand.h"
#include "CommandErrors.h"
#include "ExportCommand.h"
#include "RenderCommand.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr const char* helpText =
    "usage: norvik classify [--ignore-names] FOLDER...\n"
    "       norvik render --folder DIR (--midi FILE.mid | --groove NAME [--bpm N] [--bars N])\n"
    "                     --out FILE.wav [--rate 48000] [--block 512] [--seed N] [--kit NAME|FILE.json]\n"
    "                     [--gm-kit] [--match-levels] [--together 0-100]\n"
    "       norvik render --list-grooves\n"
    "       norvik export --folder DIR --format hydrogen|sfz|samples --out DIR [--name NAME]\n"
    "                     [--rate 48000] [--seed N] [--kit NAME|FILE.json] [--gm-kit] [--match-levels]\n"
    "                     [--together 0-100]\n"
    "\n"
    "classify  prints category<TAB>source<TAB>path for every sample file below the folders, in scan\n"
    "          order (source: name, folder or audio; tab, line break and backslash in paths written\n"
    "          as \\t, \\n and \\\\), and the number of files per category on standard error.\n"
    "          --ignore-names decides from the sound alone.\n"
    "render    plays a MIDI file through a random kit from the folder (the same kit for the same\n"
    "          --seed), or through a saved kit, into a 32-bit float WAV file, and prints the kit:\n"
    "          pad<TAB>note<TAB>category<TAB>path for pads 0 to 11. --gm-kit picks every pad's file\n"
    "          by its General MIDI kit role and plays notes by the General MIDI drum map. A kit's\n"
    "          mix settings play as saved; --match-levels brings each pad to its role's level.\n"
    "          --together N keeps N % of the pads within one pack (a kit's folder, or files that\n"
    "          sound recorded alike); with --kit, the pads it leaves unlocked are rolled around\n"
    "          the pack of its locked ones. --groove plays a built-in groove instead of a MIDI\n"
    "          file, each drum on the pad the plug-in's groove plays it on, at --bpm (its own tempo\n"
    "          unless given) for --bars bars (its own length unless given); --list-grooves lists\n"
    "          the grooves: name<TAB>bars<TAB>tempo.\n"
    "export    builds the kit as render does and writes it for another sampler into a new entry of\n"
    "          the --out folder (named --name, the kit's name or \"Norvik Kit\", numbered when taken):\n"
    "          hydrogen: a Hydrogen drum kit folder and its .h2drumkit archive; sfz: an .sfz file\n"
    "          with a samples/ folder; samples: each pad's hit as it plays (24-bit WAV at --rate)\n"
    "          and notes.txt. Prints what it wrote, the pads it left out and why, and the settings\n"
    "          the format could not hold as such.\n";
}

int main (int argc, char** argv)
{
    // Sets up JUCE's runtime, the message manager included, for as long as main runs, so the
    // commands and the JUCE objects they create run inside it.
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::StringArray arguments;

    // argv[0] is the program's own path and is skipped. Each argument is read as UTF-8, so paths
    // with non-ASCII characters reach the commands intact.
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    // With no arguments, arguments[0] is out of range and JUCE gives an empty string, and remove
    // (0) does nothing, so an empty command falls through to the "no command given" error below.
    const auto command = arguments[0];
    arguments.remove (0);

    if (command == "classify")
        return ClassifyCommand::run (arguments);

    if (command == "render")
        return RenderCommand::run (arguments);

    if (command == "export")
        return ExportCommand::run (arguments);

    if (command == "help" || command == "--help" || command == "-h")
    {
        std::cout << helpText;
        return 0;
    }

    // Unknown or missing commands are reported through CommandErrors::usage, and its return value
    // becomes the exit status.
    return CommandErrors::usage (command.isEmpty() ? juce::String ("no command given") : "unknown command " + command);
}
