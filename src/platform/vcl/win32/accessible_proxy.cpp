/*
 * Answers WM_GETOBJECT with an accessibility object wrapped around the system's standard one.
 * AnswerGetObject gets an AccessibleProxy from NewProxy, passes it to LresultFromObject and drops
 * its own reference, after which COM reference counts decide how long it lives. The name, value,
 * role, state and child calls first check whether the proxy has an answer of its own, and
 * otherwise ask the system's object. A combo box's proxy hands out a second proxy for its list
 * window, whose rows are numbered children read by list box messages.
 */
#include "platform/vcl/win32/accessible_proxy.h"

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vcl::win32 {

namespace {

// The interface's identity from its declaration: the import library's IID_IAccessible is a
// code thunk, not the identifier.
const IID kAccessible = __uuidof(IAccessible);

// CHILDID_SELF is 0, so the numbers from 1 up are left for child elements.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The string is allocated for the caller, who frees it with SysFreeString as COM expects of a
// returned BSTR.
HRESULT GiveWide(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = SysAllocString(text.c_str());
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Row `index` of a list box, as it shows it.
std::wstring ListRow(HWND list, LONG index) {
  const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // LB_ERR means there is no such row; without this check -1 would become a huge buffer size.
  if (length == LB_ERR) return {};
  // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes. For "Red" the length is
  // 3, the buffer holds 4, and the resize below cuts it back to 3.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Declared ahead because get_accChild builds a proxy for the combo box's list, while the
// definition needs the complete class.
IAccessible* NewProxy(HWND window, const SpokenTexts& spoken);

HRESULT Give(const std::string& text, BSTR* out) { return GiveWide(Wide(text), out); }

// COM objects end through Release, never through a pointer to the interface, which has no
// virtual destructor for that reason.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// Reference counted as COM asks; the screen reader may keep it after the window is gone, so
// it holds copies of the texts, not the control, and asks the window only while it lives.
class AccessibleProxy final : public IAccessible {
 public:
  // Takes over the caller's reference to `system` without an AddRef; the destructor gives it back.
  AccessibleProxy(HWND window, IAccessible* system, SpokenTexts spoken)
      : window_(window), system_(system), spoken_(std::move(spoken)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kAccessible) {
      *out = static_cast<IAccessible*>(this);
      // The pointer handed out carries its own reference, which the receiver must release.
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because `references_` is gone once the object has deleted itself.
    const ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: as the system's object has it.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return system_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                                   UINT* argument) override {
    return system_->Invoke(id, iid, locale, flags, params, result, error, argument);
  }

  // IAccessible: the name and value are ours, and a combo box's role, value, list and rows
  // where the system's object has none; everything else is the system's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (IsSelf(child) && !spoken_.name.empty()) return Give(spoken_.name, name);
    // Children count from 1 and list box rows from 0, so child 1 reads row 0.
    if (IsOwnRow(child)) return GiveWide(ListRow(window_, child.lVal - 1), name);
    return system_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (IsSelf(child) && !spoken_.value.empty()) return Give(spoken_.value, value);
    // The system's object goes first here, and its answer counts only with a string in it: a COM
    // call can succeed with S_FALSE and a null value. The window's text is the fallback for a
    // combo box alone.
    const HRESULT asked = system_->get_accValue(child, value);
    const bool answered = SUCCEEDED(asked) && value != nullptr && *value != nullptr;
    if (answered || !IsSelf(child) || spoken_.role != ROLE_SYSTEM_COMBOBOX) return asked;
    // The chosen item, as the box shows it, asked of the window while it lives.
    if (value == nullptr || !IsWindow(window_)) return asked;
    return Give(WindowText(window_), value);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    const LONG own = OwnChildren();
    // A null `count` also goes to the system's object, so the write below has a valid target.
    if (own == 0 || count == nullptr) return system_->get_accChildCount(count);
    *count = own;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr || !IsOwnChild(child)) return system_->get_accChild(child, out);
    *out = nullptr;
    // A row is an element of the list, not an object of its own.
    if (spoken_.role != ROLE_SYSTEM_COMBOBOX) return S_FALSE;
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(window_, &info) || info.hwndList == nullptr) return E_INVALIDARG;
    // The list gets a role but no name or value, so those are asked of the system's object. The
    // role is what makes its rows available through IsOwnRow. The new proxy's first reference
    // passes to the caller.
    IAccessible* list = NewProxy(info.hwndList, SpokenTexts{{}, {}, ROLE_SYSTEM_LIST});
    if (list == nullptr) return E_FAIL;
    *out = list;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return system_->get_accDescription(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (IsOwnRow(child) && role != nullptr) {
      VariantInit(role);
      role->vt = VT_I4;
      role->lVal = ROLE_SYSTEM_LISTITEM;
      return S_OK;
    }
    const HRESULT asked = system_->get_accRole(child, role);
    // Replaces just the generic client role; a more specific one from the system's object stands.
    if (IsSelf(child) && spoken_.role != 0 && SUCCEEDED(asked) && role != nullptr &&
        role->vt == VT_I4 && role->lVal == ROLE_SYSTEM_CLIENT) {
      role->lVal = static_cast<LONG>(spoken_.role);
    }
    return asked;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (IsOwnRow(child) && state != nullptr) {
      // With nothing selected this is LB_ERR (-1), which matches no row since child.lVal - 1 is at
      // least 0. A result of 2 marks child 3 as selected and focused.
      const auto chosen = SendMessageW(window_, LB_GETCURSEL, 0, 0);
      VariantInit(state);
      state->vt = VT_I4;
      state->lVal = STATE_SYSTEM_SELECTABLE |
                    (chosen == child.lVal - 1 ? STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED : 0);
      return S_OK;
    }
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return system_->get_accHelp(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return system_->get_accKeyboardShortcut(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return system_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return system_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return system_->get_accDefaultAction(child, out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
    return system_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  // Private, so that outside code cannot delete the object or put it on the stack; Release is the
  // way out.
  ~AccessibleProxy() { system_->Release(); }

  // The children we offer where the system's object has none: a combo box's list, a list's
  // rows. 0 where the system's object has its own.
  LONG OwnChildren() const {
    LONG systemCount = 0;
    // A failed count is treated like a system object with children of its own: the proxy then
    // offers none, so the two numberings never mix.
    if (FAILED(system_->get_accChildCount(&systemCount)) || systemCount != 0) return 0;
    if (spoken_.role == ROLE_SYSTEM_COMBOBOX) return 1;
    if (spoken_.role != ROLE_SYSTEM_LIST || !IsWindow(window_)) return 0;
    // LB_GETCOUNT gives -1 on an error, which is raised to 0.
    return std::max<LONG>(static_cast<LONG>(SendMessageW(window_, LB_GETCOUNT, 0, 0)), 0);
  }
  bool IsOwnChild(const VARIANT& child) const {
    // The range starts at 1 to leave out the control itself. With five rows children 1 to 5 pass;
    // with no children of our own nothing does, which also keeps the row code from messaging a
    // window that is gone.
    return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= OwnChildren();
  }
  bool IsOwnRow(const VARIANT& child) const {
    // The role is tested first, so other controls skip the count and its calls to the system's
    // object and window.
    return spoken_.role == ROLE_SYSTEM_LIST && IsOwnChild(child);
  }

  HWND window_;
  // An owned reference, released in the destructor.
  IAccessible* system_;
  SpokenTexts spoken_;
  // Starts at 1 for whoever created the object, so NewProxy's caller must release it or pass it
  // on.
  LONG references_ = 1;
};
#pragma GCC diagnostic pop

// Null when the system has no standard object to wrap; AnswerGetObject then answers 0 and
// get_accChild E_FAIL.
IAccessible* NewProxy(HWND window, const SpokenTexts& spoken) {
  IAccessible* system = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, kAccessible,
                                       reinterpret_cast<void**>(&system)))) {
    return nullptr;
  }
  return new AccessibleProxy(window, system, spoken);
}

}  // namespace

LRESULT AnswerGetObject(HWND window, WPARAM flags, LPARAM objectId, const SpokenTexts& spoken) {
  // Compared as 32 bits: OBJID_CLIENT is -4, and a 64-bit LPARAM may carry it as 0xFFFFFFFC
  // without the sign extended, which would not compare equal.
  if (static_cast<LONG>(objectId) != OBJID_CLIENT) return 0;
  if (spoken.name.empty() && spoken.value.empty() && spoken.role == 0) return 0;
  IAccessible* proxy = NewProxy(window, spoken);
  if (proxy == nullptr) return 0;
  const LRESULT result = LresultFromObject(kAccessible, flags, proxy);
  // LresultFromObject holds a reference of its own while it needs the object, so ours must go or
  // the proxy would leak.
  proxy->Release();
  // A negative result is an error code, not an answer to pass back to the screen reader.
  return result < 0 ? 0 : result;
}

}  // namespace vcl::win32
