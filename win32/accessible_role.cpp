/*
 * Answers WM_GETOBJECT for a subclassed control with a COM object that reports a chosen role, and
 * if given a name, while the system's standard object answers most other questions. serve_role
 * attaches role_procedure to the control with a heap-allocated ServedRole as its data. When a
 * client asks for OBJID_CLIENT, the procedure has serve_object wrap the standard object in a
 * RoleAccessible and turn that into the message's result. Each RoleAccessible holds its own copy
 * of the ServedRole, because a client may keep the object after the control, and the data attached
 * to it, are gone.
 */
#include "win32/accessible_role.h"

#include <memory>
#include <string>

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

namespace vorlith::win32 {

namespace {

// The subclass is identified by role_procedure together with this id, so installing and removing
// it must use the same value.
constexpr UINT_PTR kSubclassId = 0x726f6c65; // "role"

// What a control's object reports in place of the system's own answers.
struct ServedRole {
    // A ROLE_SYSTEM_ constant, handed to clients as a VT_I4; ROLE_SYSTEM_PROGRESSBAR also switches
    // on the computed value in get_accValue.
    long role;
    std::wstring name; // empty: the system's own
};

// The system's own accessible object of a control with its role replaced. It forwards every other
// question, and answers IOleWindow itself so that clients still find the control's window.
class RoleAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `standard` without an AddRef; the destructor gives it
    // back.
    RoleAccessible(HWND control, IAccessible* standard, const ServedRole& served)
        : control_(control), standard_(standard), served_(served) {}
    RoleAccessible(const RoleAccessible&) = delete;
    RoleAccessible& operator=(const RoleAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // Both bases bring in an IUnknown, and COM requires the same pointer for every IUnknown
        // query, so the cast goes through IAccessible each time. IAccessible derives from
        // IDispatch, so that pointer serves for IDispatch as well.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
            *object = static_cast<IAccessible*>(this);
        else if (iid == IID_IOleWindow)
            *object = static_cast<IOleWindow*>(this);
        else
            *object = nullptr;
        if (!*object)
            return E_NOINTERFACE;
        // The pointer handed out carries a reference of its own, which the client releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The decision rests on the value the decrement returned: `references_` may not be read
        // afterwards, since another Release or the delete below may have ended the object.
        const LONG left = ::InterlockedDecrement(&references_);
        if (!left)
            delete this;
        return left;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = control_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: the role (and the name) of the control itself; the rest as the system has it.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        // Ids other than the control itself mean its parts, whose roles the standard object knows.
        if (!is_self(child))
            return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = served_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name)
            return E_POINTER;
        if (!is_self(child) || served_.name.empty())
            return standard_->get_accName(child, name);
        *name = ::SysAllocString(served_.name.c_str());
        // The client frees the string; SysAllocString gives null only when memory runs out here,
        // as the name is not null.
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument_error);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    // A progress bar's value is its share done, "50%", as Windows gives it; Wine gives none.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value)
            return E_POINTER;
        // Controls with any other role keep the system's value, for instance the text of an edit
        // field.
        if (!is_self(child) || served_.role != ROLE_SYSTEM_PROGRESSBAR)
            return standard_->get_accValue(child, value);
        PBRANGE range{};
        ::SendMessageW(control_, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        const auto position = static_cast<long long>(::SendMessageW(control_, PBM_GETPOS, 0, 0));
        const long long span = range.iHigh - range.iLow;
        // The share is counted from the low end of the range and rounded down: position 100 in a
        // range of 50 to 250 gives 50 * 100 / 200 = 25, so "25%". The product is taken in long
        // long so that large positions do not overflow, and an empty range gives 0 instead of a
        // division by zero.
        const long long percent = span > 0 ? (position - range.iLow) * 100 / span : 0;
        *value = ::SysAllocString((std::to_wstring(percent) + L"%").c_str());
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can only live on the heap and end through Release.
    ~RoleAccessible() { standard_->Release(); }

    // A client names the control itself by a VT_I4 holding CHILDID_SELF; a variant of another type
    // goes to the standard object, which judges it.
    static bool is_self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    HWND control_;
    IAccessible* standard_; // owned: one reference, released with this object
    ServedRole served_;
    // Starts at one for the creator; serve_object drops that reference once the object is handed
    // over.
    LONG references_ = 1;
};

// The control's own object, with the role replaced, handed over as the system expects; 0 (the
// system makes its object) when the control's own cannot be had.
LRESULT serve_object(HWND control, WPARAM w, const ServedRole& role) {
    IAccessible* standard = nullptr;
    if (FAILED(
            ::CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))))
        return 0;
    auto* served = new RoleAccessible(control, standard, role);
    const LRESULT result = ::LresultFromObject(IID_IAccessible, w, static_cast<IAccessible*>(served));
    // LresultFromObject takes the references it needs, so the creator's is given up here. If it
    // failed and kept none, this deletes the object and releases the standard one with it.
    served->Release();
    return result < 0 ? 0 : result; // a failure is a negative HRESULT; a reference is positive
}

// Sees the control's messages before its own procedure does; `data` is the ServedRole that
// serve_role allocated.
LRESULT CALLBACK role_procedure(HWND control, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) {
    auto* role = reinterpret_cast<ServedRole*>(data);
    // OBJID_CLIENT is negative, and in a 64-bit program the id may arrive without its sign
    // extended. Cutting it to 32 bits makes 0x00000000FFFFFFFC equal to -4 again.
    if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(l)) == OBJID_CLIENT) {
        if (const LRESULT served = serve_object(control, w, *role))
            return served;
    }
    // The last message a window gets, so the data is freed here. The subclass goes first, so that
    // no later call can receive the freed pointer, and the message is still passed on below for
    // the control's own clean-up.
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(control, role_procedure, kSubclassId);
        delete role;
    }
    return ::DefSubclassProc(control, message, w, l);
}

} // namespace

// Must be called on the thread that made `control`, as window subclassing does not work across
// threads. If the subclass cannot be installed, the unique_ptr frees the data and the control
// silently keeps the system's role.
void serve_role(HWND control, long role, const std::wstring& name) {
    auto served = std::make_unique<ServedRole>(ServedRole{role, name});
    if (::SetWindowSubclass(control, role_procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(served.get())))
        served.release(); // deleted when the control goes
}

// S_FALSE, for a thread already in such an apartment, counts as joined because it too must be
// balanced by CoUninitialize. A thread already in the other kind of apartment gets a failure, and
// then nothing is undone later.
ComApartment::ComApartment() : joined_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

// Has to run on the thread that ran the constructor, since CoUninitialize acts on the calling
// thread.
ComApartment::~ComApartment() {
    if (joined_)
        ::CoUninitialize();
}

} // namespace vorlith::win32
