#pragma once
// The modeling pages as the engine's progress sink: progress, status and RMS error on the
// analysis page (EXDTHD), each finished iteration listed and drawn, messages as popups, pending
// input delivered, and a run's inputs read from the panels.

namespace zv::model {

/// Makes the modeling pages the engine's progress sink (once at start-up; again does no harm).
void InstallEnginePages();

}  // namespace zv::model
