#pragma once
// The analysis record of one receiver pair (channel A the reference, channel B the displayed
// channel, both 0-based) of one measurement. With L frequency lines and n the smallest power of
// two not below L, every spectrum and impulse-response array holds 2n doubles (line or sample i
// at index i), the mask flags and the three dispersion-point arrays n entries (0-based).
// Frequencies in Hz, times in seconds, phases in degrees, lengths in the current length unit.
// The fields follow the record's definition; the analysis files store them in an order of
// their own (fileio/analysis_section.h): the arrays first, the mask flags and dispersion points
// after them, the Gabor maps after the Gabor settings, NCONTLEVEL not at all.

#include <array>
#include <memory>
#include <vector>

namespace zv::project {

inline constexpr int kGaborDivisionsMax = 50;  ///< rows and columns of each Gabor map
inline constexpr int kGaborMapCount = 3;       ///< slot 0 original, 1 backbone, 2 enhanced

/// One Gabor map, indexed [frequency division][time division].
using GaborMapTable = std::array<std::array<double, kGaborDivisionsMax>, kGaborDivisionsMax>;

/// The impulse-response time-window settings of a pair.
struct IrfParamSet {
  int IRFMODE = 0;         ///< 0 pass the band T1..T4, 1 its complement
  double IrfValue1 = 0.0;  ///< kept in files, read by no computation
  double IrfValue2 = 0.0;  ///< kept in files, read by no computation
  double BBT1 = 0.0;       ///< backbone window corner times (s); 0 = unset
  double BBT2 = 0.0;
  double BBT3 = 0.0;
  double BBT4 = 0.0;
  double SmT1 = 0.0;  ///< Sm (enhanced) window corner times (s); 0 = unset
  double SmT2 = 0.0;
  double SmT3 = 0.0;
  double SmT4 = 0.0;
};

/// The Gabor-transform settings of a pair.
struct GaborConfigSet {
  int TIMEDIV = 0;        ///< time divisions
  double INITTIME = 0.0;  ///< time range (s); 0 = automatic
  double FINALTIME = 0.0;
  int FREQDIV = 0;        ///< frequency divisions
  double INITFREQ = 0.0;  ///< frequency range (Hz); 0 = automatic
  double FINALFREQ = 0.0;
  double BETA = 0.0;          ///< Gauss filter parameter
  double BAND = 0.0;          ///< Gauss filter parameter
  int NCONTLEVEL = 0;         ///< contour levels of the display (not kept in files)
  double CNTTHRESHOLD = 0.0;  ///< threshold level, 0..100
};

struct PMeasInfo {
  int Key = 0;                  ///< measurement key; -999 marks a released record
  int ChA = 0;                  ///< receiver A (reference channel), 0-based
  int ChB = 0;                  ///< receiver B (displayed channel), 0-based
  std::vector<int> MaskFlag;    ///< n: 1 where line i lies inside a mask of this pair
  std::vector<double> TransRe;  ///< 2n: frequency response H of B relative to A
  std::vector<double> TransIm;
  std::vector<double> TransMag;       ///< abs(H)
  std::vector<double> PhaseWrapped;   ///< wrapped phase of H (degrees)
  std::vector<double> PhaseOriginal;  ///< unwrapped phase of H ("Original")
  std::vector<double> IrRe;           ///< impulse response
  std::vector<double> IrIm;
  std::vector<double> BBSpecRe;  ///< spectrum of the backbone-windowed impulse response
  std::vector<double> BBSpecIm;
  std::vector<double> BBMag;
  std::vector<double> BBPhaseWrapped;
  std::vector<double> PhaseBackbone;  ///< unwrapped backbone phase ("Backbone")
  std::vector<double> BBIrRe;         ///< impulse response times the backbone window
  std::vector<double> BBIrIm;
  std::vector<double> SmSpecRe;  ///< spectrum of the Sm-windowed impulse response
  std::vector<double> SmSpecIm;
  std::vector<double> SmMag;
  std::vector<double> SmPhaseWrapped;
  std::vector<double> PhaseEnhanced;  ///< unwrapped Sm phase ("Enhanced")
  std::vector<double> SmIrRe;         ///< impulse response times the Sm window
  std::vector<double> SmIrIm;
  std::array<GaborMapTable, kGaborMapCount> GaborMap{};  ///< slot 0 original, 1 backbone, 2 enhanced
  IrfParamSet IrfParam;
  GaborConfigSet GaborConfig;
  int PhaseOption = 0;                 ///< 0 "Original", 1 "Enhanced", 2 "Backbone"
  int Spare = 0;                       ///< kept in files, never set
  int NumDispPoints = 0;               ///< dispersion points in use
  int Included = 0;                    ///< 1 when the pair takes part in the representative curves
  int Marker = 0;                      ///< point style index of the pair's curve
  int Color = 0;                       ///< colour index; -1 = the next colour of the cycle
  double Spare2 = 0.0;                 ///< kept in files, read by no computation
  std::vector<double> DispVel;         ///< n: phase velocity of each dispersion point
  std::vector<double> DispFreq;        ///< n: frequency of each dispersion point
  std::vector<double> DispWavelength;  ///< n: wavelength of each dispersion point
  int PolyOrder = 0;  ///< polynomial order of the pair's representative-curve fit; 0 = default
  int PolyAux = 0;    ///< kept in files, read by no computation
};

/// The 21 spectrum and impulse-response arrays of a record in their declared order, so that
/// readers, writers and the allocation walk them alike.
std::array<std::vector<double>*, 21> PairSpectrumArrays(PMeasInfo& record);
std::array<const std::vector<double>*, 21> PairSpectrumArrays(const PMeasInfo& record);

/// Rebuilds the record's arrays in place for `lines` frequency lines, zero-filled (2n, n as in
/// the header), and resets the Gabor settings (TIMEDIV and FREQDIV 50, BETA 3.0, BAND 0.5,
/// NCONTLEVEL 10, CNTTHRESHOLD 75.0, the ranges 0). NumDispPoints becomes 0, as the points went
/// with the old arrays; key, channels, window settings, phase option, include flag, marker,
/// colour, polynomial order and the Gabor maps are kept. lines <= 0 changes nothing.
void SetupPairMeasArrays(PMeasInfo& record, int lines);

/// The defaults a newly created pair record takes after SetupPairMeasArrays: the windows of
/// SetNewPairWindows, the Gabor threshold `threshold`, PhaseOption `phaseOption`, Included 1,
/// Marker 12, Color -1, Spare2 0.25.
void SetNewPairDefaults(PMeasInfo& record, int phaseOption, double threshold);

/// The impulse-response windows of a new record: IRFMODE 0, every corner time 0 (unset, so that
/// the next windowing sets them from the corner velocities and the spacing), the two kept values
/// 1/64 and 1/16.
void SetNewPairWindows(PMeasInfo& record);

/// Releases the record with all its arrays (null: nothing).
void FreePairMeasSetupArrays(std::unique_ptr<PMeasInfo> record);

}  // namespace zv::project
