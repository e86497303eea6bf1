// Start-up benchmark: runs the program's start-up probe, the same-content baseline (a
// hand-written Qt window showing what the program shows) and the bare one-label window in
// turn, many times, each from process start to its first painted frame. Prints the medians of
// wall time, CPU time and peak resident memory, and each median ratio with its 95% range, as
// rows of the performance table: against the same content as goals, against the bare window
// as information.
//
//   bench_startup [--runs N] [--warmup N] SUBJECT SAME_CONTENT BARE
#include "table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Sample {
    double wallMs;
    double cpuMs;
    double peakKiB;
};

struct Run {
    Sample sample;
    std::string output;
};

Run runOnce(const std::vector<std::string> &command)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(n));
    close(out[0]);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first frame (status %d)\n", argv[0], status);
        std::exit(1);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();

    auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {{std::chrono::duration<double, std::milli>(end - start).count(),
             ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss)},
            output};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ratio of the medians of two columns of paired samples, with a 95% range from a bootstrap
// that resamples whole rounds, so that what a round shares stays paired.
struct Ratio {
    double ours;
    double baseline;
    double ratio;
    double low;
    double high;
};

Ratio medianRatio(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    const double a = median(ours);
    const double b = median(baseline);
    std::mt19937 random(20261218);
    std::uniform_int_distribution<size_t> pick(0, ours.size() - 1);
    std::vector<double> ratios;
    std::vector<double> x(ours.size());
    std::vector<double> y(ours.size());
    for (int resample = 0; resample < 2000; ++resample) {
        for (size_t i = 0; i < ours.size(); ++i) {
            const size_t k = pick(random);
            x[i] = ours[k];
            y[i] = baseline[k];
        }
        ratios.push_back(median(x) / median(y));
    }
    std::sort(ratios.begin(), ratios.end());
    return {a, b, a / b, ratios[ratios.size() * 25 / 1000], ratios[ratios.size() * 975 / 1000]};
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 100;
    int warmup = 5;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else
            programs.emplace_back(argv[i]);
    }
    if (programs.size() != 3 || runs < 1 || warmup < 0) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] SUBJECT SAME_CONTENT BARE\n",
                     argv[0]);
        return 2;
    }

    // The program decides the size; the bare window is given the same one.
    const std::string size = runOnce({programs[0]}).output;
    const std::vector<std::vector<std::string>> commands = {
        {programs[0]}, {programs[1]}, {programs[2], size}};

    for (int i = 0; i < warmup; ++i) {
        for (const auto &command : commands)
            runOnce(command);
    }

    // Each round runs the three in one of the six orders, taken in turn, which evens out
    // whatever one run leaves for the next.
    std::vector<int> order = {0, 1, 2};
    std::vector<std::vector<Sample>> samples(commands.size());
    for (int i = 0; i < runs; ++i) {
        for (const int which : order) {
            const Run run = runOnce(commands[size_t(which)]);
            if (run.output != size) {
                std::fprintf(stderr, "%s showed a window of %s, expected %s\n",
                             programs[size_t(which)].c_str(), run.output.c_str(), size.c_str());
                return 1;
            }
            samples[size_t(which)].push_back(run.sample);
        }
        std::next_permutation(order.begin(), order.end());
    }

    auto column = [](const std::vector<Sample> &of, double Sample::*field, double scale) {
        std::vector<double> values;
        for (const Sample &s : of)
            values.push_back(s.*field * scale);
        return values;
    };
    const std::string runsNote =
        std::to_string(runs) + " interleaved runs each, window " + size + "; median ratio";
    auto row = [&](const char *figure, size_t baseline, double Sample::*field, double scale,
                   const char *unit, double goal) {
        const Ratio r =
            medianRatio(column(samples[0], field, scale), column(samples[baseline], field, scale));
        char range[64];
        std::snprintf(range, sizeof range, ", 95%% range %.3f-%.3f", r.low, r.high);
        if (goal > 0)
            bench::printRow(figure, r.ours, r.baseline, r.ratio, unit, goal, runsNote + range);
        else
            bench::printInfoRow(figure, r.ours, r.baseline, r.ratio, unit, runsNote + range);
    };
    row("start-up CPU time to first frame, against the same content", 1, &Sample::cpuMs, 1, "ms",
        1.02);
    row("start-up wall time to first frame, against the same content", 1, &Sample::wallMs, 1, "ms",
        0);
    row("peak resident memory after start-up, against the same content", 1, &Sample::peakKiB,
        1.0 / 1024, "MiB", 0);
    row("(information) start-up CPU time, against the bare window", 2, &Sample::cpuMs, 1, "ms", 0);
    row("(information) start-up wall time, against the bare window", 2, &Sample::wallMs, 1, "ms",
        0);
    row("(information) peak resident memory, against the bare window", 2, &Sample::peakKiB,
        1.0 / 1024, "MiB", 0);
    return 0;
}
