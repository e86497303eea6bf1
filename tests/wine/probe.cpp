// Reads Soravin's window from inside the same Wine prefix and prints what it finds, one JSON
// object a line, for the Wine tests. It only reads, but for a screen reader's press; clicks go
// in through X from outside.
//
// probe.exe [--caption TEXT] [--wait SECONDS] QUERY...
//   window       the top-level window: caption, class, style bits, window and client rects
//   child ID     the descendant with that control ID: class, text, style, visibility, rects
//   children     every descendant that has a control ID, in the order EnumChildWindows gives
//   rows ID      the rows of the list box with that control ID
//   focus        the control ID of the focused control, or null
//   acc ID       what Active Accessibility gives for that control's client area: name,
//                role, state, default action, value and the control ID of its window
//   press ID     that control's default action, as a screen reader does it (the one query
//                that acts)
//   listen SECONDS COUNT
//                the name changes the window raises (EVENT_OBJECT_NAMECHANGE), after a line
//                that says the probe listens, until COUNT came for client areas or time is up
//   dpi-changed DPI
//                sends the window what Windows sends when it moves to a monitor of that
//                resolution (WM_DPICHANGED, with the window's place and a size scaled to it),
//                which Wine never does by itself
// Exit status: 0 all answered, 1 bad command line, 2 no window, 3 a control ID not found.
#include <windows.h>

#include <oleacc.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr UINT messageTimeoutMs = 5000; // a hung program fails the query instead of the probe

// A JSON string with every UTF-16 code unit kept: pairs as UTF-8, lone surrogates, controls,
// quotes and backslashes as escapes, so that CR LF and any text come back exactly.
std::string quoted(const std::wstring &text)
{
    std::string out = "\"";
    auto utf8 = [&out](unsigned c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            utf8(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            utf8(c);
        }
    }
    return out + "\"";
}

std::string number(long long value)
{
    return std::to_string(value);
}

std::string rect(const RECT &r)
{
    return "[" + number(r.left) + "," + number(r.top) + "," + number(r.right - r.left) + "," +
           number(r.bottom - r.top) + "]";
}

bool sendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, messageTimeoutMs,
                             &answer))
        return false;
    result = static_cast<LRESULT>(answer);
    return true;
}

std::wstring textOf(HWND window)
{
    LRESULT length = 0;
    if (!sendBounded(window, WM_GETTEXTLENGTH, 0, 0, length))
        return {};
    std::vector<wchar_t> buffer(length + 1);
    LRESULT copied = 0;
    sendBounded(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), copied);
    return std::wstring(buffer.data(), copied);
}

std::wstring classOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::vector<HWND> descendants(HWND top)
{
    std::vector<HWND> found;
    EnumChildWindows(
        top,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND descendant(HWND top, int id)
{
    for (HWND child : descendants(top))
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

// Places are given in the top-level window's client pixels, as the layout gives them, and on
// the screen, where X clicks land.
std::string describe(HWND top, HWND child)
{
    RECT screen;
    GetWindowRect(child, &screen);
    RECT client = screen;
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT *>(&client), 2);
    HWND parent = GetParent(child);
    return "{\"id\":" + number(GetDlgCtrlID(child)) +
           ",\"parent\":" + number(parent == top ? 0 : GetDlgCtrlID(parent)) +
           ",\"class\":" + quoted(classOf(child)) + ",\"text\":" + quoted(textOf(child)) +
           ",\"style\":" + number(GetWindowLongW(child, GWL_STYLE) & 0xFFFFFFFFLL) +
           ",\"exStyle\":" + number(GetWindowLongW(child, GWL_EXSTYLE) & 0xFFFFFFFFLL) +
           ",\"visible\":" + (IsWindowVisible(child) ? "true" : "false") +
           ",\"enabled\":" + (IsWindowEnabled(child) ? "true" : "false") +
           ",\"rect\":" + rect(client) + ",\"screen\":" + rect(screen) + "}";
}

std::string windowQuery(HWND top)
{
    RECT window, client;
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    MapWindowPoints(top, HWND_DESKTOP, reinterpret_cast<POINT *>(&client), 2);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return "{\"query\":\"window\",\"caption\":" + quoted(textOf(top)) +
           ",\"class\":" + quoted(classOf(top)) +
           ",\"style\":" + number(GetWindowLongW(top, GWL_STYLE) & 0xFFFFFFFFLL) +
           ",\"exStyle\":" + number(GetWindowLongW(top, GWL_EXSTYLE) & 0xFFFFFFFFLL) +
           ",\"visible\":" + (IsWindowVisible(top) ? "true" : "false") +
           ",\"window\":" + rect(window) + ",\"client\":" + rect(client) + ",\"screenSize\":[" +
           number(GetSystemMetrics(SM_CXSCREEN)) + "," + number(GetSystemMetrics(SM_CYSCREEN)) +
           "],\"dpi\":" + number(dpi) + "}";
}

std::string rowsQuery(HWND list, int id)
{
    std::string rows;
    LRESULT count = 0;
    sendBounded(list, LB_GETCOUNT, 0, 0, count);
    for (LRESULT row = 0; row < count; ++row) {
        LRESULT length = 0;
        sendBounded(list, LB_GETTEXTLEN, row, 0, length);
        std::vector<wchar_t> buffer(length > 0 ? length + 1 : 1);
        LRESULT copied = 0;
        sendBounded(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(buffer.data()), copied);
        rows += (row ? "," : "") + quoted(std::wstring(buffer.data(), copied > 0 ? copied : 0));
    }
    return "{\"query\":\"rows\",\"id\":" + number(id) + ",\"rows\":[" + rows + "]}";
}

std::string focusQuery(HWND top)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
    if (!info.hwndFocus || info.hwndFocus == top)
        return "{\"query\":\"focus\",\"id\":null}";
    return "{\"query\":\"focus\",\"id\":" + number(GetDlgCtrlID(info.hwndFocus)) + "}";
}

std::string notFound(const char *query, int id)
{
    return std::string("{\"query\":\"") + query + "\",\"id\":" + number(id) + ",\"found\":false}";
}

void print(const std::string &line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// Active Accessibility, as a screen reader uses it. oleacc is loaded when a query needs it,
// so that the probe's other queries run on no more than the window API.
struct Msaa {
    HRESULT(WINAPI *fromWindow)(HWND, DWORD, REFIID, void **) = nullptr;
    HRESULT(WINAPI *windowFromObject)(IAccessible *, HWND *) = nullptr;

    bool load()
    {
        if (fromWindow)
            return true;
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        if (!oleacc)
            return false;
        windowFromObject = reinterpret_cast<HRESULT(WINAPI *)(IAccessible *, HWND *)>(
            reinterpret_cast<void *>(GetProcAddress(oleacc, "WindowFromAccessibleObject")));
        fromWindow = reinterpret_cast<HRESULT(WINAPI *)(HWND, DWORD, REFIID, void **)>(
            reinterpret_cast<void *>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
        if (!windowFromObject || !fromWindow)
            return false;
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return true;
    }

    IAccessible *client(HWND window, HRESULT &result)
    {
        IAccessible *object = nullptr;
        result = load() ? fromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                     __uuidof(IAccessible), reinterpret_cast<void **>(&object))
                        : E_NOTIMPL;
        return SUCCEEDED(result) ? object : nullptr;
    }

    std::string text(BSTR value, HRESULT result)
    {
        if (result != S_OK || !value) {
            if (value)
                SysFreeString(value);
            return "null";
        }
        std::string out = quoted(std::wstring(value, SysStringLen(value)));
        SysFreeString(value);
        return out;
    }

    std::string whole(VARIANT &value, HRESULT result)
    {
        std::string out = result == S_OK && value.vt == VT_I4 ? number(value.lVal) : "null";
        VariantClear(&value);
        return out;
    }
} msaa;

VARIANT self()
{
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

// What a screen reader reads of a control: its name, role, state, default action and value.
std::string accQuery(HWND control, int id)
{
    HRESULT result;
    IAccessible *object = msaa.client(control, result);
    std::string head = "{\"query\":\"acc\",\"id\":" + number(id) +
                       ",\"hr\":" + number(static_cast<unsigned long>(result));
    if (!object)
        return head + "}";
    BSTR name = nullptr, action = nullptr, value = nullptr;
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    HWND window = nullptr;
    std::string out = head + ",\"name\":" + msaa.text(name, object->get_accName(self(), &name));
    out += ",\"role\":" + msaa.whole(role, object->get_accRole(self(), &role));
    out += ",\"state\":" + msaa.whole(state, object->get_accState(self(), &state));
    out += ",\"defaultAction\":" + msaa.text(action, object->get_accDefaultAction(self(), &action));
    out += ",\"value\":" + msaa.text(value, object->get_accValue(self(), &value));
    out += ",\"window\":" + (SUCCEEDED(msaa.windowFromObject(object, &window)) && window
                                 ? number(GetDlgCtrlID(window))
                                 : std::string("null"));
    object->Release();
    return out + "}";
}

// A screen reader's press: the control's default action.
std::string pressQuery(HWND control, int id)
{
    HRESULT result;
    IAccessible *object = msaa.client(control, result);
    if (object) {
        result = object->accDoDefaultAction(self());
        object->Release();
    }
    return "{\"query\":\"press\",\"id\":" + number(id) +
           ",\"hr\":" + number(static_cast<unsigned long>(result)) + "}";
}

struct NameChange {
    int id;
    LONG object;
    LONG child;
    std::string name;
};
std::vector<NameChange> nameChanges;
int clientNameChanges = 0;

void CALLBACK onNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    // Recorded before the name is read: reading it runs the message loop, which may deliver
    // the next event first.
    const size_t at = nameChanges.size();
    nameChanges.push_back({window ? GetDlgCtrlID(window) : 0, object, child, "null"});
    if (object != OBJID_CLIENT)
        return;
    ++clientNameChanges;
    HRESULT result;
    if (IAccessible *accessible = msaa.client(window, result)) {
        BSTR name = nullptr;
        const HRESULT got = accessible->get_accName(self(), &name);
        nameChanges[at].name = msaa.text(name, got);
        accessible->Release();
    }
}

// The name changes the window announces, heard out of context as a screen reader hears them,
// until `count` of them have come for a control's client area or `seconds` have passed. A line
// says when the probe listens, so that input can follow.
std::string listenQuery(HWND top, double seconds, int count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(top, &process);
    msaa.load();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                         onNameChange, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return "{\"query\":\"listen\",\"hooked\":false}";
    print("{\"query\":\"listen\",\"hooked\":true}");
    std::fflush(stdout);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (ULONGLONG now = GetTickCount64(); clientNameChanges < count && now < deadline;
         now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    UnhookWinEvent(hook);
    std::string events;
    for (const NameChange &change : nameChanges)
        events += (events.empty() ? "{\"id\":" : ",{\"id\":") + number(change.id) +
                  ",\"object\":" + number(change.object) + ",\"child\":" + number(change.child) +
                  ",\"name\":" + change.name + "}";
    return "{\"query\":\"listen\",\"events\":[" + events +
           "],\"complete\":" + (clientNameChanges >= count ? "true" : "false") + "}";
}

int usage()
{
    std::fputs("usage: probe.exe [--caption TEXT] [--wait SECONDS] "
               "(window | child ID | children | rows ID | focus | acc ID | press ID |\n"
               " listen SECONDS COUNT)...\n",
               stderr);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // Bytes as written: no CR added before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    SetProcessDPIAware();
    std::wstring caption = L"https://soravin.example Soravin";
    double wait = 0;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == L'-' && argv[i][1] == L'-'; i += 2) {
        if (std::wcscmp(argv[i], L"--caption") == 0)
            caption = argv[i + 1];
        else if (std::wcscmp(argv[i], L"--wait") == 0)
            wait = std::wcstod(argv[i + 1], nullptr);
        else
            return usage();
    }
    if (i >= argc)
        return usage();

    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(wait * 1000);
    HWND top = FindWindowW(nullptr, caption.c_str());
    while (!top && GetTickCount64() < deadline) {
        Sleep(50);
        top = FindWindowW(nullptr, caption.c_str());
    }
    if (!top) {
        print("{\"query\":\"window\",\"found\":false}");
        return 2;
    }

    int status = 0;
    for (; i < argc; ++i) {
        std::wstring query = argv[i];
        if (query == L"window") {
            print(windowQuery(top));
        } else if (query == L"children") {
            std::string list;
            for (HWND child : descendants(top))
                if (GetDlgCtrlID(child) != 0)
                    list += (list.empty() ? "" : ",") + describe(top, child);
            print("{\"query\":\"children\",\"children\":[" + list + "]}");
        } else if (query == L"dpi-changed" && i + 1 < argc) {
            const int dpi = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
            RECT suggested;
            GetWindowRect(top, &suggested);
            const UINT old = GetDpiForWindow(top);
            suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, dpi, old);
            suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, dpi, old);
            // The suggested place is handed over by address, as Windows does inside the
            // program's process; so it is written there.
            DWORD pid = 0;
            GetWindowThreadProcessId(top, &pid);
            HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
            void *there = process ? VirtualAllocEx(process, nullptr, sizeof suggested,
                                                   MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                                  : nullptr;
            LRESULT result = 0;
            const bool answered =
                there &&
                WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr) &&
                sendBounded(top, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                            reinterpret_cast<LPARAM>(there), result);
            if (there)
                VirtualFreeEx(process, there, 0, MEM_RELEASE);
            if (process)
                CloseHandle(process);
            print(std::string("{\"query\":\"dpi-changed\",\"answered\":") +
                  (answered ? "true" : "false") + "}");
        } else if (query == L"focus") {
            print(focusQuery(top));
        } else if (query == L"listen" && i + 2 < argc) {
            const double seconds = std::wcstod(argv[i + 1], nullptr);
            print(
                listenQuery(top, seconds, static_cast<int>(std::wcstol(argv[i + 2], nullptr, 10))));
            i += 2;
        } else if ((query == L"acc" || query == L"press") && i + 1 < argc) {
            int id = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
            HWND child = descendant(top, id);
            if (!child) {
                print(notFound(query == L"acc" ? "acc" : "press", id));
                status = 3;
            } else {
                print(query == L"acc" ? accQuery(child, id) : pressQuery(child, id));
            }
        } else if ((query == L"child" || query == L"rows") && i + 1 < argc) {
            int id = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
            HWND child = descendant(top, id);
            const char *name = query == L"child" ? "child" : "rows";
            if (!child) {
                print(notFound(name, id));
                status = 3;
            } else if (query == L"child") {
                print("{\"query\":\"child\"," + describe(top, child).substr(1));
            } else {
                print(rowsQuery(child, id));
            }
        } else {
            return usage();
        }
    }
    std::fflush(stdout);
    return status;
}
