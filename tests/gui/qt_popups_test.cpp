// The file dialogs' patterns match extensions in any case.

#include "gui/qt_popups.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace zv::gui {
namespace {

TEST(FileDialogFilter, APatternMatchesItsExtensionInAnyCase) {
  // The pattern becomes a wildcard, and Qt's conversion anchors it to the whole name.
  const QRegularExpression hyx(QRegularExpression::wildcardToRegularExpression(CaseFreePattern("*.Hyx")));
  for (const char* name : {"data.hyx", "DATA.HYX", "data.Hyx", "d.hYx"})
    EXPECT_TRUE(hyx.match(name).hasMatch()) << name;
  // Because of the anchoring, a trailing suffix or a missing dot fails, and a different letter
  // fails in any case.
  for (const char* name : {"data.gyx", "data.hyx.bak", "datahyx"})
    EXPECT_FALSE(hyx.match(name).hasMatch()) << name;
  // A pattern with no letters comes back unchanged.
  EXPECT_EQ(CaseFreePattern("*.*"), "*.*");
  EXPECT_EQ(CaseFreePattern("*.tim"), "*.[tT][iI][mM]");
}

}  // namespace
}  // namespace zv::gui
