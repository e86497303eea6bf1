#pragma once

#include <cstdint>
#include <span>

// The main window as data: the form's settings and one row per control. Measures are in
// twips (15 to the pixel at 96 dots per inch); colours are 0x00BBGGRR, as the form stores them.
namespace layout {

enum class ControlClass { Label, Frame, CommandButton, TextBox, ListBox };
enum class Container { Form, Frame1 };
// Where a caption sits in its control.
enum class Alignment { Centre, TopLeft };

struct FontSpec {
    const char *family;
    int points;
};

// A row's colour that is left to the platform's default for its class.
constexpr std::uint32_t kDefaultColour = 0xFFFFFFFF;

struct ControlRow {
    const char *name;
    int index; // member of a control array; -1 for a single control
    ControlClass cls;
    Container container;
    int left, top, width, height;
    std::uint32_t backColour;
    const FontSpec *font;
    const char *text; // caption or initial text, UTF-8
    Alignment alignment;
    int tabIndex;
    bool visible;
    int stacking; // within its container: 0 lies at the back, higher ones in front
};

struct FormSettings {
    const char *name;
    int clientWidth, clientHeight;
    std::uint32_t backColour;
    const FontSpec *font;
};

// The control arrays that the form's procedures use, by the names their rows give them.
constexpr const char *kDigitCellArray = "Label2";
constexpr const char *kCommandArray = "Command1";
constexpr const char *kTextBoxArray = "Text1";
constexpr const char *kCounterArray = "List1";

extern const FontSpec kFormFont;
extern const FontSpec kDigitFont;
extern const FormSettings kForm;
std::span<const ControlRow> controls();

constexpr int kTwipsPerPixel = 15;

} // namespace layout
