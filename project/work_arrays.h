#pragma once
// Process-wide scratch storage and acquisition state: the work arrays shared by the spectra, the
// display and the trace export (WorkArrayLength points, grown for the largest record met and
// never shrunk), the acquisition configuration, the acquisition buffer of one record, the key
// list of the file readers, and the line count from which new hardware set-ups start.
// Trace matrices are indexed [curve 0..2][point 0..WorkArrayLength-1].

#include <memory>
#include <vector>

#include "numerics/range.h"
#include "platform/lists/lists.h"

namespace zv::project {

struct WorkArraySet {
  std::vector<double> RefSpecRe;  ///< spectrum of the reference channel
  std::vector<double> RefSpecIm;
  std::vector<double> ChanSpecRe;  ///< spectrum of the channel being processed
  std::vector<double> ChanSpecIm;
  std::vector<double> PlotVecRe;  ///< complex quantity being drawn
  std::vector<double> PlotVecIm;
  zv::numerics::DMatrix TraceXA;  ///< x and y of up to three curves of window A
  zv::numerics::DMatrix TraceYA;
  zv::numerics::DMatrix TraceXB;  ///< the same for window B
  zv::numerics::DMatrix TraceYB;
  zv::numerics::DMatrix WorkMatrix;  ///< scratch of the display computation and the trace export
};

extern WorkArraySet WorkArrays;
/// Length of the work arrays in points; 1024 at start-up, only grows.
extern int WorkArrayLength;
/// Line count derived from the work-array length at its last growth (512 at start-up); never 0.
extern int DefaultFreqLines;

/// The acquisition configuration.
struct AcqConfigRecord {
  int nChannels = 0;  ///< channel count given to new measurements
  int shortFlag = 0;  ///< set to 1 at start-up; nothing else uses it
  int preview = 0;    ///< 1: the run shows every record for acceptance
};

/// Null before start-up and after shut-down.
extern std::unique_ptr<AcqConfigRecord> AcqConfig;
/// The samples of one acquired record.
extern std::vector<double> AcqBuffer;
/// 1 from the start of a measurement run until it ends; the hardware configuration refuses
/// while it is 1. 0 at start-up.
extern int MeasRunning;
/// Channels and samples per channel of the acquisition task.
extern int NumChannels;
extern int SampsPerChan;
/// Keys of the records being read from a file, in file order; null before start-up.
extern zv::lists::ListHandle<zv::lists::IntList> LoadKeyList;

/// Allocates the work arrays at WorkArrayLength points (zero).
void AllocateWorkArrays();
/// Releases the work arrays.
void FreeWorkArrays();

/// Grows the work arrays to n points when n exceeds WorkArrayLength (contents dropped) and
/// recomputes DefaultFreqLines; otherwise does nothing.
void SetupAuxiallyArrays(int n);

/// The line count that new set-ups take after the work arrays grew to n points: 0.8 n rounded
/// down to its leading digit (2048 gives 1000, 4096 gives 3000, 10240 gives 8000); at least 1.
int DefaultFreqLinesFor(int n);

}  // namespace zv::project
