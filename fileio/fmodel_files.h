#pragma once
// Files of the forward model: the parameter file (.fmd) behind the SAVE and SAVE_2 buttons of
// FMODELING, and the representative-curve file (.red) read into FModelParam. A .fmd is replaced
// safely (temporary file renamed over it). A file that cannot be read, or does not hold a whole
// valid table, leaves FModelParam as it was after a message titled with the program title.

#include <string>

namespace zv::fileio {

/// Writes FModelParam to `path`. Returns 0, or -1 after "Error in writing the forward modeling
/// param. into file %s." with the reason under it, nothing written when a row as the file writes
/// it would be refused on reading (WrittenFmdText).
int SaveFModelParam(const std::string& path);
/// Reads `path` into FModelParam. Returns 0, or -1 after "Error in reading the forward modeling
/// param. into file %s." (the record unchanged).
int ReadFModelParam(const std::string& path);

/// SAVE: the save dialog, the panel into the record (-1 when it is refused; nothing written),
/// then SaveFModelParam.
int SaveFModelParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// SAVE_2: the load dialog; an existing file is read and the record shown on the panel, a new
/// name gives "File does not exist.".
int ReadFModelParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);

/// The menu form of SAVE: the same dialog, then FModelParam written as it stands, without taking
/// the panel over first. No menu item is bound to it.
void SaveFModelParamMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// The menu form of SAVE_2, which it equals. No menu item is bound to it.
void ReadFModelParamMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Reads the .red file named after `name` (its folder, its file name up to the first dot, then
/// ".red") into FModelParam and sets the engine's ObsDataGiven. Returns 0, or -1 after "Error
/// in reading the array rep. disp. curve into file %s." (the record unchanged).
int RetrieveDispCurvInfoFromFile(const std::string& name);

/// Registers the callbacks of FMODELING (the panel's and the two above) and of PULSE.
int RegisterForwardModelCallbacks();

}  // namespace zv::fileio
