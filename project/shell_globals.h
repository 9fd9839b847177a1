#pragma once
// Process-wide state of the application shell: the program title, the current measurement
// (project ID and measurement ID), the project path and folder, the length unit in force, the
// face label of the main window, and the table of panel handles through which every module
// reaches its panels and tab pages. User-interface thread only.

#include <array>
#include <memory>
#include <string>

namespace zv::project {

/// "Roravav 4.1": the title of every popup and the first part of every window title.
extern std::string ProgramTitle;
/// Project ID and measurement ID of the current measurement ("ProjID"/"measID" at start-up).
extern std::string ProjID;
extern std::string measID;
/// Path of the current project file; empty when there is none.
extern std::string CurrentProjectPath;
/// The folder file dialogs start in, as GetProjectDir last set it.
extern std::string ProjectDir;
/// The working folder the program was started in.
extern std::string StartDir;
/// Metres per current length unit; 1.0 at start-up.
extern double LengthUnitFactor;
/// Label of the current face of the main window.
extern std::string FaceLabel;
/// The wavelength filter factor of the dispersion points (0 at start-up).
extern double WavelengthFilter;
/// The site category last chosen in SITECAT of IRFSETPNL: 0 geotechnical, 1 concrete, 2 pavement.
extern int SiteCategory;

inline constexpr char kProgramTitleText[] = "Roravav 4.1";

/// Longest project ID: the project file appends a marker to the ID's 256-byte field.
inline constexpr std::size_t kMaxProjIDLength = 247;
/// Longest measurement ID: the 256-byte field less its terminator.
inline constexpr std::size_t kMaxMeasIDLength = 255;

// Slots of PanelHandles.
inline constexpr int kSlotPANEL = 0;
inline constexpr int kSlotMEASPANEL = 1;
inline constexpr int kSlotSASW = 2;
inline constexpr int kSlotDISPCURV = 3;
inline constexpr int kSlotMEASSETUP = 4;
inline constexpr int kSlotHWSETUP = 5;
inline constexpr int kSlotHMSETUP = 6;
inline constexpr int kSlotABOUTPNL = 8;
inline constexpr int kSlotMSCALEPNL = 9;
inline constexpr int kSlotIRFSETPNL = 10;
inline constexpr int kSlotDSP_MSCALE = 11;
inline constexpr int kSlotEXD_SCALE = 12;
inline constexpr int kSlotLOADTXDATA = 13;
inline constexpr int kSlotCDISPPNL = 14;
inline constexpr int kSlotGABORPNL = 15;
inline constexpr int kSlotTMGRAFPNL = 16;
inline constexpr int kSlotFMODELING = 17;
inline constexpr int kSlotEXDTHD = 18;
inline constexpr int kSlotINVERSION = 19;
inline constexpr int kSlotANALRESULT = 20;
inline constexpr int kSlotPULSE = 22;
inline constexpr int kSlotASAVEDLG = 23;
inline constexpr int kSlotDEVPANEL = 24;
inline constexpr int kPanelSlotCount = 25;

/// Refreshes ProjectDir and returns it: the folder of the current project file, or StartDir while
/// the project has no path or a bare relative one (the working folder when StartDir is empty;
/// "." when that folder is too deep for a file name to be added to its full path). File dialogs and automatic
/// saves start there, so they start beside the project the user works on and never in a folder
/// the program was installed into.
const std::string& GetProjectDir();

using PanelHandleTable = std::array<int, kPanelSlotCount>;

/// The panel handles, zero-filled when created; null before start-up and after shut-down.
extern std::unique_ptr<PanelHandleTable> PanelHandles;

/// The handle in a slot; 0 while the table does not exist or for a slot out of range.
int PanelHandle(int slot);

/// Shows "The project ID is too long ..." or "The measurement ID is too long ..." (titled with
/// the program title) and returns -1 when an ID exceeds its limit; 0 when both fit.
int CheckIDLengths(const std::string& projID, const std::string& measIDText);

}  // namespace zv::project
