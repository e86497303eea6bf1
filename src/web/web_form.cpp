// The form for a web page: the layout table and the form's events, handed to the page's
// script through embind. The page builds its elements from the table and shows the controls'
// states; the form itself, its procedures and its checks are the core's.
#include "layout.h"
#include "main_form.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>

#ifdef SORAVIN_WEB_TEST
#include "operation_faults.h"
#include <memory>
#endif

using emscripten::val;

namespace {

// An ASCII or UTF-8 text of the table: embind reads a std::string as UTF-8.
val str(const char *text)
{
    return val(std::string(text));
}

const char *className(layout::ControlClass cls)
{
    switch (cls) {
    case layout::ControlClass::Label:
        return "Label";
    case layout::ControlClass::Frame:
        return "Frame";
    case layout::ControlClass::CommandButton:
        return "CommandButton";
    case layout::ControlClass::TextBox:
        return "TextBox";
    case layout::ControlClass::ListBox:
        return "ListBox";
    }
    return "";
}

// RGB as the page writes colours, or null for the platform's default.
val colour(std::uint32_t bgr)
{
    if (bgr == layout::kDefaultColour)
        return val::null();
    val rgb = val::array();
    rgb.call<void>("push", bgr & 0xFF);
    rgb.call<void>("push", (bgr >> 8) & 0xFF);
    rgb.call<void>("push", (bgr >> 16) & 0xFF);
    return rgb;
}

val font(const layout::FontSpec &face)
{
    val font = val::object();
    font.set("family", str(face.family));
    font.set("points", face.points);
    return font;
}

// The layout table as the page reads it: the form's settings and one object per row, in the
// table's order, measures in twips.
val layoutTable()
{
    const layout::FormSettings &settings = layout::kForm;
    val form = val::object();
    form.set("name", str(settings.name));
    form.set("clientWidth", settings.clientWidth);
    form.set("clientHeight", settings.clientHeight);
    form.set("colour", colour(settings.backColour));
    form.set("font", font(*settings.font));
    form.set("twipsPerPixel", layout::kTwipsPerPixel);

    val rows = val::array();
    for (const layout::ControlRow &row : layout::controls()) {
        val control = val::object();
        control.set("name", str(row.name));
        control.set("index", row.index);
        control.set("id", rt::controlName(rt::fromAscii(row.name), row.index));
        control.set("cls", str(className(row.cls)));
        control.set("container", str(row.container == layout::Container::Form ? "Form" : "Frame1"));
        control.set("left", row.left);
        control.set("top", row.top);
        control.set("width", row.width);
        control.set("height", row.height);
        control.set("colour", colour(row.backColour));
        control.set("font", font(*row.font));
        control.set("text", rt::fromUtf8(row.text));
        control.set("centred", row.alignment == layout::Alignment::Centre);
        control.set("tabIndex", row.tabIndex);
        control.set("visible", row.visible);
        control.set("stacking", row.stacking);
        rows.call<void>("push", control);
    }
    val table = val::object();
    table.set("form", form);
    table.set("controls", rows);
    table.set("digitCells", str(layout::kDigitCellArray));
    table.set("commands", str(layout::kCommandArray));
    table.set("textBoxes", str(layout::kTextBoxArray));
    table.set("counters", str(layout::kCounterArray));
    return table;
}

// The form bound to the page: each control shows its state through the page's view, an
// object with caption(index, text), text(index, text), rows(index, rows) and report(text).
// Whatever escapes the form's own event boundary is reported here too: an exception that
// reached the script would arrive there as a bare number.
class WebForm {
public:
    explicit WebForm(val view) : view_(std::move(view))
    {
        const auto rows = layout::controls();
        for (const layout::ControlRow &row : rows) {
            const std::string name = row.name;
            if (name == layout::kDigitCellArray) {
                form_.digitCells().member(row.index).bind(
                    [this, i = row.index](const rt::Text &caption) {
                        view_.call<void>("caption", i, caption);
                    },
                    rt::fromUtf8(row.text));
            } else if (name == layout::kTextBoxArray) {
                form_.textBoxes().member(row.index).bind(
                    [this, i = row.index](const rt::Text &text) {
                        view_.call<void>("text", i, text);
                    },
                    rt::fromUtf8(row.text));
            } else if (name == layout::kCounterArray) {
                form_.digitCounters().member(row.index).bind(
                    [this, i = row.index](const std::vector<rt::Text> &rows) {
                        val shown = val::array();
                        for (const rt::Text &text : rows)
                            shown.call<void>("push", text);
                        view_.call<void>("rows", i, shown);
                    });
            }
        }
        form_.runtime().setReporter(
            [this](const rt::RuntimeError &error) { view_.call<void>("report", error.report()); });
    }

    void load()
    {
        guarded([this] { form_.load(); });
    }
    void clickDigitCell(int index)
    {
        guarded([this, index] { form_.clickDigitCell(std::int16_t(index)); });
    }
    void clickCommand(int index)
    {
        guarded([this, index] { form_.clickCommand(std::int16_t(index)); });
    }

#ifdef SORAVIN_WEB_TEST
    // For the tests of the page: the controls' exact state as the form holds it, and a fault
    // in the n-th control operation of each following event (0 for none).
    rt::Text caption(int index) const
    {
        return form_.digitCells().member(index).Caption();
    }
    rt::Text text(int index) const
    {
        return form_.textBoxes().member(index).Text();
    }
    val rows(int index) const
    {
        const rt::ListBox &list = form_.digitCounters().member(index);
        val shown = val::array();
        for (int row = 0; row < list.ListCount(); ++row)
            shown.call<void>("push", list.List(std::int16_t(row)));
        return shown;
    }
    void failAt(int n)
    {
        if (!faults_)
            faults_ = std::make_unique<OperationFaults>(form_.runtime());
        faults_->failAt(n);
    }
#endif

private:
    template <typename Event> void guarded(Event &&event)
    {
        try {
            event();
        } catch (const std::exception &error) {
            view_.call<void>("report", u"Грешка: " + rt::fromUtf8(error.what()));
        } catch (...) {
            view_.call<void>("report", rt::Text(u"Грешка"));
        }
    }

    val view_;
    MainForm form_;
#ifdef SORAVIN_WEB_TEST
    std::unique_ptr<OperationFaults> faults_;
#endif
};

} // namespace

EMSCRIPTEN_BINDINGS(soravin)
{
    emscripten::function("layout", &layoutTable);
    emscripten::function("digitCellName", &MainForm::digitCellName);
    emscripten::class_<WebForm>("WebForm")
        .constructor<val>()
        .function("load", &WebForm::load)
        .function("clickDigitCell", &WebForm::clickDigitCell)
        .function("clickCommand", &WebForm::clickCommand)
#ifdef SORAVIN_WEB_TEST
        .function("caption", &WebForm::caption)
        .function("text", &WebForm::text)
        .function("rows", &WebForm::rows)
        .function("failAt", &WebForm::failAt)
#endif
        ;
}
