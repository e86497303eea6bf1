#include "main_window.h"
#include "operation_faults.h"
#include "qt_translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

// Qt's own texts in the window, as the program's start-up sets them up: Bulgarian, also when
// the system speaks no Bulgarian (the test runs with LANG=C).
class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void outputBoxContextMenu();
    void errorMessageBoxButton();

private:
    std::unique_ptr<MainWindow> form_;
};

namespace {

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

void TestQtTranslation::initTestCase()
{
    QCOMPARE(QLocale::system().language(), QLocale::C);
    loadQtTranslation(*qApp);
}

void TestQtTranslation::init()
{
    form_ = std::make_unique<MainWindow>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestQtTranslation::cleanup()
{
    form_.reset();
}

void TestQtTranslation::outputBoxContextMenu()
{
    auto *box = form_->findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    QVERIFY(box);
    // A right click, delivered to the window where the box is, as a user's.
    const QPoint at = box->viewport()->mapTo(form_.get(), box->viewport()->rect().center());
    QTest::mousePress(form_->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(form_->windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = static_cast<QMenu *>(QApplication::activePopupWidget());

    // A read-only box offers copying and selecting all, and nothing to change the text.
    QCOMPARE(actionTexts(menu), QStringList({QStringLiteral("&Копиране\tCtrl+C"),
                                             QStringLiteral("Избиране на всичко\tCtrl+A")}));
    menu->close();
}

void TestQtTranslation::errorMessageBoxButton()
{
    // The next event's first control operation fails, and the real message box reports it.
    OperationFaults faults(form_->form().runtime());
    faults.failAt(1);
    QStringList buttons;
    QString title;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        for (const QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->accept();
    });
    auto *cell = form_->findChild<QWidget *>(QStringLiteral("Label2(0)"));
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                      cell->mapTo(form_.get(), cell->rect().center()));

    QCOMPARE(title, QStringLiteral("Soravin"));
    QCOMPARE(buttons, QStringList(QStringLiteral("Добре")));
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
