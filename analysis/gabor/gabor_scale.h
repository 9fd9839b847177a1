#pragma once
// The 0..100 intensity scale of a Gabor map, shared by the display and the automatic masking.

namespace zv::analysis {

/// Scales a Gabor map of ny rows of nx values (row j at j x nx) to 0..100: entries <= -100000
/// are missing and take the smallest valid entry, every entry becomes (z - zmin) x 100 /
/// (zmax - zmin) and at least `floor`; equal extremes (or nothing valid) give floor everywhere.
void ScalezArray(double* z, int nx, int ny, double floor);

}  // namespace zv::analysis
