#pragma once

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

/** BENCHMARK_MAIN for benchmarks of code that needs the framework initialised, as a host
    has it: the message manager, fonts and the like. */
#define NORVIK_BENCHMARK_MAIN_WITH_JUCE()                              \
    int main (int argc, char** argv)                                   \
    {                                                                  \
        juce::ScopedJuceInitialiser_GUI juceRuntime;                   \
        benchmark::Initialize (&argc, argv);                           \
                                                                       \
        if (benchmark::ReportUnrecognizedArguments (argc, argv))       \
            return 1;                                                  \
                                                                       \
        benchmark::RunSpecifiedBenchmarks();                           \
        benchmark::Shutdown();                                         \
        return 0;                                                      \
    }
