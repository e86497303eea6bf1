// Start-up benchmark: runs the program's start-up probe and the bare-window baseline in turn,
// many times, each from process start to its first painted frame, and prints the medians of
// wall time, CPU time and peak resident memory as rows of the performance table.
//
//   bench_startup [--runs N] [--warmup N] SUBJECT BASELINE
#include "table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

int main(int argc, char *argv[])
{
    int runs = 40;
    int warmup = 3;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else
            programs.emplace_back(argv[i]);
    }
    if (programs.size() != 2 || runs < 1 || warmup < 0) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] SUBJECT BASELINE\n", argv[0]);
        return 2;
    }

    // The program decides the size; the baseline is given the same one.
    const std::vector<std::string> subject = {programs[0]};
    const std::string size = runOnce(subject).output;
    const std::vector<std::string> baseline = {programs[1], size};

    for (int i = 0; i < warmup; ++i) {
        runOnce(subject);
        runOnce(baseline);
    }

    std::vector<Sample> ours;
    std::vector<Sample> bare;
    for (int i = 0; i < runs; ++i) {
        // Alternating which goes first evens out whatever one run leaves for the next.
        const bool oursFirst = i % 2 == 0;
        const Run first = runOnce(oursFirst ? subject : baseline);
        const Run second = runOnce(oursFirst ? baseline : subject);
        const Run &a = oursFirst ? first : second;
        const Run &b = oursFirst ? second : first;
        if (a.output != size || b.output != size) {
            std::fprintf(stderr, "window sizes differ: %s, %s, expected %s\n", a.output.c_str(),
                         b.output.c_str(), size.c_str());
            return 1;
        }
        ours.push_back(a.sample);
        bare.push_back(b.sample);
    }

    auto column = [](const std::vector<Sample> &samples, double Sample::*field) {
        std::vector<double> values;
        for (const Sample &s : samples)
            values.push_back(s.*field);
        return median(values);
    };
    const std::string runsNote = std::to_string(runs) + " runs each, window " + size;
    auto row = [&](const char *figure, double Sample::*field, double scale, const char *unit,
                   double goal) {
        const double a = column(ours, field) * scale;
        const double b = column(bare, field) * scale;
        bench::printRow(figure, a, b, a / b, unit, goal, runsNote);
    };
    row("start-up wall time to first frame", &Sample::wallMs, 1, "ms", 1.05);
    row("start-up CPU time to first frame", &Sample::cpuMs, 1, "ms", 1.05);
    row("peak resident memory after start-up", &Sample::peakKiB, 1.0 / 1024, "MiB", 1.08);
    return 0;
}
