#pragma once
// Creation and release of the process-wide data model: the work arrays, the project database
// with its eight lists, the two display-settings records, and the start-up records of the
// analysis and modeling views (released here at shut-down).

namespace zv::app {

/// Allocates the work arrays at WorkArrayLength, the database with eight empty lists and the two
/// display-settings records (zero-filled).
void SetupGlobalArrays();

/// Releases, in this order: the acquisition buffer, the work arrays, every record of the eight
/// lists and the lists, the display settings, the key list of the file readers, and the records
/// AcqConfig, PickedMask, DispCurvDisplay, CDispParameter and EXDTHDScale. Safe to call twice.
void FreeGlobalArrays();

}  // namespace zv::app
