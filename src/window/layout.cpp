/*
 * Holds the constant data from which the Qt form and the web page build their controls: two fonts,
 * the form's settings and a table of eighteen rows, eleven of them computed by digitCell(). The
 * order of the rows matters: FormBuilder looks up Frame1 while it creates the cells, so the
 * frame's row must come before theirs. It takes tab order and stacking from the rows' own numbers
 * instead.
 */
#include "layout.h"

namespace layout {

const FontSpec kFormFont = {"Times New Roman", 12};
// FormBuilder recognises a digit cell by this object's address, not by its contents, so a row of
// another kind that pointed here would be given the digits' fitted font.
const FontSpec kDigitFont = {"Times New Roman", 36};

// The client area is 7530 / 15 = 502 by 5445 / 15 = 363 pixels.
const FormSettings kForm = {"Soravin", 7530, 5445, 0x00FFC0C0, &kFormFont};

namespace {

// One source line per line of text.
// clang-format off
const char *const kTaskStatement =
    "Най-разпространената формулировка за принципа на Дирихле гласи: Да предположим, че N броя предмета са разположени в М чекмеджета. Ако броя предмети е повече от броя чекмеджета, то тогава в поне едно чекмедже има повече от един предмет.\r\n"
    "Да се реализира проект представящ вътрешнопредметни връзки в Информатика.\r\n"
    "Тема на проекта: Soravin.\r\n"
    "Проектът да съдържа 11 броя обекти, като се предостави възможност (чрез събитие On-Click) за изписване на 1 от 10 различни цифри (0-9) върху обекта.\r\n"
    "В началото всеки обект съдържа цифра 0. Потребителят може да промени цифрата за всеки отделен обект.\r\n"
    "Да се извежда следната информация:\r\n"
    "кои цифри и колко пъти се повтарят;\r\n"
    "има ли двойка съседни еднакви цифри.\r\n";

const char *const kQuote =
    "Неприятното в това да си първият, направил нещо по \r\n"
    "правилния начин, е, че никой не оценява колко трудно е \r\n"
    "било. \r\n";
// clang-format on

constexpr Alignment kCentred = Alignment::Centre;
constexpr Alignment kTopLeft = Alignment::TopLeft;

// The eleven digit cells follow each other every 360 twips, each 375 wide: neighbours
// overlap by one pixel, and the one with the higher index lies in front.
constexpr ControlRow digitCell(int i)
{
    // Cell 3 starts at 240 + 1080 = 1320 and ends at 1695, 15 twips past the start of cell 4; cell
    // 10 ends at 4215, still inside the frame's 4335. Tab indices run from 6 to 16, between the
    // frame's 5 and the counter's 17, so another cell would collide with the counter.
    return {kDigitCellArray,
            i,
            ControlClass::Label,
            Container::Frame1,
            240 + 360 * i,
            360,
            375,
            855,
            0x00FFFFFF,
            &kDigitFont,
            "0",
            kCentred,
            6 + i,
            true,
            i};
}

using enum ControlClass;
using enum Container;

// clang-format off
const ControlRow kControls[] = {
    // name        index class          container  left   top  width height colour          font        text                               alignment tab  shown  stacking
    {"Label1",      0,    Label,         Form,      1320,    0, 4575,  375,  0x0080C0FF,     &kFormFont, "Soravin",                         kCentred,  2,   true,  0},
    {"Frame1",      -1,   Frame,         Form,      1440,  600, 4335, 1335,  0x00FFC0C0,     &kFormFont, "Промяна цифрите чрез On-Click",   kTopLeft,  5,   true,  5},
    digitCell(0),
    digitCell(1),
    digitCell(2),
    digitCell(3),
    digitCell(4),
    digitCell(5),
    digitCell(6),
    digitCell(7),
    digitCell(8),
    digitCell(9),
    digitCell(10),
    {kCommandArray, 0,    CommandButton, Form,       720, 2040, 1815,  375,  0x0000FF00,     &kFormFont, "Провери",                         kCentred,  3,   true,  3},
    {kCommandArray, 1,    CommandButton, Form,      4680, 2040, 1815,  375,  0x000000FF,     &kFormFont, "Чисти",                           kCentred,  4,   true,  4},
    {kTextBoxArray, 0,    TextBox,       Form,       240, 2640, 6975, 2655,  kDefaultColour, &kFormFont, kTaskStatement,                    kTopLeft,  0,   true,  1},
    {kTextBoxArray, 1,    TextBox,       Form,       600, 3960, 6735, 1815,  kDefaultColour, &kFormFont, kQuote,                            kTopLeft,  1,   false, 2},
    {kCounterArray, 0,    ListBox,       Form,      6480,  120,  615, 1770,  kDefaultColour, &kFormFont, "",                                kTopLeft,  17,  false, 6},
};
// clang-format on

} // namespace

// The span refers to a static array, so pointers to its rows, such as those FormBuilder keeps,
// stay valid while the program runs.
std::span<const ControlRow> controls()
{
    return kControls;
}

} // namespace layout
