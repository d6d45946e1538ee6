// Response tables: each class maps commands, command enablers, window
// messages and control notifications to its own member functions. A class's
// Find looks in its own table, then in its base class's.
//
//   class TMyWindow : public TWindow {
//       ...
//       KX_RESPONSE_TABLE(TMyWindow);
//   };
//   KX_DEFINE_RESPONSE_TABLE(TMyWindow, TWindow,
//       KX_COMMAND(24331, CmFileNew),
//       KX_COMMAND_ENABLE(24333, CeFileSave),
//       KX_EV_TIMER(EvTimer));
#pragma once

#include <windows.h>

class TCommandEnabler;
class TView;

enum class TEventKind { Command, CommandEnable, Message, Notify, DocManagerNotify, ViewNotify };

class TEventHandler;

// What is looked for, and after a successful Find, the handler that matched.
struct TEventInfo {
    TEventKind Kind;
    UINT Msg = 0;  // the message (Message), the notification code (Notify)
    UINT Id = 0;   // the command or control id (Command, CommandEnable, Notify)

    TEventHandler* Object = nullptr;
    const void* Entry = nullptr;
    LRESULT (*Invoke)(TEventHandler&, const void* entry, WPARAM, LPARAM, void* extra) = nullptr;

    LRESULT Call(WPARAM wp = 0, LPARAM lp = 0, void* extra = nullptr) const
    {
        return Invoke(*Object, Entry, wp, lp, extra);
    }
};

class TEventHandler {
public:
    virtual ~TEventHandler() = default;
    virtual bool Find(TEventInfo&) { return false; }
};

template <class T>
struct TResponseTableEntry {
    TEventKind Kind;
    UINT Msg;
    UINT Id;
    LRESULT (*Call)(T&, WPARAM, LPARAM, void* extra);
};

namespace kx {

template <class T>
LRESULT InvokeEntry(TEventHandler& object, const void* entry, WPARAM wp, LPARAM lp, void* extra)
{
    return static_cast<const TResponseTableEntry<T>*>(entry)->Call(static_cast<T&>(object), wp, lp, extra);
}

// The table ends with an entry whose Call is null.
template <class T>
bool FindEntry(T& object, const TResponseTableEntry<T>* table, TEventInfo& event)
{
    for (const TResponseTableEntry<T>* e = table; e->Call; ++e) {
        if (e->Kind != event.Kind || e->Id != event.Id)
            continue;
        if (event.Kind != TEventKind::Command && event.Kind != TEventKind::CommandEnable && e->Msg != event.Msg)
            continue;
        event.Object = &object;
        event.Entry = e;
        event.Invoke = &InvokeEntry<T>;
        return true;
    }
    return false;
}

template <class T, void (T::*M)()>
LRESULT CommandThunk(T& t, WPARAM, LPARAM, void*) { (t.*M)(); return 0; }

template <class T, void (T::*M)(UINT)>
LRESULT CommandIdThunk(T& t, WPARAM wp, LPARAM, void*) { (t.*M)(UINT(wp)); return 0; }

template <class T, void (T::*M)(TCommandEnabler&)>
LRESULT EnableThunk(T& t, WPARAM, LPARAM, void* enabler)
{
    (t.*M)(*static_cast<TCommandEnabler*>(enabler));
    return 0;
}

template <class T, LRESULT (T::*M)(WPARAM, LPARAM)>
LRESULT MessageThunk(T& t, WPARAM wp, LPARAM lp, void*) { return (t.*M)(wp, lp); }

template <class T, void (T::*M)(UINT)>
LRESULT TimerThunk(T& t, WPARAM wp, LPARAM, void*) { (t.*M)(UINT(wp)); return 0; }

template <class T, void (T::*M)(HDROP)>
LRESULT DropThunk(T& t, WPARAM wp, LPARAM, void*) { (t.*M)(reinterpret_cast<HDROP>(wp)); return 0; }

template <class T, void (T::*M)()>
LRESULT NotifyThunk(T& t, WPARAM, LPARAM, void*) { (t.*M)(); return 0; }

template <class T, class V, void (T::*M)(V&)>
LRESULT DocManagerThunk(T& t, WPARAM, LPARAM view, void*) { (t.*M)(*reinterpret_cast<V*>(view)); return 0; }

template <class T, bool (T::*M)(LPARAM)>
LRESULT ViewNotifyThunk(T& t, WPARAM, LPARAM param, void*) { return (t.*M)(param); }

// Stands for the whole WM_CTLCOLOR... family in a table: the one message
// that older Windows sent for every kind of control (its number is unused now).
constexpr UINT CtlColorFamily = 0x0019;

template <class T, HBRUSH (T::*M)(HDC, HWND, UINT)>
LRESULT CtlColorThunk(T& t, WPARAM dc, LPARAM child, void* ctlType)
{
    return reinterpret_cast<LRESULT>(
        (t.*M)(reinterpret_cast<HDC>(dc), reinterpret_cast<HWND>(child), *static_cast<const UINT*>(ctlType)));
}

} // namespace kx

#define KX_RESPONSE_TABLE(T)                                  \
public:                                                       \
    bool Find(TEventInfo& event) override;                    \
                                                              \
private:                                                      \
    using TThisClass = T;                                     \
    static const TResponseTableEntry<T> ResponseTable[]

#define KX_DEFINE_RESPONSE_TABLE(T, Base, ...)                                       \
    const TResponseTableEntry<T> T::ResponseTable[] = {__VA_OPT__(__VA_ARGS__, ){}}; \
    bool T::Find(TEventInfo& event)                                                  \
    {                                                                                \
        return kx::FindEntry(*this, ResponseTable, event) || Base::Find(event);      \
    }

// A command from a menu, an accelerator or a control-bar button.
#define KX_COMMAND(id, method) \
    {TEventKind::Command, 0, (id), &kx::CommandThunk<TThisClass, &TThisClass::method>}
// The same handler for a range of commands gets the command id.
#define KX_COMMAND_ID(id, method) \
    {TEventKind::Command, 0, (id), &kx::CommandIdThunk<TThisClass, &TThisClass::method>}
#define KX_COMMAND_ENABLE(id, method) \
    {TEventKind::CommandEnable, 0, (id), &kx::EnableThunk<TThisClass, &TThisClass::method>}
// Any window message, handled as LRESULT method(WPARAM, LPARAM).
#define KX_MESSAGE(msg, method) \
    {TEventKind::Message, (msg), 0, &kx::MessageThunk<TThisClass, &TThisClass::method>}
#define KX_EV_TIMER(method) \
    {TEventKind::Message, WM_TIMER, 0, &kx::TimerThunk<TThisClass, &TThisClass::method>}
#define KX_EV_DROPFILES(method) \
    {TEventKind::Message, WM_DROPFILES, 0, &kx::DropThunk<TThisClass, &TThisClass::method>}
// The colours of a child control, for every WM_CTLCOLOR... message (a
// read-only or disabled edit sends WM_CTLCOLORSTATIC), handled as
// HBRUSH method(HDC dc, HWND child, UINT ctlType) with ctlType CTLCOLOR_EDIT,
// CTLCOLOR_STATIC and so on. An entry for one of the messages comes first.
#define KX_EV_CTLCOLOR(method) \
    {TEventKind::Message, kx::CtlColorFamily, 0, &kx::CtlColorThunk<TThisClass, &TThisClass::method>}
// A document-manager notification (dnCreate, dnClose) about a view, handled
// as void method(TView&).
#define KX_DOCMANAGER_NOTIFY(code, method) \
    {TEventKind::DocManagerNotify, (code), 0, &kx::DocManagerThunk<TThisClass, TView, &TThisClass::method>}
// A notification of a view by its document, handled as bool method(LPARAM).
#define KX_VIEW_NOTIFY(code, method) \
    {TEventKind::ViewNotify, (code), 0, &kx::ViewNotifyThunk<TThisClass, &TThisClass::method>}
// A notification code sent by the child control with the given id.
#define KX_CHILD_NOTIFY(id, code, method) \
    {TEventKind::Notify, (code), (id), &kx::NotifyThunk<TThisClass, &TThisClass::method>}
// A control's own notification, handled by the control object itself when
// its parent has no entry for it.
#define KX_NOTIFY_AT_CHILD(code, method) \
    {TEventKind::Notify, (code), 0, &kx::NotifyThunk<TThisClass, &TThisClass::method>}
