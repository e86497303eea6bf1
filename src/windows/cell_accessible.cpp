#include "cell_accessible.h"

#include "main_form.h"
#include "win_text.h"

#include <atomic>
#include <commctrl.h>
#include <oleacc.h>
#include <string>

namespace {

constexpr UINT_PTR kSubclassId = 0x5A11;
// What a screen reader says it will do; Windows shows the default action to the user.
constexpr wchar_t kDefaultAction[] = L"Натискане";

// A press on its way to the cell, posted by its default action.
UINT pressMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Soravin.CellPress");
    return message;
}

bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT bstrOut(const std::wstring &text, BSTR *out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// One digit cell as Active Accessibility sees it: the system's object for the cell's window,
// with the role, name, state and default action of a push button put over it.
class CellAccessible final : public IAccessible, public IOleWindow {
public:
    CellAccessible(HWND cell, int index, IAccessible *standard)
        : cell_(cell), index_(index), standard_(standard)
    {
    }
    CellAccessible(const CellAccessible &) = delete;
    CellAccessible &operator=(const CellAccessible &) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *out = static_cast<IAccessible *>(this);
        else if (iid == __uuidof(IOleWindow))
            *out = static_cast<IOleWindow *>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: the standard object's type information describes its own answers, not
    // these, so none is offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *,
                                     EXCEPINFO *, UINT *) override
    {
        return E_NOTIMPL;
    }

    // IOleWindow: WindowFromAccessibleObject finds the cell's window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND *window) override
    {
        if (!window)
            return E_POINTER;
        *window = cell_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: what makes the cell a button.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (!isSelf(child))
            return E_INVALIDARG;
        if (!IsWindow(cell_))
            return E_FAIL;
        const rt::Text text = MainForm::digitCellName(index_, windowText(cell_));
        return bstrOut(std::wstring(text.begin(), text.end()), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        return isSelf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (!role)
            return E_POINTER;
        if (!isSelf(child))
            return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        const HRESULT result = standard_->get_accState(child, state);
        // The system may read a static control as read-only text, or as focusable; a cell is
        // a button that never takes the focus.
        if (SUCCEEDED(result) && isSelf(child) && state->vt == VT_I4)
            state->lVal &= ~(STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE);
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (!isSelf(child))
            return E_INVALIDARG;
        return bstrOut(kDefaultAction, action);
    }
    // Posted, not sent: the press reaches the form from the message loop, as a real click
    // does, and never from inside the screen reader's call.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!isSelf(child))
            return E_INVALIDARG;
        if (!IsWindow(cell_))
            return E_FAIL;
        return PostMessageW(cell_, pressMessage(), 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // IAccessible: the rest as the system answers for the cell's window.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **out) override
    {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        return standard_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *hit) override
    {
        return standard_->accHitTest(x, y, hit);
    }

private:
    ~CellAccessible() { standard_->Release(); }

    HWND cell_;
    int index_; // in the array of cells
    IAccessible *standard_;
    std::atomic<ULONG> references_{1};
};

LRESULT CALLBACK cellProc(HWND cell, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR index)
{
    // The object ID comes sign-extended in a 64-bit LPARAM.
    if (message == WM_GETOBJECT && DWORD(lParam) == DWORD(OBJID_CLIENT)) {
        IAccessible *standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(cell, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void **>(&standard)))) {
            // A new object for each request, held by the screen reader alone.
            auto *accessible = new CellAccessible(cell, int(index), standard);
            const LRESULT reference = LresultFromObject(__uuidof(IAccessible), wParam,
                                                        static_cast<IAccessible *>(accessible));
            accessible->Release();
            if (reference > 0)
                return reference;
        }
    } else if (message != 0 && message == pressMessage()) {
        // The notification a click sends, and like a click never while the window waits
        // for a message box, which disables it: the form is not entered from inside its box.
        if (IsWindowEnabled(GetAncestor(cell, GA_ROOT)))
            SendMessageW(GetParent(cell), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cell), STN_CLICKED),
                         LPARAM(cell));
        return 0;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(cell, cellProc, kSubclassId);
    }
    return DefSubclassProc(cell, message, wParam, lParam);
}

} // namespace

namespace cell_accessible {

void attach(HWND cell, int index)
{
    // A screen reader's calls come in through COM, to the window's thread, in its message
    // loop: that thread is a single-threaded apartment.
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    SetWindowSubclass(cell, cellProc, kSubclassId, DWORD_PTR(index));
}

void setCaption(HWND cell, const rt::Text &caption)
{
    if (windowText(cell) == caption)
        return;
    SetWindowTextW(cell, wide(caption));
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, cell, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace cell_accessible
