#include "analysis/digit_checks.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <optional>

// The check over arbitrary caption texts, set through the runtime layer: one line of the
// input per cell, missing ones "0". Nothing may crash; a failure is one of our run-time
// errors, and a check that succeeds has counted every cell once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString kHeader = QStringLiteral("Проверка принцип на Дирихле: \r\n");

    rt::Runtime runtime;
    std::optional<rt::RuntimeError> reported;
    int reports = 0;
    runtime.setReporter([&](const rt::RuntimeError &error) {
        reported = error;
        ++reports;
    });
    rt::ControlArray<rt::Label> cells(runtime, u"Label2", 11, rt::Text(u"0"));
    rt::ControlArray<rt::TextBox> boxes(runtime, u"Text1", 1);
    rt::ControlArray<rt::ListBox> counters(runtime, u"List1", 1);
    const DigitChecks checks(cells, boxes, counters);

    const QStringList captions =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    for (int i = 0; i < 11 && i < captions.size(); ++i)
        cells.member(i).setCaption(captions[i].toStdU16String());

    runtime.dispatch([&] { checks.CheckDirichlet(); });

    const QString report = QString::fromStdU16String(boxes.member(0).Text());
    if (!report.startsWith(kHeader) || reports > 1)
        std::abort();
    if (!reported) {
        const rt::ListBox &list = counters.member(0);
        int counted = 0;
        for (int k = 0; k < list.ListCount(); ++k)
            counted += QString::fromStdU16String(list.List(qint16(k))).toInt();
        if (list.ListCount() != 10 || counted != 11 || !report.endsWith(QStringLiteral("\r\n")))
            std::abort();
    }
    return 0;
}
