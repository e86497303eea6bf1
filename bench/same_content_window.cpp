// The start-up baseline with the program's content: a plain Qt window that shows the same
// widgets, colours, fonts and texts as Soravin's, written out by hand, with none of the
// program's layers (no runtime, no layout table, no builder, no font choice). Fonts are set
// the way the program resolves them on a machine with Liberation Serif.
//
//   same_content_window [--texts-after-geometry | --texts-after-show] [--no-hidden-quote-text]
// The options are variants of the start-up that must look the same on screen: the text boxes
// given their texts once their geometry is set, or once the window is shown (a hidden widget
// gets its resize event only then), and the hidden quote box left without its text.
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// clang-format off
const char *const kTaskStatement =
    "Най-разпространената формулировка за принципа на Дирихле гласи: Да предположим, че N броя предмета са разположени в М чекмеджета. Ако броя предмети е повече от броя чекмеджета, то тогава в поне едно чекмедже има повече от един предмет.\n"
    "Да се реализира проект представящ вътрешнопредметни връзки в Информатика.\n"
    "Тема на проекта: Soravin.\n"
    "Проектът да съдържа 11 броя обекти, като се предостави възможност (чрез събитие On-Click) за изписване на 1 от 10 различни цифри (0-9) върху обекта.\n"
    "В началото всеки обект съдържа цифра 0. Потребителят може да промени цифрата за всеки отделен обект.\n"
    "Да се извежда следната информация:\n"
    "кои цифри и колко пъти се повтарят;\n"
    "има ли двойка съседни еднакви цифри.\n";

const char *const kQuote =
    "Неприятното в това да си първият, направил нещо по \n"
    "правилния начин, е, че никой не оценява колко трудно е \n"
    "било. \n";
// clang-format on

QFont serif(int pixels)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void fill(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPushButton *button(const QString &text, QColor colour, QStyle *style, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setStyle(style);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

QPlainTextEdit *textBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WordWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    return box;
}

QIcon windowIcon()
{
    const QByteArray pixels =
        QResource(QStringLiteral(":/icons/soravin-32.argb")).uncompressedData();
    if (pixels.size() != 32 * 32 * 4)
        return {};
    const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), 32, 32,
                       QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    enum class TextsWhen { Created, AfterGeometry, AfterShow } textsWhen = TextsWhen::Created;
    bool quoteText = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--texts-after-geometry")) {
            textsWhen = TextsWhen::AfterGeometry;
        } else if (!std::strcmp(argv[i], "--texts-after-show")) {
            textsWhen = TextsWhen::AfterShow;
        } else if (!std::strcmp(argv[i], "--no-hidden-quote-text")) {
            quoteText = false;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--texts-after-geometry | --texts-after-show] "
                         "[--no-hidden-quote-text]\n",
                         argv[0]);
            return 2;
        }
    }

    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_bg"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);

    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    const QFont formFont = serif(16);
    const QFont digitFont = serif(48);

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("https://soravin.example Soravin"));
    window.setWindowIcon(windowIcon());
    window.setFixedSize(502, 363);
    window.setFont(formFont);
    fill(&window, QColor(0xC0, 0xC0, 0xFF));
    QStyle *classic = QStyleFactory::create(QStringLiteral("Windows"));
    classic->setParent(&window);

    // Children from back to front, as the program stacks them.
    auto *title = new QLabel(QStringLiteral("Soravin"), &window);
    title->setAlignment(Qt::AlignCenter);
    fill(title, QColor(0xFF, 0xC0, 0x80));
    title->setGeometry(88, 0, 305, 25);

    auto *output = textBox(&window);
    auto *quote = textBox(&window);
    auto setTexts = [&](TextsWhen now) {
        if (textsWhen != now)
            return;
        output->setPlainText(QString::fromUtf8(kTaskStatement));
        if (quoteText)
            quote->setPlainText(QString::fromUtf8(kQuote));
    };
    setTexts(TextsWhen::Created);
    output->setGeometry(16, 176, 465, 177);
    quote->setGeometry(40, 264, 449, 121);
    setTexts(TextsWhen::AfterGeometry);
    quote->hide();

    auto *check = button(QStringLiteral("Провери"), QColor(0x00, 0xFF, 0x00), classic, &window);
    check->setGeometry(48, 136, 121, 25);
    auto *clear = button(QStringLiteral("Чисти"), QColor(0xFF, 0x00, 0x00), classic, &window);
    clear->setGeometry(312, 136, 121, 25);

    auto *frame = new QGroupBox(QStringLiteral("Промяна цифрите чрез On-Click"), &window);
    frame->setStyle(classic);
    fill(frame, QColor(0xC0, 0xC0, 0xFF));
    frame->setGeometry(96, 40, 289, 89);
    for (int i = 0; i < 11; ++i) {
        auto *cell = new QLabel(QStringLiteral("0"), frame);
        cell->setAlignment(Qt::AlignCenter);
        fill(cell, Qt::white);
        cell->setGeometry(16 + 24 * i, 24, 25, 57);
        cell->setFont(digitFont);
    }

    auto *counters = new QListWidget(&window);
    counters->setGeometry(432, 8, 41, 118);
    counters->hide();

    QWidget::setTabOrder(output, quote);
    QWidget::setTabOrder(quote, check);
    QWidget::setTabOrder(check, clear);
    QWidget::setTabOrder(clear, counters);
    output->setFocus();

    // Centred on the screen, as the program opens its window where no window manager frames it.
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.left() + screen.width() / 2 - window.width() / 2,
                screen.top() + screen.height() / 2 - window.height() / 2);
    window.show();
    setTexts(TextsWhen::AfterShow);
    return app.exec();
}
