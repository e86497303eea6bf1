#pragma once

#include "main_window.h"
#include "operation_faults.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

// The real main window, shown, with its error reports collected instead of shown in a
// message box. Clicks go in through the window, so the toolkit finds the widget under the
// mouse as it does for a user.
struct FormFixture {
    FormFixture()
    {
        form->runtime().setReporter(
            [this](const rt::RuntimeError &error) { reports.push_back(error); });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    QWidget *widget(const char *name) const
    {
        auto *found = form->findChild<QWidget *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }
    QLabel *cell(int i) const
    {
        return form->findChild<QLabel *>(QStringLiteral("Label2(%1)").arg(i));
    }
    QPushButton *button(int i) const
    {
        return form->findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i));
    }
    QPlainTextEdit *outputBox() const { return form->findChild<QPlainTextEdit *>("Text1(0)"); }
    QListWidget *counterList() const { return form->findChild<QListWidget *>("List1(0)"); }

    // A click at a point of a widget, delivered to the window at that place.
    void clickAt(QWidget *target, QPoint point) const
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(form.get(), point));
    }
    void click(QWidget *target) const { clickAt(target, target->rect().center()); }
    void clickCell(int i, int times = 1) const
    {
        for (int n = 0; n < times; ++n)
            click(cell(i));
    }
    void check() const { click(button(0)); }
    void clear() const { click(button(1)); }

    // Clicks each cell as often as its digit, from the row of zeros.
    void enterRow(const QString &digits) const
    {
        for (int i = 0; i < digits.size(); ++i)
            clickCell(i, digits[i].digitValue());
    }

    QString shownRow() const
    {
        QString row;
        for (int i = 0; i < 11; ++i)
            row += cell(i)->text();
        return row;
    }
    QString captions() const
    {
        QString row;
        for (int i = 0; i < 11; ++i)
            row += QString::fromStdU16String(form->digitCells().member(i).Caption());
        return row;
    }
    QString report() const { return QString::fromStdU16String(form->textBoxes().member(0).Text()); }
    QStringList counters() const
    {
        QStringList rows;
        const rt::ListBox &list = form->digitCounters().member(0);
        for (int k = 0; k < list.ListCount(); ++k)
            rows << QString::fromStdU16String(list.List(qint16(k)));
        return rows;
    }
    QStringList shownCounters() const
    {
        QStringList rows;
        for (int k = 0; k < counterList()->count(); ++k)
            rows << counterList()->item(k)->text();
        return rows;
    }

    std::unique_ptr<MainWindow> form = std::make_unique<MainWindow>();
    OperationFaults faults{form->runtime()};
    std::vector<rt::RuntimeError> reports;
};

// Report lines as the program writes them, each followed by CR LF.
inline QString crlfLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

inline QString withLf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
