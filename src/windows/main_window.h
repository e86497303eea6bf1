#pragma once

#include "form_builder.h"
#include "main_form.h"

#include <map>
#include <memory>
#include <windows.h>

// The main window on Windows: the form's controls built as Win32 controls from the layout,
// each bound to the control it shows, the controls' clicks delivered to the form as its
// events, and the colours of the layout painted solid.
class MainWindow {
public:
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow();
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    HWND window() const { return window_; }
    MainForm &form() { return form_; }

    // Runs the window's messages until it is closed; the program's exit status.
    int run();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void build(UINT dpi);
    // The window's outer size for the layout's client area at a resolution.
    static SIZE frameSize(UINT dpi);
    void place(UINT dpi);
    void onCommand(int id, int code);
    LRESULT colourOf(HDC dc, HWND control);
    void drawButton(const DRAWITEMSTRUCT &item);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    MainForm form_;
    std::unique_ptr<FormBuilder> builder_;
    std::map<HWND, HBRUSH> brushes_; // the controls painted in a colour of their own
    HBRUSH formBrush_ = nullptr;
    HWND outputBox_ = nullptr;
};
