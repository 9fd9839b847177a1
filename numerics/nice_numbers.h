#pragma once
// Nice axis numbers and SI prefixes for unit texts. Doubles throughout; 10^k is std::pow(10, k),
// "trunc" truncates towards zero. Displays, plots and reports depend on every rounding here, so
// ordinary inputs follow the rules to the bit; non-finite input, zero-width ranges, quotients
// beyond 32-bit integers and logarithms of non-positive numbers get the defined results noted
// per function.

#include <string>

namespace zv::numerics {

/// Decade exponent of x: floor(log10 x) for 1 <= x < 1e100 (100 above); for x < 1 the loop
/// result -i with i the first i in 1..100 where x * 10^i > 1, so 0.5 -> -1, 0.1 -> -2,
/// 0 and negatives -> -101. NaN gives -1.
int CalcPow(double x);

/// Rounds [min, max] outward to multiples of the decade s = 10^CalcPow(max - min): the upper
/// limit one step above trunc(max / s) for max > 0 (towards zero for max <= 0), the lower limit
/// trunc(min / s) for min > 0 and one step below for min <= 0. With logFlag 1 and min > 0 the
/// lower limit is min rounded down to one significant digit instead (min <= 0 keeps the linear
/// rule, as a logarithm has no answer there).
/// max < min, or a non-finite end, writes nothing. A zero-width range takes its decade from
/// |max| (1 when max is 0), so 5..5 gives 5..6 and 0..0 gives -1..0.
void CalcNiceMinMax(double min, double max, int logFlag, double& outMin, double& outMax);

/// x rounded half away from zero to n significant digits: sign * trunc(|x| 10^k + 0.5) / 10^k
/// with k = n - 1 - floor(log10 |x|). 0 gives 0. When x is not finite, or |x| 10^k is too large
/// for the rounding to change anything (2^53 and above) or 10^k is not representable, x is
/// returned unchanged.
double NiceNumber(double x, int n);

/// SI prefix and its factor for showing x: "M" 1e6 above 1e6, "k" 1e3 above 1e3, "" 1 from 1 to
/// 1e3, "m" 1e-3 from 1e-3 below 1, "u" 1e-6 below 1e-3, and "" 1 for 0 (and NaN). Callers divide
/// values by factor and write the prefix before the unit ("%sHz").
void GetUnitStr(double x, std::string& prefix, double& factor);

/// A number of axis divisions: with logFlag 1 (both ends > 0) the count of decades
/// trunc(log10 max) - trunc(log10 min) + 1; otherwise the first i in 4..10 that divides
/// d = max - min into a whole number (trunc(d / i) * i == d), else 5. A log request with an end
/// <= 0 uses the linear rule.
void EstimateNoDiv(double min, double max, int logFlag, int& divisions);

/// A control callback with no action, offered beside the helpers; returns 0.
int TestCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace zv::numerics
