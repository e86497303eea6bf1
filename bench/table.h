#pragma once

#include <cstdio>
#include <string>

// Rows of the performance table that bench/run.sh prints, one per measured figure.
namespace bench {

// "| figure | ours | baseline | ratio | goal | met | how |": the ratio of ours to the
// baseline against its highest allowed value.
inline void printRow(const char *figure, double ours, double baseline, double ratio,
                     const char *unit, double goal, const std::string &note)
{
    std::printf("| %s | %.3g %s | %.3g %s | %.3f | <= %.2f | %s | %s |\n", figure, ours, unit,
                baseline, unit, ratio, goal, ratio <= goal ? "yes" : "NO", note.c_str());
    std::fflush(stdout);
}

// The same for a figure that is information only, with no goal.
inline void printInfoRow(const char *figure, double ours, double baseline, double ratio,
                         const char *unit, const std::string &note)
{
    std::printf("| %s | %.3g %s | %.3g %s | %.3f | - | - | %s |\n", figure, ours, unit, baseline,
                unit, ratio, note.c_str());
    std::fflush(stdout);
}

} // namespace bench
