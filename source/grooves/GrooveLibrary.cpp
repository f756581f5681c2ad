/*
 * Builds the built-in grooves once from a table of drum-machine rows and finds them by name.
 * patterns() holds the table. buildGrooves turns each pattern into a Groove through hitsOf, which
 * checks each row's length with countSteps, turns its digits into timed, velocity-scaled hits and
 * sorts them by tick. all() keeps the result in a static built at the first call, and indexOf
 * searches it.
 */
#include "grooves/GrooveLibrary.h"

#include <algorithm>

namespace
{
/** One drum's line: a step per character, '.' for none or a digit for a hit whose velocity is
    digit * 127 / 9 (1 to 3 are ghost notes, 9 the hardest). Spaces and '|' only make the line
    readable. A line of one bar repeats in every bar. */
struct Row
{
    GrooveRole role;
    const char* steps;
};

// bars is the loop's length in 4/4 bars. stepsPerBeat sets the grid: 4 gives sixteenths (960 / 4 =
// 240 ticks a step), 8 thirty-seconds (120 ticks) and 3 triplet eighths (320 ticks).
struct Pattern
{
    const char* name;
    int bars;
    int defaultBpm;
    int stepsPerBeat;
    std::vector<Row> rows;
};

// Counts only '.' and digits, the same characters hitsOf advances the step on, so spaces and '|'
// never shift timing: "9... ...5" counts 8.
int countSteps (const char* steps)
{
    int count = 0;

    for (auto* c = steps; *c != 0; ++c)
        if (*c == '.' || (*c >= '0' && *c <= '9'))
            ++count;

    return count;
}

/** The pattern's hits, or nothing when a line does not fill one bar or all of them. */
std::vector<GrooveHit> hitsOf (const Pattern& pattern)
{
    // Every pattern is 4/4, so a bar is four beats of steps: 16 at stepsPerBeat 4, 32 at 8.
    const auto stepsPerBar = 4 * pattern.stepsPerBeat;
    const auto ticksPerStep = GrooveLibrary::ticksPerQuarter / pattern.stepsPerBeat;
    std::vector<GrooveHit> hits;

    for (const auto& row : pattern.rows)
    {
        const auto count = countSteps (row.steps);

        // A row must hold exactly one bar, which then repeats, or every bar. Any other count drops
        // the whole pattern, because buildGrooves tests for the empty result.
        if (count != stepsPerBar && count != stepsPerBar * pattern.bars)
            return {};

        // A one-bar row is read once per bar, offset by bar * stepsPerBar. A full-length row is
        // read once, with step running across the bar lines. For example, Half-Time's ride hit at
        // step 4, read for bar 1, lands at (16 + 4) * 240 = 4800 ticks.
        for (int bar = 0; bar < (count == stepsPerBar ? pattern.bars : 1); ++bar)
        {
            int step = 0;

            for (auto* c = row.steps; *c != 0; ++c)
            {
                if (*c == '.')
                    ++step;
                else if (*c >= '0' && *c <= '9')
                {
                    // A '0' takes a step without making a hit, so no hit ever has velocity 0.
                    if (*c > '0')
                    {
                        // Rounds digit * 127 / 9 to the nearest whole number by adding 4 before
                        // the integer division: 9 gives 1147 / 9 = 127, 5 gives 639 / 9 = 71, and
                        // 1 gives 131 / 9 = 14.
                        const auto velocity = static_cast<std::uint8_t> (((*c - '0') * 127 + 4) / 9);
                        hits.push_back ({ (bar * stepsPerBar + step) * ticksPerStep, row.role, velocity });
                    }

                    ++step;
                }
            }
        }
    }

    // Stable: hits at one tick keep the order of their lines, as a MIDI file of them would.
    std::stable_sort (hits.begin(), hits.end(), [] (const GrooveHit& a, const GrooveHit& b) { return a.tick < b.tick; });
    return hits;
}

using R = GrooveRole;

// Rows of one pattern may differ in length: a one-bar row, such as Half-Time's ride, repeats under
// two-bar rows.
std::vector<Pattern> patterns()
{
    return {
        { "Rock", 4, 120, 4, {
            { R::crash,     "8... .... .... ....|.... .... .... ....|.... .... .... ....|.... .... .... ...." },
            { R::kick,      "9... ...5 9.7. ....|9... .... 9.6. ....|9... ...5 9.7. ....|9... .... .... ...." },
            { R::snare,     ".... 9... ...2 9...|.... 9..2 .... 9...|.... 9... ...2 9...|.... 9... 6778 ...." },
            { R::closedHat, ".... 7.5. 7.5. 7.5.|7.5. 7.5. 7.5. 7.5.|7.5. 7.5. 7.5. 7.5.|7.5. 7.5. .... ...." },
            { R::highTom,   ".... .... .... ....|.... .... .... ....|.... .... .... ....|.... .... .... 88.." },
            { R::midTom,    ".... .... .... ....|.... .... .... ....|.... .... .... ....|.... .... .... ..8." },
            { R::lowTom,    ".... .... .... ....|.... .... .... ....|.... .... .... ....|.... .... .... ...9" } } },
        { "Funk", 2, 100, 4, {
            { R::kick,      "9..7 .... ..8. .6..|9... ..7. ..8. ...." },
            { R::snare,     "..2. 9.2. .2.2 9..2|.2.. 9.2. .2.. 9.3." },
            { R::closedHat, "8585 8585 8585 8585|8585 8585 8585 85.." },
            { R::openHat,   ".... .... .... ....|.... .... .... ..7." } } },
        { "Boom Bap", 2, 96, 4, {
            { R::kick,      "9... ...6 ..8. ....|9... .... ..8. .7.." },
            { R::snare,     ".... 9... .... 9...|.... 9... ..2. 9..." },
            { R::closedHat, "7.4. 7.4. 7.4. 7.4.|7.4. 7.4. 7.4. 7.5." },
            { R::rim,       ".... .... .... ....|.... .... .... ..3." } } },
        { "Trap", 2, 150, 8, {
            { R::kick,      "9....... ........ ....7... ........|9....... ...7.... ........ ..6....." },
            { R::snare,     "........ ........ 9....... ........|........ ........ 9....... ........" },
            { R::clap,      "........ ........ 7....... ........|........ ........ 7....... ........" },
            { R::closedHat, "7...5... 7...5... 7...5... 7.5.7.5.|7...5... 7...5... 6.4.6.4. 64646464" } } },
        { "House", 1, 125, 4, {
            { R::kick,      "9... 9... 9... 9..." },
            { R::clap,      ".... 8... .... 8..." },
            { R::closedHat, "5..3 5..3 5..3 5..3" },
            { R::openHat,   "..7. ..7. ..7. ..7." } } },
        { "Techno", 2, 128, 4, {
            { R::kick,      "9... 9... 9... 9..." },
            { R::closedHat, "6..4 6..4 6..4 6..4" },
            { R::openHat,   "..8. ..8. ..8. ..8." },
            { R::clap,      ".... 6... .... 6..." },
            { R::rim,       "...4 ..4. ...4 .4..|..4. ...4 ..4. ...4" } } },
        { "Breakbeat", 2, 160, 4, {
            { R::kick,      "9.8. .... ..8. ....|9... ..7. .8.. ...." },
            { R::snare,     ".... 9..2 .2.. 9..2|.2.. 9..2 .... 9.6." },
            { R::closedHat, "7.7. 7.7. 7.7. 7.7.|7.7. 7.7. 7.7. 7.5." },
            { R::crash,     "7... .... .... ....|.... .... .... ...." } } },
        { "Half-Time", 2, 80, 4, {
            { R::kick,      "9... ...6 .... ....|9... .... ..7. ...." },
            { R::snare,     ".... ..2. 9... ..2.|.... ..2. 9... .2.." },
            { R::closedHat, "7.5. 7.5. 7.5. 7.5.|7.5. 7.5. 7.5. 7.5." },
            { R::ride,      "6... 6... 6... 6..." } } },
        { "Shuffle", 2, 120, 3, {
            { R::kick,      "9.. ..7 9.. ...|9.. ..6 9.. ..." },
            { R::snare,     "... 9.2 ... 9..|... 9.2 ..2 9.." },
            { R::closedHat, "7.5 7.5 7.5 7.5|7.5 7.5 7.5 7.5" },
            { R::pedalHat,  "... 5.. ... 5.." } } },
        { "Bossa Nova", 2, 128, 4, {
            { R::kick,      "8..6 8..6 8..6 8..6" },
            { R::rim,       "7..7 ..7. ..7. .7..|..7. .7.. 7..7 ...." },
            { R::closedHat, "6.4. 6.4. 6.4. 6.4." },
            { R::pedalHat,  ".... 5... .... 5..." } } },
        { "Afrobeat", 2, 100, 4, {
            { R::kick,      "9... ..7. .... 8...|9... ..7. ..6. ...." },
            { R::snare,     ".... .2.. 8..2 .2..|.2.. ..2. 8... .22." },
            { R::closedHat, "7.57 .57. 7.57 .57.|7.57 .57. 7.57 .57." },
            { R::perc,      "7.7. 7..7 .7.7 ..7." },
            { R::lowTom,    ".... .... .... ....|.... .... .... 6..." } } },
        { "Dembow", 1, 96, 4, {
            { R::kick,      "9... 9... 9... 9..." },
            { R::snare,     "...8 ..8. ...8 ..8." },
            { R::closedHat, "6.4. 6.4. 6.4. 6.4." },
            { R::perc,      "..5. ..5. ..5. ..5." } } },
    };
}

std::vector<Groove> buildGrooves()
{
    std::vector<Groove> grooves;

    // Grooves keep the table's order, less any dropped pattern, so an index into all() matches the
    // table only while every pattern builds.
    for (const auto& pattern : patterns())
    {
        auto hits = hitsOf (pattern);

        // A line that does not fill its bars is a mistake in the table above: left out whole,
        // so it is heard as a missing groove, never as one out of time.
        if (! hits.empty())
            grooves.push_back ({ pattern.name, pattern.bars, pattern.defaultBpm, std::move (hits) });
    }

    return grooves;
}
} // namespace

int Groove::lengthInTicks() const noexcept
{
    // Assumes 4/4, as hitsOf does: a two-bar groove is 2 * 4 * 960 = 7680 ticks.
    return bars * 4 * GrooveLibrary::ticksPerQuarter;
}

const std::vector<Groove>& GrooveLibrary::all()
{
    // As a function-local static, the vector is initialised once, at the first call; C++
    // guarantees a single initialisation even when threads race for it.
    static const auto grooves = buildGrooves();
    return grooves;
}

int GrooveLibrary::indexOf (const juce::String& name)
{
    const auto& grooves = all();

    // A linear, case-insensitive search in which the first match wins.
    for (size_t i = 0; i < grooves.size(); ++i)
        if (grooves[i].name.equalsIgnoreCase (name))
            return static_cast<int> (i);

    return -1;
}
