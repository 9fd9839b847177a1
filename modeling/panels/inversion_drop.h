#pragma once
// The inversion a command is about to drop. A command that lays the forward model out anew
// (Calculate/Update of the representative curves, Load Disp. Curve, Set Layers, the batch's
// preInversion) or starts a new history with a forward run (Run F. Modeling, the button and the
// menu item) replaces the rows of INV. While the project holds an inversion (rows 0 to
// LastInvIteration, LastInvIteration above 0) such a command first asks, naming the rows, and its
// batch line says what went. A forward run's one row, or no row, is nothing to drop. Every such
// command drops the rows while the consent it took lives.

#include <string>

namespace zv::model {

/// "the inversion's 6 rows (INV 0–5)" while the project holds an inversion, else "".
std::string HeldInversionRows();

/// "the inversion's 6 rows (INV 0–5) were dropped" when `before` (HeldInversionRows taken before
/// the command) named rows that the project no longer holds; else "".
std::string DroppedInversionRows(const std::string& before);

/// Taken by a command before it drops the inversion, once the command has judged everything else
/// it will do (the names it writes among them): while the project holds one it judges first
/// whether the files that describe the inversion can go with it (DroppedInversionFilesFault of
/// results_panel.h) and refuses with that one message, asking nothing, when they cannot; then it
/// asks "The inversion's 6 rows (INV 0–5) will be dropped. Proceed?" (a run without a window
/// answers Yes). True when the command may go on: nothing to drop, or Yes. While a consent that
/// was given lives, the commands its command drives as if their controls were operated take
/// theirs without asking.
class InversionDropConsent {
 public:
  InversionDropConsent();
  ~InversionDropConsent();
  InversionDropConsent(const InversionDropConsent&) = delete;
  InversionDropConsent& operator=(const InversionDropConsent&) = delete;

  explicit operator bool() const { return given_; }
  /// The message of a refusal before the question; empty when there was none.
  const std::string& Refusal() const { return refusal_; }

  /// A consent for a command whose question its caller has asked already (the averaging's
  /// layout after the question of Calculate/Update).
  struct Asked {};
  explicit InversionDropConsent(Asked);

 private:
  bool given_ = false;
  std::string refusal_;
};

}  // namespace zv::model
