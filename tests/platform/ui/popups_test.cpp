/*
 * Tests the popup functions with two handlers. PopupScript answers from a queue of expectations
 * and reports mismatches as nonfatal test failures. UnattendedPopups prints each popup to a stream
 * and picks a fixed answer. The fixture resets the user interface before and after each test, so
 * no installed handler carries over. A script is in force only while its object lives; after that,
 * the default handler prints to stderr, answers Yes to confirms, and cancels prompts and file
 * dialogs.
 */
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sstream>

namespace zv::ui {
namespace {

constexpr char kTitle[] = "Roravav 4.1";

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUserInterface(); }
  void TearDown() override { ResetUserInterface(); }
};

TEST_F(PopupTest, ScriptedPopupsAnswerInOrderAndLogWhatWasShown) {
  zv::test::PopupScript popups;
  // Expectations are consumed in the order the popups appear. A text argument is a fragment that
  // the popup must contain.
  popups.ExpectConfirm(1, "exit the program")
      .ExpectPrompt("M2", "new measurement ID")
      .ExpectPromptCancel()
      .ExpectMessage("same measurement ID")
      .ExpectFileSelect(kNewFileSelected, "/tmp/site.da", "File Save");
  EXPECT_EQ(ConfirmPopup(kTitle, "Do you want to exit the program ?"), 1);
  std::string answer = "old";
  EXPECT_EQ(PromptPopup(kTitle, "Please enter a new measurement ID.", answer, 80), kOk);
  EXPECT_EQ(answer, "M2");
  // ExpectPromptCancel makes the prompt return kErrCancelled.
  EXPECT_EQ(PromptPopup(kTitle, "Please enter a new measurement ID.", answer, 80), kErrCancelled);
  EXPECT_EQ(answer, "M2") << "a cancelled prompt leaves the answer alone";
  EXPECT_EQ(MessagePopup(kTitle, "The same measurement ID is in the list."), 0);
  std::string path;
  EXPECT_EQ(
      FileSelectPopup("/tmp", "*.da", "*.da", "File Save", FileButton::Save, true, false, true, true, path),
      kNewFileSelected);
  EXPECT_EQ(path, "/tmp/site.da");
  // Pending() lists expectations not yet used, and Shown() records every popup with its title and
  // kind.
  EXPECT_TRUE(popups.Pending().empty());
  ASSERT_EQ(popups.Shown().size(), 5u);
  EXPECT_EQ(popups.Shown()[0].title, kTitle);
  EXPECT_EQ(popups.Shown()[3].kind, PopupKind::Message);
}

TEST_F(PopupTest, AYesNoCancelQuestionGivesItsThreeAnswersAndAHandlerWithoutCancelAnswersAsConfirm) {
  {
    zv::test::PopupScript popups;
    popups.ExpectYesNoCancel(1, "Save the changes")
        .ExpectYesNoCancel(0)
        .ExpectYesNoCancel(kAnswerCancel)
        .ExpectConfirm(1);
    // kAnswerCancel is the third answer, beside 1 and 0.
    for (int answer : {1, 0, kAnswerCancel})
      EXPECT_EQ(YesNoCancelPopup(kTitle, "Save the changes to /tmp/site.da?"), answer);
    EXPECT_EQ(ConfirmPopup(kTitle, "Do you want to exit the program ?"), 1);
    EXPECT_EQ(popups.Shown()[0].kind, PopupKind::YesNoCancel);
  }
  std::ostringstream out;
  // Outside the script's scope, UnattendedPopups answers the question with 1 and logs the text
  // followed by "-> Yes".
  UnattendedPopups unattended(out);
  SetPopupHandler(&unattended);
  EXPECT_EQ(YesNoCancelPopup(kTitle, "Save the changes to /tmp/site.da?"), 1);
  EXPECT_NE(out.str().find("Save the changes to /tmp/site.da? -> Yes"), std::string::npos) << out.str();
  // Uninstalls the handler before the local object it points to goes out of scope.
  SetPopupHandler(nullptr);
}

TEST_F(PopupTest, APromptAnswerIsCutToTheMaximumLength) {
  zv::test::PopupScript popups;
  popups.ExpectPrompt("ABCDEFGH");
  std::string answer;
  // A maximum of 4 keeps the first four of the eight characters.
  EXPECT_EQ(PromptPopup(kTitle, "ID ?", answer, 4), kOk);
  EXPECT_EQ(answer, "ABCD");
}

TEST_F(PopupTest, AnUnscriptedPopupFailsTheTestThatInstalledTheScript) {
  // The script reports the unscripted popup with this text, and the popup is still answered with
  // 0.
  EXPECT_NONFATAL_FAILURE(
      {
        zv::test::PopupScript popups;
        EXPECT_EQ(ConfirmPopup(kTitle, "Do you want to exit the program ?"), 0) << "answered No";
      },
      "unscripted popup: confirm \"Do you want to exit the program ?\"");
}

TEST_F(PopupTest, APopupOfAnotherKindOrTextFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        zv::test::PopupScript popups;
        popups.ExpectConfirm(1);
        MessagePopup(kTitle, "Error in reading the file.");
      },
      "expected a confirm popup, got message \"Error in reading the file.\"");
  EXPECT_NONFATAL_FAILURE(
      {
        zv::test::PopupScript popups;
        popups.ExpectMessage("Measurement is running...");
        MessagePopup(kTitle, "Inappropriate Hardware Parameters!");
      },
      "expected a popup containing \"Measurement is running...\"");
}

TEST_F(PopupTest, AScriptedPopupThatNeverCameFailsTheTest) {
  // The script reports an expectation still unused when it is destroyed at the end of the block.
  EXPECT_NONFATAL_FAILURE(
      {
        zv::test::PopupScript popups;
        popups.ExpectFileSelect(kExistingFileSelected, "a.da", "File Open");
      },
      "scripted popup never shown: file dialog containing \"File Open\"");
}

TEST_F(PopupTest, TheScriptEndsWithItsScopeAndUnattendedAnswersReturn) {
  {
    zv::test::PopupScript popups;
    popups.ExpectConfirm(0);
    EXPECT_EQ(ConfirmPopup(kTitle, "Sure ?"), 0);
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ConfirmPopup(kTitle, "Sure ?"), 1);
  ::testing::internal::GetCapturedStderr();
}

TEST_F(PopupTest, UnattendedPopupsPrintToStderrAnswerYesAndCancelPromptsAndFileDialogs) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessagePopup(kTitle, "You can not delete the last item."), 0);
  EXPECT_EQ(ConfirmPopup(kTitle, "Are you sure to remove the measurement setting for [M2] ?"), 1);
  std::string answer = "kept";
  EXPECT_EQ(PromptPopup(kTitle, "Please enter a new measurement ID.", answer, 80), kErrCancelled);
  EXPECT_EQ(answer, "kept");
  std::string path = "kept";
  EXPECT_EQ(
      FileSelectPopup("", "*.da", "*.da", "File Open", FileButton::Load, false, false, true, false, path),
      kNoFileSelected);
  EXPECT_EQ(path, "kept");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Roravav 4.1: You can not delete the last item.\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Roravav 4.1: Are you sure to remove the measurement setting for [M2] ? -> Yes"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Please enter a new measurement ID. -> cancelled"), std::string::npos) << err;
  EXPECT_NE(err.find("File Open"), std::string::npos) << err;
}

TEST_F(PopupTest, UnattendedPopupsCanWriteToAnyStream) {
  std::ostringstream out;
  UnattendedPopups unattended(out);
  // SetPopupHandler returns the handler it replaces, so saving and restoring it nests. Each
  // message is written as the title, ": ", the text and a newline.
  PopupHandler* previous = SetPopupHandler(&unattended);
  EXPECT_EQ(previous, nullptr) << "the built-in handler reports as nullptr";
  MessagePopup(kTitle, "done");
  SetPopupHandler(previous);
  EXPECT_EQ(out.str(), "Roravav 4.1: done\n");
}

}  // namespace
}  // namespace zv::ui
