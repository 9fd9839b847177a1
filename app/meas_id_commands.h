#pragma once
// The measurement-ID commands of the set-up window HMSETUP: add, rename and remove a
// measurement, rename the project, choose the current measurement from MEASIDLISTBOX, and the
// function keys F1 and F2 of the measurement page. IDs stay unique within a project: an add or
// rename to an ID the project holds, or a project rename that would merge two equal IDs, is
// refused with "The same measurement ID is in the list.". Control callbacks act on the commit
// event (UpdateProjIDCallback also on the left click) and return 0, or -1 when refused. During a
// measurement run, adding, removing and choosing a measurement are refused with "Measurement is
// running..." (the list shows the running measurement again).

#include <string>

namespace zv::app {

/// The project ID that the next commit on PROJID renames: taken on a left click on PROJID and
/// whenever the program writes PROJID.
extern std::string PrevProjID;
/// The measurement ID that the next commit of UpdateMeasIDCallback renames: the MEASID text of
/// its last left click, empty when the project holds no measurement set-up of that ID.
extern std::string PrevMeasID;

/// MEASADD: asks for a new ID (at most 80 characters) and adds the measurement to the project
/// with the records of a new measurement; it becomes the current one.
int AddMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// MEASUPDATE: after a confirmation asks for a new ID (at most 40 characters) for the current
/// measurement; measID follows the new name, and the dispersion-curve page lists its pairs
/// under it.
int RenameMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// MEASREMOVE_4: after a confirmation removes the current measurement from every list (never the
/// last one of the database); the entry above it, else the first, becomes current.
int RemoveMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// PROJID: a left click remembers the shown project; a commit renames it to the box's text (an
/// empty or too long ID is refused and the box restored).
int UpdateProjIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// Bound to no control; renames in place from the MEASID box of HMSETUP: a left click remembers
/// the shown ID in PrevMeasID, a commit renames that measurement of the PROJID project to the
/// box's text as MEASUPDATE does (measID follows), refills the lists and titles the main window.
/// A refused name (empty, too long, or already in the project) puts the remembered ID back in
/// the box and returns -1.
int UpdateMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// Bound to no control: RemoveMeasIDCallback.
int UpdateRemoveMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
/// Bound to no control; does nothing and returns 0.
int UpdateNewMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// MEASIDLISTBOX: the selected measurement becomes current, both set-up pages show it and the
/// display windows of both pages draw it (ShowProjectState).
int UpdateMeasIDListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// F1 of MEASPANEL: the hardware page of HMSETUP, then a new measurement as MEASADD adds it.
int F1Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// F2 of MEASPANEL: the hardware page of HMSETUP; ACDC dimmed for E and M series devices.
int F2Callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace zv::app
