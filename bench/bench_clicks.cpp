// In-process click benchmarks on the real form and its real widgets: a click on "Провери"
// until the output box is repainted, against a bare text box given the same report once; a
// click on a digit cell until the cell is repainted, against a bare label that takes the same
// press and release and sets its next digit itself; then a long run of clicks, comparing its
// last tenth with its first and the memory it grew by.
//
//   bench_clicks [--rounds N] [--clicks N] [--long N] [--smoke]
//   bench_clicks --only check|bare-check|cell|bare-cell [--clicks N]
// The second form repeats one step alone, to run under a profiler.
#include "click_label.h"
#include "main_window.h"
#include "table.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the paint events that one widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_clicks: %s\n", what);
    std::exit(1);
}

// Lets the event loop run until the widget has been painted again.
void untilPainted(const PaintCounter &counter, int before)
{
    for (int spins = 0; counter.count() == before; ++spins) {
        if (spins > 1000)
            fail("a widget was not repainted");
        QCoreApplication::processEvents();
    }
}

// A click as the window system delivers it: press and release at the widget's centre.
void click(QWidget *widget)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

long residentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times `clicks` repetitions of each step in alternating rounds and returns the median over
// the rounds of ours / baseline, with the mean time per step of each, in microseconds.
struct Comparison {
    double ratio;
    double oursUs;
    double bareUs;
};

template <typename Ours, typename Bare>
Comparison compare(int rounds, int clicks, Ours ours, Bare bare)
{
    auto timed = [clicks](auto &step) {
        const auto start = Clock::now();
        for (int i = 0; i < clicks; ++i)
            step();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / clicks;
    };
    std::vector<double> ratios;
    double oursTotal = 0;
    double bareTotal = 0;
    for (int r = 0; r < rounds; ++r) {
        const bool oursFirst = r % 2 == 0;
        const double first = oursFirst ? timed(ours) : timed(bare);
        const double second = oursFirst ? timed(bare) : timed(ours);
        const double o = oursFirst ? first : second;
        const double b = oursFirst ? second : first;
        ratios.push_back(o / b);
        oursTotal += o;
        bareTotal += b;
    }
    return {median(ratios), oursTotal / rounds, bareTotal / rounds};
}

// The digit cell's baseline: a bare label that, on a left press and release over it, shows
// the next digit. A second press within the double-click time arrives as a double click.
class BareCell : public QLabel {
public:
    using QLabel::QLabel;

    void advance()
    {
        digit_ = (digit_ + 1) % 10;
        setText(QString::number(digit_));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (pressed_ && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            advance();
        pressed_ = false;
    }

private:
    int digit_ = 0;
    bool pressed_ = false;
};

// A bare top-level window of the form's size, for a baseline widget at the same place.
std::unique_ptr<QWidget> bareWindow(const QWidget &form)
{
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(form.size());
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    int rounds = 21;
    int clicks = 200;
    int longRun = 100000;
    QString only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--clicks") && i + 1 < argc)
            clicks = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--long") && i + 1 < argc)
            longRun = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = QString::fromLatin1(argv[++i]);
        else if (!std::strcmp(argv[i], "--smoke")) {
            rounds = 2;
            clicks = 5;
            longRun = 200;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--rounds N] [--clicks N] [--long N] [--smoke]\n"
                         "       %s --only check|bare-check|cell|bare-cell [--clicks N]\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    if (rounds < 1 || clicks < 1 || longRun < 10)
        fail("counts too small");

    MainWindow form;
    form.form().runtime().setReporter([](const rt::RuntimeError &) { fail("a handler failed"); });
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        fail("the form was not shown");

    QWidget *cells[11];
    for (int i = 0; i < 11; ++i)
        cells[i] = form.findChild<QLabel *>(QStringLiteral("Label2(%1)").arg(i));
    auto *check = form.findChild<QPushButton *>(QStringLiteral("Command1(0)"));
    auto *clear = form.findChild<QPushButton *>(QStringLiteral("Command1(1)"));
    auto *box = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    if (!check || !clear || !box || std::count(cells, cells + 11, nullptr))
        fail("the form lacks its controls");

    // A row with repeated digits and no equal neighbours: 3 1 4 1 5 9 2 6 5 3 5.
    const int row[11] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
    for (int i = 0; i < 11; ++i)
        for (int k = 0; k < row[i]; ++k)
            click(cells[i]);
    click(check);
    const QString report = box->toPlainText();
    if (report.count(u'\n') != 6)
        fail("the check did not write its report");

    // "Провери" against a bare text box like the output box, given the final report.
    auto checkWindow = bareWindow(form);
    auto *bareBox = new QPlainTextEdit(checkWindow.get());
    bareBox->setGeometry(QRect(box->mapTo(&form, QPoint(0, 0)), box->size()));
    bareBox->setFont(box->font());
    bareBox->setReadOnly(box->isReadOnly());
    bareBox->setTextInteractionFlags(box->textInteractionFlags());
    bareBox->setLineWrapMode(box->lineWrapMode());
    bareBox->setWordWrapMode(box->wordWrapMode());
    bareBox->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
    bareBox->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
    checkWindow->show();
    if (!QTest::qWaitForWindowExposed(checkWindow.get()))
        fail("the bare window was not shown");

    const PaintCounter boxPaints(box->viewport());
    const PaintCounter bareBoxPaints(bareBox->viewport());
    auto clickCheck = [&] {
        const int before = boxPaints.count();
        click(check);
        untilPainted(boxPaints, before);
    };
    auto setBareReport = [&] {
        const int before = bareBoxPaints.count();
        bareBox->setPlainText(report);
        untilPainted(bareBoxPaints, before);
    };
    if (only == u"check" || only == u"bare-check") {
        for (int i = 0; i < clicks; ++i)
            only == u"check" ? clickCheck() : setBareReport();
        return 0;
    }
    Comparison checkFigure{};
    if (only.isEmpty()) {
        checkFigure = compare(rounds, clicks, clickCheck, setBareReport);
        if (box->toPlainText() != report || bareBox->toPlainText() != report)
            fail("the report changed");
    }

    // A digit cell against a bare label like it, clicked the same way.
    auto *cell = static_cast<QLabel *>(cells[10]);
    if (cell->text() != u"5")
        fail("the cell does not show its digit");
    auto cellWindow = bareWindow(form);
    auto *bareLabel = new BareCell(QStringLiteral("0"), cellWindow.get());
    for (int k = 0; k < row[10]; ++k)
        bareLabel->advance();
    bareLabel->setGeometry(QRect(cell->mapTo(&form, QPoint(0, 0)), cell->size()));
    bareLabel->setFont(cell->font());
    bareLabel->setAlignment(cell->alignment());
    bareLabel->setPalette(cell->palette());
    bareLabel->setAutoFillBackground(cell->autoFillBackground());
    cellWindow->show();
    if (!QTest::qWaitForWindowExposed(cellWindow.get()))
        fail("the bare window was not shown");

    const PaintCounter cellPaints(cell);
    const PaintCounter bareLabelPaints(bareLabel);
    auto clickOnCell = [&] {
        const int before = cellPaints.count();
        click(cell);
        untilPainted(cellPaints, before);
    };
    auto clickOnBareCell = [&] {
        const int before = bareLabelPaints.count();
        click(bareLabel);
        untilPainted(bareLabelPaints, before);
    };
    // The bare label's next digit set directly, for the row that leaves out the mouse.
    auto setBareDigit = [&] {
        const int before = bareLabelPaints.count();
        bareLabel->advance();
        untilPainted(bareLabelPaints, before);
    };
    if (only == u"cell" || only == u"bare-cell") {
        for (int i = 0; i < clicks; ++i)
            only == u"cell" ? clickOnCell() : clickOnBareCell();
        return 0;
    }
    if (!only.isEmpty())
        fail("unknown step");
    const Comparison cellFigure = compare(rounds, clicks, clickOnCell, clickOnBareCell);
    if (cell->text() != bareLabel->text())
        fail("the cell and the bare label disagree");

    // The same without the window system's delivery of the press and release: what the
    // program itself adds from the label's click signal on, against the bare label's setText.
    auto *clickCell = static_cast<ClickLabel *>(cell);
    auto emitCellClick = [&] {
        const int before = cellPaints.count();
        emit clickCell->clicked();
        untilPainted(cellPaints, before);
    };
    const Comparison handlerFigure = compare(rounds, clicks, emitCellClick, setBareDigit);
    if (cell->text() != bareLabel->text())
        fail("the cell and the bare label disagree");
    cellWindow.reset();
    checkWindow.reset();

    // A long run: cells, "Провери" and "Чисти" in a mixed order, one block of clicks repeated
    // so that every tenth does the same work. CPU time, since other processes may share the
    // machine.
    std::vector<QWidget *> targets(cells, cells + 11);
    targets.push_back(check);
    targets.push_back(clear);
    std::minstd_rand random(20260101);
    std::uniform_int_distribution<size_t> pick(0, targets.size() - 1);
    std::vector<QWidget *> block;
    const int tenth = longRun / 10;
    for (int i = 0; i < std::min(tenth, 1000); ++i)
        block.push_back(targets[pick(random)]);
    auto cpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    };
    std::vector<double> tenthsMs;
    const long residentBefore = residentKiB();
    for (int t = 0; t < 10; ++t) {
        const double start = cpuMs();
        for (int i = 0; i < tenth; ++i)
            click(block[size_t(i) % block.size()]);
        tenthsMs.push_back(cpuMs() - start);
    }
    const long residentAfter = residentKiB();

    const std::string note = std::to_string(rounds) + " rounds of " + std::to_string(clicks) +
                             " clicks, platform " + QGuiApplication::platformName().toStdString();
    bench::printRow("click on \"Провери\" to repainted output box", checkFigure.oursUs,
                    checkFigure.bareUs, checkFigure.ratio, "us", 1.20, "median ratio of " + note);
    bench::printRow("click on a digit cell to its repaint", cellFigure.oursUs, cellFigure.bareUs,
                    cellFigure.ratio, "us", 1.20, "median ratio of " + note);
    bench::printRow("(detail) digit cell from its click signal on, no mouse delivery",
                    handlerFigure.oursUs, handlerFigure.bareUs, handlerFigure.ratio, "us", 1.20,
                    "median ratio of " + note);
    bench::printRow("long run: time per click, last tenth / first tenth",
                    tenthsMs.back() * 1000 / tenth, tenthsMs.front() * 1000 / tenth,
                    tenthsMs.back() / tenthsMs.front(), "us", 1.10,
                    std::to_string(longRun) + " clicks on cells and both buttons, CPU time");
    const double growthMiB = (residentAfter - residentBefore) / 1024.0;
    std::printf("| long run: resident memory growth | %.3f MiB | %.1f MiB before | - | < 1 MiB | "
                "%s | %d clicks |\n",
                growthMiB, residentBefore / 1024.0, growthMiB < 1.0 ? "yes" : "NO", longRun);
    return 0;
}
