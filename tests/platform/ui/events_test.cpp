/*
 * Tests the runtime's event queue. Post* calls check simulated user input and queue it;
 * ProcessSystemEvents runs what was queued when it started, and the recording callbacks log each
 * call. Trace renders these calls as strings led by the event number. The cases cover the event
 * sequence of each kind of control, refusal before anything is queued, shortcut and Escape keys
 * routed to the page shown, direct callback replays, quitting, discarding a panel with events
 * still queued, menus, a front end that feeds input and prints, and typed text under a
 * decimal-comma locale.
 */
#include "tests/platform/ui/ui_fixture.h"
#include "tests/util/decimal_comma_locale.h"

#include <string>
#include <string_view>

namespace zv::ui::testing {
namespace {

using EventTest = UiTest;
using zv::test::DecimalCommaLocale;

TEST_F(EventTest, AClickOnARingItemDeliversTheLeftClickBeforeTheChangeAndTheCommit) {
  ASSERT_EQ(PostUserIndex(panel, MAIN_RING, 2), kOk);
  EXPECT_TRUE(Calls().empty()) << "input is only queued";
  ASSERT_EQ(ProcessSystemEvents(), kOk);
  // The left-click callback still sees the old selection (index 1), as a saved-selection
  // callback needs; the value-changed and commit events see the new one.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"3:index 1", "2:index 2", "1:index 2"}));
}

// post is a plain function pointer, so every case must be a captureless lambda.
TEST_F(EventTest, UserInputProducesTheEventSequenceOfEachKindOfControl) {
  struct Case {
    const char* name;
    int (*post)(int panel);
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {"button click", [](int p) { return PostUserClick(p, MAIN_BUTTON); }, {"3:", "1:"}},
      {"toggle click flips the value between click and commit",
       [](int p) { return PostUserClick(p, MAIN_TOGGLE); },
       {"3:0", "2:1", "1:1"}},
      {"typed number: no click", [](int p) { return PostUserValue(p, MAIN_NUM, 9); }, {"2:9", "1:9"}},
      {"typed number is coerced into the range",
       [](int p) { return PostUserValue(p, MAIN_NUM, 900); },
       {"2:100", "1:100"}},
      {"list double click",
       [](int p) { return PostUserDoubleClick(p, MAIN_RING); },
       {"3:index 1", "4:index 1"}},
      {"right click carries y then x",
       [](int p) { return PostUserRightClick(p, MAIN_GRAPH, 40, 12); },
       {"5:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each case, so each trace holds only that case's calls.
    Calls().clear();
    ASSERT_EQ(c.post(panel), kOk);
    ProcessSystemEvents();
    EXPECT_EQ(Trace(), c.trace);
  }
  ASSERT_FALSE(Calls().empty());
  // The right click was posted as (40, 12): the callback gets 12 in data1 and 40 in data2, while
  // GetRelativeMouseState below returns them as x = 40 and y = 12.
  EXPECT_EQ(Calls().back().data1, 12);
  EXPECT_EQ(Calls().back().data2, 40);
  int x = 0, y = 0;
  EXPECT_EQ(GetRelativeMouseState(panel, MAIN_GRAPH, x, y), kOk);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 12);
}

TEST_F(EventTest, InputThatTheControlCannotTakeIsRefusedBeforeAnythingIsQueued) {
  EXPECT_EQ(PostUserClick(panel, MAIN_DIMMED), kErrNotOperable);
  EXPECT_EQ(PostUserValue(panel, MAIN_INDICATOR, 3), kErrNotOperable);
  // The ring accepts index 2 in the test above but refuses index 3.
  EXPECT_EQ(PostUserIndex(panel, MAIN_RING, 3), kErrIndexRange);
  EXPECT_EQ(PostUserValue(panel, MAIN_RING, 11), kErrValueNotFound);
  EXPECT_EQ(PostUserClick(panel, MAIN_RING), kErrWrongKind);
  EXPECT_EQ(PostUserClick(panel + 50, MAIN_BUTTON), kErrBadPanel);
  // None of the refused calls queued anything.
  EXPECT_EQ(GetNumPendingEvents(), 0);
}

// A window whose buttons carry function keys: F5 on the panel, F6 on a dimmed button, F7 on a
// button of each of its two pages.
ResourceFile KeysResource() {
  using namespace desc;
  ResourceFile file;
  file.fileName = "keys.uir";
  // Both pages carry control 1 with F7, so which button the key reaches depends on the page shown.
  file.panels.push_back(Panel(
      1, "KEYS", "Keys",
      {Button(1, "RUN", "Run (F5)").Callback("RecordingCallback").ShortcutKey(FunctionKey(5)),
       Button(2, "OFF", "Off (F6)").Dim().Callback("RecordingCallback").ShortcutKey(FunctionKey(6)),
       Tab(3, "TAB",
           {Panel(11, "FIRST", "First",
                  {Button(1, "GO", "Go (F7)").Callback("RecordingCallback").ShortcutKey(FunctionKey(7))}),
            Panel(
                12, "SECOND", "Second",
                {Button(1, "GO", "Go (F7)").Callback("RecordingCallback").ShortcutKey(FunctionKey(7))})})}));
  return file;
}

TEST_F(EventTest, AShortcutKeyClicksTheControlThatCarriesItWhereTheWindowShowsIt) {
  ASSERT_EQ(RegisterResourceFile(KeysResource()), kOk);
  // The panel is loaded by file name and the id given in the resource; a positive result is a
  // panel handle.
  const int keys = LoadPanel(0, "keys.uir", 1);
  ASSERT_GT(keys, 0);
  int key = 0;
  ASSERT_EQ(GetCtrlAttribute(keys, 1, Attr::ShortcutKey, key), kOk);
  EXPECT_EQ(key, FunctionKey(5));
  EXPECT_EQ(SetCtrlAttribute(keys, 1, Attr::ShortcutKey, FunctionKey(8)), kErrBadAttribute)
      << "the resource gives the keys";
  int first = 0;
  int second = 0;
  // Page buttons report their page's handle as the panel, so the cases compare against these
  // handles.
  ASSERT_EQ(GetPanelHandleFromTabPage(keys, 3, 0, first), kOk);
  ASSERT_EQ(GetPanelHandleFromTabPage(keys, 3, 1, second), kOk);

  struct Case {
    const char* name;
    int key;
    int status;
    int clickedPanel;  // 0: nothing clicked
  };
  // Posts the key, runs the queue, and then expects either no calls or a click and a commit on
  // control 1 of the expected panel.
  auto press = [&](const Case& c) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    EXPECT_EQ(PostUserKey(keys, c.key), c.status);
    ProcessSystemEvents();
    if (c.clickedPanel == 0) {
      EXPECT_TRUE(Calls().empty());
      return;
    }
    // An ASSERT here returns only from the lambda, so the remaining cases still run.
    ASSERT_EQ(Trace(), (std::vector<std::string>{"3:", "1:"}));
    EXPECT_EQ(Calls().back().panel, c.clickedPanel);
    EXPECT_EQ(Calls().back().control, 1);
  };
  const Case cases[] = {
      {"a key of the panel", FunctionKey(5), kOk, keys},
      {"a key of the page shown", FunctionKey(7), kOk, first},
      {"a dimmed button", FunctionKey(6), kErrNotOperable, 0},
      {"a key nothing carries", FunctionKey(8), kErrNotFound, 0},
  };
  for (const Case& c : cases) press(c);
  // With page 1 shown, F7 must now reach the second page's button.
  ASSERT_EQ(SetActiveTabPage(keys, 3, 1), kOk);
  press({"the same key with the other page shown", FunctionKey(7), kOk, second});
  ASSERT_EQ(SetCtrlAttribute(keys, 1, Attr::Visible, 0), kOk);
  // A hidden button is not found at all, which differs from a dimmed one (not operable).
  press({"a hidden button", FunctionKey(5), kErrNotFound, 0});
  EXPECT_EQ(PostUserKey(keys + 50, FunctionKey(5)), kErrBadPanel);
}

// Dialogs for Escape: one with OK and a Cancel carrying an access key, one whose page shows a
// Close that names its function key, one with OK alone, and one whose OK presses Escape in its
// own window while it runs.
ResourceFile EscapeResource() {
  using namespace desc;
  ResourceFile file;
  file.fileName = "escape.uir";
  file.panels.push_back(Panel(1, "CANCELLING", "Cancelling",
                              {Button(1, "OK", "OK").Callback("RecordingCallback"),
                               Button(2, "CANCEL", "__Cancel").Callback("RecordingCallback")}));
  file.panels.push_back(Panel(
      2, "PAGED", "Paged",
      {Tab(1, "TAB",
           {Panel(21, "PAGE", "Page", {Button(1, "CLOSE", "Close (F10)").Callback("RecordingCallback")})})}));
  file.panels.push_back(Panel(3, "PLAIN", "Plain", {Button(1, "OK", "OK").Callback("RecordingCallback")}));
  file.panels.push_back(Panel(4, "BUSY", "Busy", {Button(1, "OK", "OK").Callback("EscapeWhileRunning")}));
  return file;
}

// Holds the status of the Escape posted from inside the Busy dialog's commit, so the test can read
// it after the callback returns.
int escapeWhileRunning = 0;
int EscapeWhileRunning(int panel, int, int event, void*, int, int) {
  if (event == kEventCommit) escapeWhileRunning = PostUserEscape(panel);
  return 0;
}

TEST_F(EventTest, EscapeClicksTheWindowsCancelOrCloseOrHidesAWindowWithoutOne) {
  ASSERT_EQ(RegisterResourceFile(EscapeResource()), kOk);
  ASSERT_EQ(RegisterCtrlCallback("EscapeWhileRunning", EscapeWhileRunning), kOk);
  int dialogs[4] = {};
  // Each dialog is displayed so that the visibility check after Escape has something to change.
  for (int id = 1; id <= 4; ++id) {
    dialogs[id - 1] = LoadPanel(0, "escape.uir", id);
    ASSERT_GT(dialogs[id - 1], 0);
    ASSERT_EQ(DisplayPanel(dialogs[id - 1]), kOk);
  }
  int page = 0;
  ASSERT_EQ(GetPanelHandleFromTabPage(dialogs[1], 1, 0, page), kOk);
  struct Case {
    const char* name;
    int dialog;
    int clickedPanel;  // 0: nothing clicked
    int clickedControl;
    bool visibleAfter;
  };
  const Case cases[] = {
      {"Cancel", dialogs[0], dialogs[0], 2, true},
      {"the Close of the page shown", dialogs[1], page, 1, true},
      {"no Cancel or Close", dialogs[2], 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    EXPECT_EQ(PostUserEscape(c.dialog), kOk);
    ProcessSystemEvents();
    // Cancel and Close are clicked and their windows stay visible; the plain dialog with OK alone
    // is hidden instead.
    EXPECT_EQ(InspectPanel(c.dialog)->visible, c.visibleAfter);
    if (c.clickedPanel == 0) {
      EXPECT_TRUE(Calls().empty());
      continue;
    }
    ASSERT_EQ(Trace(), (std::vector<std::string>{"3:", "1:"}));
    EXPECT_EQ(Calls().back().panel, c.clickedPanel);
    EXPECT_EQ(Calls().back().control, c.clickedControl);
  }
  ASSERT_EQ(SetCtrlAttribute(dialogs[0], 2, Attr::Dimmed, 1), kOk);
  EXPECT_EQ(PostUserEscape(dialogs[0]), kErrNotOperable) << "a dimmed Cancel";
  ASSERT_EQ(DisplayPanel(panel), kOk);
  // The main panel has no Cancel or Close, yet Escape is refused and the window stays open.
  EXPECT_EQ(PostUserEscape(panel), kErrNotFound) << "the window with the menu bar";
  EXPECT_TRUE(InspectPanel(panel)->visible);
  EXPECT_EQ(PostUserEscape(page), kErrBadPanel) << "a page has no window of its own";

  // The window of a command still running ignores Escape; the window stays.
  ASSERT_EQ(PostUserClick(dialogs[3], 1), kOk);
  ProcessSystemEvents();
  // The Escape posted during the commit is refused with kErrBusy.
  EXPECT_EQ(escapeWhileRunning, kErrBusy);
  EXPECT_TRUE(InspectPanel(dialogs[3])->visible);
  EXPECT_EQ(PostUserEscape(dialogs[3]), kOk) << "once the command has returned";
  EXPECT_FALSE(InspectPanel(dialogs[3])->visible);
}

TEST_F(EventTest, ACallbackReplayedWithTheCommitEventActsAsTheUsersCommit) {
  // The batch processor calls a callback directly as (panel, control, commit, 0, 0, 0).
  ASSERT_EQ(CallCtrlCallback(panel, MAIN_BUTTON, kEventCommit), 0);
  ASSERT_EQ(RecordingCallback(panel, MAIN_BUTTON, kEventCommit, nullptr, 0, 0), 0);
  ASSERT_EQ(PostUserClick(panel, MAIN_BUTTON), kOk);
  ProcessSystemEvents();
  // Two direct commits, then the posted click's left click and commit: the commits are at indices
  // 0, 1 and 3, and the left click is at 2.
  ASSERT_EQ(Calls().size(), 4u);
  for (std::size_t i : {0u, 1u, 3u}) {
    EXPECT_EQ(Calls()[i].panel, panel);
    EXPECT_EQ(Calls()[i].control, MAIN_BUTTON);
    EXPECT_EQ(Calls()[i].event, kEventCommit);
  }
  // MAIN_STR has no callback, so the call succeeds and runs nothing.
  EXPECT_EQ(CallCtrlCallback(panel, MAIN_STR, kEventCommit), 0) << "a control without callback";
  EXPECT_EQ(CallCtrlCallback(panel, 99, kEventCommit), kErrBadControl);
}

int QueueAnotherCommit(int panel, int control, int event, void*, int, int) {
  // Records its own call before requeueing, so the count shows each run.
  Calls().push_back(Call{panel, control, event, 0, 0, "requeue"});
  if (event == kEventCommit) PostCtrlEvent(panel, control, kEventCommit);
  return 0;
}

TEST_F(EventTest, ProcessSystemEventsRunsOnlyWhatWasQueuedWhenItStarted) {
  ASSERT_EQ(InstallCtrlCallback(panel, MAIN_BUTTON, QueueAnotherCommit, nullptr), kOk);
  ASSERT_EQ(PostCtrlEvent(panel, MAIN_BUTTON, kEventCommit), kOk);
  // The commit requeued during this run waits for the next call, so ProcessSystemEvents cannot
  // loop forever.
  ProcessSystemEvents();
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(GetNumPendingEvents(), 1);
  ProcessSystemEvents();
  EXPECT_EQ(Calls().size(), 2u);
}

int QuitOnCommit(int, int, int event, void* data, int, int) {
  if (event == kEventCommit) QuitUserInterface(*static_cast<int*>(data));
  return 0;
}

TEST_F(EventTest, RunUserInterfaceEndsOnQuitOrWhenNothingIsLeftWithoutAWindow) {
  EXPECT_EQ(RunUserInterface(), 0) << "nothing queued, no front end: returns at once";
  int code = 7;
  ASSERT_EQ(InstallCtrlCallback(panel, MAIN_BUTTON, QuitOnCommit, &code), kOk);
  ASSERT_EQ(PostUserClick(panel, MAIN_BUTTON), kOk);
  ASSERT_EQ(PostUserValue(panel, MAIN_NUM, 3), kOk);
  // The button's commit quits with 7. The number field's value-change and commit events were
  // queued behind the click.
  EXPECT_EQ(RunUserInterface(), 7);
  // The quit request is cleared once RunUserInterface returns.
  EXPECT_FALSE(QuitRequested());
  EXPECT_EQ(GetNumPendingEvents(), 2) << "events after the quit wait for the next loop";
}

int DiscardOnLeftClick(int panel, int, int event, void*, int, int) {
  // Discards the panel on the button's left click, before its commit runs.
  if (event == kEventLeftClick) DiscardPanel(panel);
  return 0;
}

TEST_F(EventTest, QueuedEventsOfADiscardedPanelAreDropped) {
  ASSERT_EQ(InstallCtrlCallback(panel, MAIN_BUTTON, DiscardOnLeftClick, nullptr), kOk);
  ASSERT_EQ(PostUserClick(panel, MAIN_BUTTON), kOk);
  // Queued behind the click, so these events meet a panel that is already gone.
  ASSERT_EQ(PostUserIndex(panel, MAIN_RING, 0), kOk);
  ProcessSystemEvents();
  EXPECT_EQ(InspectPanel(panel), nullptr);
  // The ring's events met no panel; only the discard events reached the recording callbacks.
  for (const Call& c : Calls()) EXPECT_EQ(c.event, kEventDiscard);
}

TEST_F(EventTest, MenuItemsRunTheirCallbackWithTheBarAndThePanel) {
  int bar = 0;
  ASSERT_EQ(GetPanelMenuBar(panel, bar), kOk);
  ASSERT_GT(bar, 0);
  ASSERT_EQ(PostUserMenu(bar, MENUBAR_FILE_OPEN), kOk);
  ASSERT_EQ(PostUserMenu(bar, MENUBAR_MORE_DEEP), kOk);
  // Each of these items is refused before anything is queued.
  EXPECT_EQ(PostUserMenu(bar, MENUBAR_FILE_SEP), kErrNotOperable);
  EXPECT_EQ(PostUserMenu(bar, MENUBAR_FILE_MORE), kErrNotOperable);
  EXPECT_EQ(PostUserMenu(bar, MENUBAR_FILE_OFF), kErrNotOperable);
  EXPECT_EQ(PostUserMenu(bar, 99), kErrBadMenu);
  ProcessSystemEvents();
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].control, MENUBAR_FILE_OPEN);
  EXPECT_EQ(Calls()[0].panel, panel);
  // Menu callbacks get the negative bar handle in the event argument.
  EXPECT_EQ(Calls()[0].event, -bar);
  EXPECT_EQ(Calls()[1].control, MENUBAR_MORE_DEEP);

  ASSERT_EQ(SetMenuBarAttribute(bar, MENUBAR_FILE_OPEN, MenuAttr::Dimmed, 1), kOk);
  EXPECT_EQ(PostUserMenu(bar, MENUBAR_FILE_OPEN), kErrNotOperable);
  ASSERT_EQ(SetMenuBarAttribute(bar, MENUBAR_FILE_OPEN, MenuAttr::Checked, 1), kOk);
  int checked = 0;
  EXPECT_EQ(GetMenuBarAttribute(bar, MENUBAR_FILE_OPEN, MenuAttr::Checked, checked), kOk);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(SetMenuBarAttribute(bar, MENUBAR_FILE, MenuAttr::Checked, 1), kErrBadAttribute);
  EXPECT_EQ(CallMenuCallback(bar, MENUBAR_FILE_OPEN), kOk) << "direct calls ignore dimming";
  // The direct call above added the third call.
  EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(EventTest, DiscardingAPanelSendsTheDiscardEventToItsControlCallbacks) {
  // The discard events run inside DiscardPanel itself: Calls is read with no ProcessSystemEvents
  // in between.
  ASSERT_EQ(DiscardPanel(panel), kOk);
  std::vector<int> controls;
  for (const Call& c : Calls()) {
    EXPECT_EQ(c.event, kEventDiscard);
    controls.push_back(c.control);
  }
  // The controls the test expects to have callbacks, in the order in which they receive the
  // discard event.
  EXPECT_EQ(controls, (std::vector<int>{MAIN_NUM, MAIN_RING, MAIN_LIST, MAIN_TABLE, MAIN_BUTTON, MAIN_TOGGLE,
                                        MAIN_GRAPH, MAIN_DIMMED}));
}

/// A window stand-in: delivers one button click when asked for input, has input to wait for a
/// given number of times, and records print requests.
class FakeFrontEnd : public FrontEnd {
 public:
  FakeFrontEnd(int panel, int waits) : panel_(panel), waits_(waits) {}
  // Posts one button click on the first delivery only; later deliveries are just counted.
  void DeliverPendingInput() override {
    ++deliveries;
    if (!clicked_) clicked_ = PostUserClick(panel_, MAIN_BUTTON) == kOk;
  }
  // Reports input waiting for the first waits_ calls, then returns false from then on.
  bool WaitForInput() override { return waits_-- > 0; }
  int PrintPanel(int panel, const std::string& file, int, int, bool dialog) override {
    printed = panel;
    printFile = file;
    printDialog = dialog;
    return 0;
  }
  int PrintCtrl(int, int control, const std::string&, int, bool) override {
    printed = control;
    return 0;
  }
  int deliveries = 0;
  int printed = 0;
  std::string printFile;
  bool printDialog = false;

 private:
  int panel_;
  int waits_;
  bool clicked_ = false;
};

TEST_F(EventTest, AFrontEndDeliversInputWaitsForMoreAndPrints) {
  FakeFrontEnd window(panel, 2);
  // Returns the front end installed before this one, and none was installed.
  EXPECT_EQ(SetFrontEnd(&window), nullptr);
  ProcessSystemEvents();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"3:", "1:"})) << "input delivered and run in the same call";
  EXPECT_EQ(RunUserInterface(), 0) << "returns once the window has nothing more to wait for";
  // One delivery came from ProcessSystemEvents above; RunUserInterface made the other three while
  // the window still had its two waits to give.
  EXPECT_EQ(window.deliveries, 4);
  // A non-zero dialog argument reaches the front end as true.
  EXPECT_EQ(PrintPanel(panel, "", 0, 0, 1), 0);
  EXPECT_EQ(window.printed, panel);
  EXPECT_TRUE(window.printDialog);
  EXPECT_EQ(PrintCtrl(panel, MAIN_GRAPH, "", 1, 1), 0);
  EXPECT_EQ(window.printed, MAIN_GRAPH);
  EXPECT_EQ(SetFrontEnd(nullptr), &window);
  // With no front end installed, printing is not supported.
  EXPECT_EQ(PrintPanel(panel, "", 0, 0, 1), kErrNotSupported);
}

}  // namespace
}  // namespace zv::ui::testing

namespace zv::ui::testing {
namespace {

// Typed text is read in point notation whatever the process locale; anything else is refused
// with the reason naming the field, and nothing is queued.
TEST_F(EventTest, TypedTextIsReadInPointNotationOrRefusedNamingTheField) {
  struct Case {
    int control;  // MAIN_NUM (ints), MAIN_DBL, or MAIN_TABLE (its first cell, a double column)
    const char* typed;
    // For a refused entry this equals the value reset before each case (5, 0.5 or 0.0), showing
    // that nothing was stored.
    double stored;
    // The expected start of the refusal text; an empty string means the input is accepted.
    const char* refusal;
  } cases[] = {
      {MAIN_DBL, " 2.5 ", 2.5, ""},
      {MAIN_DBL, "+1e3", 1000.0, ""},
      {MAIN_DBL, "-.5E-1", -0.05, ""},
      {MAIN_DBL, "2,5", 0.5, "Level: \"2,5\" holds a comma: numbers are written with a decimal point"},
      {MAIN_DBL, "2.5.1", 0.5, "Level: \"2.5.1\" is not a number"},
      {MAIN_DBL, "1e999", 0.5, "Level: \"1e999\" is not a number"},
      {MAIN_DBL, "0x10", 0.5, "Level: \"0x10\" is not a number"},
      {MAIN_DBL, "", 0.5, "Level: the field is empty: type a number"},
      {MAIN_NUM, "+7", 7, ""},
      {MAIN_NUM, "1,000", 5, "Count: \"1,000\" holds a comma"},
      {MAIN_NUM, "7.0", 5, "Count: \"7.0\" is not a whole number"},
      // A whole number too large to hold is outside the field's range, not something else.
      {MAIN_NUM, "99999999999", 5,
       "Count: \"99999999999\" is outside the field's range: type a whole number from 0 to 100"},
      {MAIN_NUM, "-1", 5, "Count: \"-1\" is outside the field's range: type a whole number from 0 to 100"},
      {MAIN_TABLE, "3.25", 3.25, ""},
      {MAIN_TABLE, "3,25", 0.0, "Layers (Thickness, row 1): \"3,25\" holds a comma"},
  };
  // Held for the whole loop, so every case is parsed under a comma locale. An empty Name means no
  // such locale exists, and the test stops with the message.
  const DecimalCommaLocale comma;
  ASSERT_FALSE(comma.Name().empty()) << zv::test::kNoDecimalCommaLocale;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each field is reset before every case, so a stored value can only come from this case.
    SetCtrlVal(panel, MAIN_NUM, 5);
    SetCtrlVal(panel, MAIN_DBL, 0.5);
    SetTableCellVal(panel, MAIN_TABLE, MakePoint(1, 1), 0.0);
    // The sentinel shows that an accepted entry clears the refusal text.
    std::string refusal = "left over";
    const int status = c.control == MAIN_TABLE
                           ? PostUserTableCellText(panel, MAIN_TABLE, MakePoint(1, 1), c.typed, refusal)
                           : PostUserText(panel, c.control, c.typed, refusal);
    const bool outside =
        std::string_view(c.refusal).find("outside the field's range") != std::string_view::npos;
    // Accepted gives kOk, a range refusal kErrBadArgument, and any other refusal kErrWrongType:
    // "99999999999" contains "outside the field's range", so it expects kErrBadArgument.
    EXPECT_EQ(status, !*c.refusal ? kOk : outside ? kErrBadArgument : kErrWrongType);
    if (*c.refusal) {
      // rfind at 0 is a prefix test: the actual text may go on past the expected part, as with the
      // shorter expectations given for the comma cases.
      EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
    } else {
      EXPECT_EQ(refusal, "");
    }
    // Runs the queued value events, so the accepted cases store their value before it is read.
    ProcessSystemEvents();
    double value = 0.0;
    if (c.control == MAIN_TABLE) {
      GetTableCellVal(panel, MAIN_TABLE, MakePoint(1, 1), value);
    } else if (c.control == MAIN_NUM) {
      int whole = 0;
      GetCtrlVal(panel, MAIN_NUM, whole);
      value = whole;
    } else {
      GetCtrlVal(panel, MAIN_DBL, value);
    }
    EXPECT_EQ(value, c.stored);
  }
}

}  // namespace
}  // namespace zv::ui::testing
