#include "form_model.h"
#include "window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <random>

// A long run of random input events through the real window in one process, held against
// the model, with the resident memory printed as it goes. Memory must stay flat.
//   soak_events [events] [seed]     (1,000,000 and 1 unless given)

namespace {

long residentKiB(const char *field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // progress shows as it comes, also into a pipe
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long long total = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const unsigned seed = argc > 2 ? unsigned(std::atol(argv[2])) : 1;
    // Once the toolkit's caches (glyphs, layouts) are filled, memory must stop growing.
    const long long warmUp = std::min(total / 10, 20000LL);
    const long allowedGrowthKiB = 2048;

    WindowDriver f;
    FormState model = FormModel::atStart();
    std::mt19937 random(seed);
    auto below = [&](int n) { return int(random() % unsigned(n)); };

    const long atStart = residentKiB();
    long afterWarmUp = atStart;
    std::printf("resident at start: %ld KiB\n", atStart);
    QElapsedTimer timer;
    timer.start();

    for (long long event = 1; event <= total; ++event) {
        const int kind = below(100);
        if (kind < 60) {
            const int cell = below(11);
            const QRect rect = f.expected().cell(cell);
            const QPoint p = rect.topLeft() + QPoint(below(rect.width()), below(rect.height()));
            f.clickAt(p);
            FormModel::clickCell(model, f.expected().hit(p).index);
        } else if (kind < 62) {
            f.clickButton(0);
            FormModel::command(model, 0);
        } else if (kind < 63) {
            f.clickButton(1);
            FormModel::command(model, 1);
        } else if (kind < 73) {
            // The title, the frame's caption, the background: nothing runs.
            static const QPoint inert[] = {{200, 10}, {110, 45}, {250, 150}, {10, 360}};
            f.clickAt(inert[below(4)]);
        } else if (kind < 83) {
            f.pressKey(Qt::Key_Tab);
        } else {
            f.clickAt({200, 250});
            f.typeText(QStringLiteral("aЖ1 "));
        }

        const bool widgetsToo = event % 100 == 0;
        if (f.state() != model || (widgetsToo && f.shown() != model) || !f.reports().empty()) {
            std::fprintf(stderr, "event %lld (seed %u): the window differs from the model\n", event,
                         seed);
            return 1;
        }
        if (event == warmUp)
            afterWarmUp = residentKiB();
        if (event % 100000 == 0 || event == total)
            std::printf("%lld events, %.0f s, resident %ld KiB\n", event, timer.elapsed() / 1000.0,
                        residentKiB());
    }

    const long atEnd = residentKiB();
    std::printf("resident at start %ld KiB, after %lld events %ld KiB, at the end %ld KiB "
                "(peak %ld KiB)\n",
                atStart, warmUp, afterWarmUp, atEnd, residentKiB("VmHWM:"));
    if (atEnd - afterWarmUp > allowedGrowthKiB) {
        std::fprintf(stderr, "memory grew by %ld KiB after the warm-up\n", atEnd - afterWarmUp);
        return 1;
    }
    return 0;
}
