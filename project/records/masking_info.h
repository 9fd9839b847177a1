#pragma once
// Phase masks: one record per masked frequency band of one receiver pair (channels 0-based).
// Inside a mask the unwrapping imposes the mask's number of 360-degree jumps and no dispersion
// point is taken. Frequencies in Hz; line indexes 0-based. PickedMask holds the mask last picked
// on display window A. The field order is the order of the record's image in the files.

#include <memory>

namespace zv::project {

struct MaskingInfo {
  int Key = 0;             ///< measurement key
  int ChA = 0;             ///< channel A of the pair
  int ChB = 0;             ///< channel B of the pair
  double FreqInit = 0.0;   ///< initial frequency
  double FreqFinal = 0.0;  ///< final frequency
  int JumpNo = 0;          ///< 360-degree phase jumps imposed inside the mask
  int LineInit = 0;        ///< line index of the initial frequency (kept, read by no computation)
  int LineFinal = 0;       ///< line index of the final frequency
};

/// The mask picked by the last right click on window A; null before start-up and after shut-down.
extern std::unique_ptr<MaskingInfo> PickedMask;

}  // namespace zv::project
