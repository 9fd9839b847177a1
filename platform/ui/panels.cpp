// Panels, tab pages, menu bars and installed callbacks.

#include "platform/ui/runtime.h"
#include "platform/ui/runtime_state.h"

namespace zv::ui {
namespace {

using detail::FindPanel;
using detail::ReadValue;
using detail::Record;

/// The tab control `tabControl` of `panel`, or a negative status.
int FindTab(int panel, int tabControl, ControlModel*& tab) {
  // Delegates to detail::LookupKind with only the tab-control kind allowed, so a control of any
  // other kind gives that lookup's negative status.
  return detail::LookupKind(panel, tabControl, {CtrlKind::TabControl}, tab);
}

/// Shows or hides a panel without displaying its parent; on a tab page the active page stays a
/// visible one where there is one.
int SetVisibleFlag(PanelModel& p, bool visible) {
  // An unchanged flag records nothing, so the front end gets no Visible change for a no-op.
  if (p.visible == visible) return kOk;
  p.visible = visible;
  Record(ChangeKind::PanelAttribute, p.handle, 0, static_cast<int>(Attr::Visible));
  ControlModel* tab = nullptr;
  // Only tab pages have a nonzero tabControl. Showing or hiding one may make FixActivePage move
  // the active page, and a change is recorded only when the index really moved. If the tab control
  // cannot be found, the visibility change still stands and kOk is returned.
  if (p.tabControl != 0 && FindTab(p.parent, p.tabControl, tab) == kOk) {
    const int before = tab->activePage;
    detail::FixActivePage(*tab);
    if (tab->activePage != before) Record(ChangeKind::ActiveTabPage, p.parent, p.tabControl);
  }
  return kOk;
}

// Backs every SetPanelAttribute overload. A negative status from ReadValue is returned before
// anything is changed. Visible returns through SetVisibleFlag, which records its own change, so it
// skips the Record below.
int SetPanelAttr(int handle, Attr attr, const Value& v) {
  PanelModel* p = FindPanel(handle);
  if (!p) return kErrBadPanel;
  int i = 0;
  switch (attr) {
    case Attr::Visible:
      if (int s = ReadValue(v, i); s < 0) return s;
      return SetVisibleFlag(*p, i != 0);
    case Attr::Dimmed:
      if (int s = ReadValue(v, i); s < 0) return s;
      p->dimmed = i != 0;
      break;
    case Attr::Top:
    case Attr::Left:
    case Attr::Width:
    case Attr::Height:
      // One assignment through a conditional that selects the member reference: Top sets top, and
      // so on down to Height.
      if (int s = ReadValue(v, i); s < 0) return s;
      (attr == Attr::Top     ? p->top
       : attr == Attr::Left  ? p->left
       : attr == Attr::Width ? p->width
                             : p->height) = i;
      break;
    case Attr::Title:
      if (int s = ReadValue(v, p->title); s < 0) return s;
      break;
    // ConstantName, CallbackName, MenuBarHandle and ResourceId can only be read, so setting them,
    // like any unknown attribute, gives kErrBadAttribute.
    default:
      return kErrBadAttribute;
  }
  Record(ChangeKind::PanelAttribute, handle, 0, static_cast<int>(attr));
  return kOk;
}

// Booleans come out as 1 or 0; the typed GetPanelAttribute overloads convert from the Value set
// here.
int GetPanelAttr(int handle, Attr attr, Value& out) {
  const PanelModel* p = FindPanel(handle);
  if (!p) return kErrBadPanel;
  switch (attr) {
    case Attr::Visible:
      out = p->visible ? 1 : 0;
      return kOk;
    case Attr::Dimmed:
      out = p->dimmed ? 1 : 0;
      return kOk;
    case Attr::Top:
      out = p->top;
      return kOk;
    case Attr::Left:
      out = p->left;
      return kOk;
    case Attr::Width:
      out = p->width;
      return kOk;
    case Attr::Height:
      out = p->height;
      return kOk;
    case Attr::ConstantName:
      out = p->constant;
      return kOk;
    case Attr::CallbackName:
      out = p->callbackName;
      return kOk;
    case Attr::Title:
      out = p->title;
      return kOk;
    case Attr::MenuBarHandle:
      out = p->menuBar;
      return kOk;
    case Attr::ResourceId:
      out = p->resourceId;
      return kOk;
    default:
      return kErrBadAttribute;
  }
}

// Fetches the attribute as a Value, then converts it with ReadValue, whose status is returned when
// the requested type does not fit the attribute.
template <class T>
int GetPanelAttrAs(int panel, Attr attr, T& value) {
  Value v;
  if (int s = GetPanelAttr(panel, attr, v); s < 0) return s;
  return ReadValue(v, value);
}

/// The menu or menu item `id` of a bar (exactly one of the outputs is set).
int FindMenuEntry(int menuBar, int id, MenuModel*& menu, MenuItemModel*& item) {
  // Scans the bar's menus in order and checks each menu before its items, so the first entry with
  // a matching id wins. The output that is not found is left untouched; callers start both at
  // nullptr and test which one is set. An unknown bar and an unknown id both give kErrBadMenu.
  MenuBarModel* bar = detail::FindMenuBar(menuBar);
  if (!bar) return kErrBadMenu;
  for (MenuModel& m : bar->menus) {
    if (m.id == id) {
      menu = &m;
      return kOk;
    }
    for (MenuItemModel& it : m.items) {
      if (it.id == id) {
        item = &it;
        return kOk;
      }
    }
  }
  return kErrBadMenu;
}

}  // namespace

int DisplayPanel(int panel) {
  PanelModel* p = FindPanel(panel);
  if (!p) return kErrBadPanel;
  // A window shown already may be minimized: displaying it again shows it again.
  if (!p->visible || p->tabControl == 0) {
    p->visible = true;
    Record(ChangeKind::PanelAttribute, panel, 0, static_cast<int>(Attr::Visible));
  }
  if (p->tabControl != 0) {
    ControlModel* tab = nullptr;
    if (FindTab(p->parent, p->tabControl, tab) == kOk && tab->activePage != p->pageIndex) {
      tab->activePage = p->pageIndex;
      Record(ChangeKind::ActiveTabPage, p->parent, p->tabControl);
    }
    // Climbs towards a top-level panel: each tab page selects itself in its tab control and then
    // displays its parent. The recursion stops at a panel whose tabControl is 0, so a plain child
    // panel does not display its parent. The parent's status is what gets returned.
    return DisplayPanel(p->parent);
  }
  return kOk;
}

int HidePanel(int panel) {
  PanelModel* p = FindPanel(panel);
  if (!p) return kErrBadPanel;
  // Hiding a tab page may move its tab control's active page through SetVisibleFlag.
  return SetVisibleFlag(*p, false);
}

int SetActivePanel(int panel) {
  if (!FindPanel(panel)) return kErrBadPanel;
  // The user may have activated another window since: the request is recorded every time.
  detail::State().activePanel = panel;
  Record(ChangeKind::ActivePanel, panel);
  return kOk;
}

int GetActivePanel() {
  // Returns the stored handle without looking it up.
  return detail::State().activePanel;
}

int SetActiveCtrl(int panel, int control) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  // Only checks that the control exists and records the request; no focus state is stored in the
  // model.
  Record(ChangeKind::ActiveCtrl, panel, control);
  return kOk;
}

int SetPanelAttribute(int panel, Attr attr, int value) {
  return SetPanelAttr(panel, attr, value);
}
int SetPanelAttribute(int panel, Attr attr, double value) {
  return SetPanelAttr(panel, attr, value);
}
int SetPanelAttribute(int panel, Attr attr, const std::string& value) {
  return SetPanelAttr(panel, attr, value);
}
int SetPanelAttribute(int panel, Attr attr, const char* value) {
  // Rejected before building the string, since constructing std::string from a null pointer is
  // undefined.
  if (!value) return kErrBadArgument;
  return SetPanelAttr(panel, attr, std::string(value));
}
int GetPanelAttribute(int panel, Attr attr, int& value) {
  return GetPanelAttrAs(panel, attr, value);
}
int GetPanelAttribute(int panel, Attr attr, double& value) {
  return GetPanelAttrAs(panel, attr, value);
}
int GetPanelAttribute(int panel, Attr attr, std::string& value) {
  return GetPanelAttrAs(panel, attr, value);
}

int GetPanelHandleFromTabPage(int panel, int tabControl, int pageIndex, int& pageHandle) {
  ControlModel* tab = nullptr;
  if (int s = FindTab(panel, tabControl, tab); s < 0) return s;
  // pageIndex is 0-based and checked against the number of pages.
  if (pageIndex < 0 || pageIndex >= static_cast<int>(tab->pages.size())) return kErrIndexRange;
  pageHandle = tab->pages[static_cast<std::size_t>(pageIndex)];
  return kOk;
}

int GetNumTabPages(int panel, int tabControl, int& count) {
  ControlModel* tab = nullptr;
  if (int s = FindTab(panel, tabControl, tab); s < 0) return s;
  count = static_cast<int>(tab->pages.size());
  return kOk;
}

int SetActiveTabPage(int panel, int tabControl, int pageIndex) {
  ControlModel* tab = nullptr;
  if (int s = FindTab(panel, tabControl, tab); s < 0) return s;
  if (pageIndex < 0 || pageIndex >= static_cast<int>(tab->pages.size())) return kErrIndexRange;
  // Any page in range is accepted, visible or not; nothing is recorded when it is already active.
  if (tab->activePage != pageIndex) {
    tab->activePage = pageIndex;
    Record(ChangeKind::ActiveTabPage, panel, tabControl);
  }
  return kOk;
}

int GetActiveTabPage(int panel, int tabControl, int& pageIndex) {
  ControlModel* tab = nullptr;
  if (int s = FindTab(panel, tabControl, tab); s < 0) return s;
  pageIndex = tab->activePage;
  return kOk;
}

int GetPanelMenuBar(int panel, int& menuBar) {
  const PanelModel* p = FindPanel(panel);
  if (!p) return kErrBadPanel;
  menuBar = p->menuBar;
  return kOk;
}

int SetMenuBarAttribute(int menuBar, int id, MenuAttr attr, int value) {
  MenuModel* menu = nullptr;
  MenuItemModel* item = nullptr;
  if (int s = FindMenuEntry(menuBar, id, menu, item); s < 0) return s;
  // Dimmed applies to menus and items. Checked applies only to items, so Checked on a menu falls
  // to the else branch and gives kErrBadAttribute. ItemName needs the string overload, so it gives
  // kErrWrongType here.
  if (attr == MenuAttr::Dimmed) {
    (menu ? menu->dimmed : item->dimmed) = value != 0;
  } else if (attr == MenuAttr::Checked && item) {
    item->checked = value != 0;
  } else {
    return attr == MenuAttr::ItemName ? kErrWrongType : kErrBadAttribute;
  }
  // The change is recorded against the panel that owns the bar; FindMenuEntry has already found
  // the bar, so this lookup succeeds.
  Record(ChangeKind::MenuBar, detail::FindMenuBar(menuBar)->panel, id, static_cast<int>(attr));
  return kOk;
}

int SetMenuBarAttribute(int menuBar, int id, MenuAttr attr, const std::string& value) {
  MenuModel* menu = nullptr;
  MenuItemModel* item = nullptr;
  if (int s = FindMenuEntry(menuBar, id, menu, item); s < 0) return s;
  // Only ItemName takes a string. It renames a menu or an item alike.
  if (attr != MenuAttr::ItemName) return kErrWrongType;
  (menu ? menu->label : item->label) = value;
  Record(ChangeKind::MenuBar, detail::FindMenuBar(menuBar)->panel, id, static_cast<int>(attr));
  return kOk;
}

int GetMenuBarAttribute(int menuBar, int id, MenuAttr attr, int& value) {
  MenuModel* menu = nullptr;
  MenuItemModel* item = nullptr;
  if (int s = FindMenuEntry(menuBar, id, menu, item); s < 0) return s;
  // Mirrors the int setter: Checked is read only from items, and ItemName needs the string
  // overload.
  if (attr == MenuAttr::Dimmed) {
    value = (menu ? menu->dimmed : item->dimmed) ? 1 : 0;
  } else if (attr == MenuAttr::Checked && item) {
    value = item->checked ? 1 : 0;
  } else {
    return attr == MenuAttr::ItemName ? kErrWrongType : kErrBadAttribute;
  }
  return kOk;
}

int GetMenuBarAttribute(int menuBar, int id, MenuAttr attr, std::string& value) {
  MenuModel* menu = nullptr;
  MenuItemModel* item = nullptr;
  if (int s = FindMenuEntry(menuBar, id, menu, item); s < 0) return s;
  if (attr != MenuAttr::ItemName) return kErrWrongType;
  value = menu ? menu->label : item->label;
  return kOk;
}

int InstallCtrlCallback(int panel, int control, CtrlCallback callback, void* callbackData) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  // callbackName is left as it was, so Attr::CallbackName keeps reporting the same name after a
  // callback is installed.
  c->callback = callback;
  c->callbackData = callbackData;
  return kOk;
}

int InstallPanelCallback(int panel, PanelCallback callback, void* callbackData) {
  PanelModel* p = FindPanel(panel);
  if (!p) return kErrBadPanel;
  p->callback = callback;
  p->callbackData = callbackData;
  return kOk;
}

int InstallMenuCallback(int menuBar, int item, MenuCallback callback, void* callbackData) {
  MenuModel* menu = nullptr;
  MenuItemModel* entry = nullptr;
  if (int s = FindMenuEntry(menuBar, item, menu, entry); s < 0) return s;
  // An id that names a menu rather than an item is rejected, because only items take callbacks.
  if (!entry) return kErrBadMenu;
  entry->callback = callback;
  entry->callbackData = callbackData;
  return kOk;
}

}  // namespace zv::ui
