#include "GmDrumMap.h"

namespace
{
struct NoteToPad
{
    int note;
    std::int8_t pad;
};

// Each pad gathers the General MIDI notes of its kind of sound.
constexpr NoteToPad gmNotes[] = {
    { 35, 0 }, { 36, 0 },                          // kicks
    { 37, 1 },                                     // side stick
    { 38, 2 }, { 40, 2 },                          // snares
    { 39, 3 },                                     // hand clap
    { 49, 4 }, { 52, 4 }, { 55, 4 }, { 57, 4 },    // crash, china and splash
    { 41, 5 }, { 43, 5 },                          // low toms
    { 42, 6 },                                     // closed hi-hat
    { 45, 7 }, { 47, 7 },                          // mid toms
    { 44, 8 },                                     // pedal hi-hat
    { 48, 9 }, { 50, 9 },                          // high toms
    { 46, 10 },                                    // open hi-hat
    { 51, 11 }, { 53, 11 }, { 59, 11 },            // rides and ride bell
};

constexpr std::array<std::int8_t, 128> makeGmTable()
{
    std::array<std::int8_t, 128> table {};

    for (auto& pad : table)
        pad = GmDrumMap::noPad;

    for (const auto& entry : gmNotes)
        table[static_cast<size_t> (entry.note)] = entry.pad;

    return table;
}

constexpr std::array<std::int8_t, 128> makeChromaticTable()
{
    std::array<std::int8_t, 128> table {};

    for (size_t note = 0; note < table.size(); ++note)
        table[note] = static_cast<std::int8_t> (note % GmDrumMap::numPads);

    return table;
}

// Built at compile time: the audio thread reads them with no first-use guard.
constexpr auto gmTable = makeGmTable();
constexpr auto chromaticTable = makeChromaticTable();
} // namespace

const std::array<std::int8_t, 128>& GmDrumMap::padsByNote() noexcept
{
    return gmTable;
}

const std::array<std::int8_t, 128>& GmDrumMap::chromaticPadsByNote() noexcept
{
    return chromaticTable;
}

const std::array<DrumCategory, GmDrumMap::numPads>& GmDrumMap::roles() noexcept
{
    static constexpr std::array<DrumCategory, numPads> gmRoles {
        DrumCategory::kick, DrumCategory::rim, DrumCategory::snare, DrumCategory::clap,
        DrumCategory::crash, DrumCategory::tom, DrumCategory::hatClosed, DrumCategory::tom,
        DrumCategory::hatPedal, DrumCategory::tom, DrumCategory::hatOpen, DrumCategory::ride
    };

    return gmRoles;
}
