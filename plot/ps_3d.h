#pragma once
// ZIRE_ZO PostScript writer, small 3-D kit: one process-wide view (axis lengths in cm, data
// ranges, azimuth theta and elevation phi in radians, distance, projection factor), the
// perspective projection to page centimetres, box frames, shaded bars and boxes, and axes with
// shaded back walls. y is vertical; a box is a corner (x, y, z) with extents a (along x), b
// (along z), c (along y). Centimetre mode; points projecting to no finite position are not drawn.

namespace zv::plot {

/// Sets the view. Scales are length / range (0 for a zero range); theta and phi are reduced
/// into 0..2 pi.
void ps_3Dsetup(float lx, float ly, float lz, float xmin, float xmax, float ymin, float ymax, float zmin,
                float zmax, float theta, float phi, float distance, float factor);

/// Projects the data point (x, y, z) to (u, v) page centimetres.
void ps_3Dcalcul(float x, float y, float z, float& u, float& v);

/// The twelve edges of a box.
void ps_3Dframe(float x, float y, float z, float a, float b, float c);

/// The three edges at the far corner of a box.
void ps_3Dclosebox(float x, float y, float z, float a, float b, float c);

/// The visible faces of a box, shaded (outlined when outline is not 0).
void ps_3Dbar(float x, float y, float z, float a, float b, float c, int outline);

/// The hidden (back) faces of a box, shaded (outlined when outline is not 0).
void ps_3Dbox(float x, float y, float z, float a, float b, float c, int outline);

/// Optional back walls of the whole data box, then the three axes with their letters.
void ps_3Daxes(int walls, int outline);

/// Quadrant 0..3 of an angle in radians (0 for an angle that is not finite).
int Quadrant3D(float angle);

/// True when face 1..6 of a box is hidden in the current view.
bool FaceHidden3D(int face);

/// Stored view angles (radians, reduced into 0..2 pi).
float ViewTheta3D();
float ViewPhi3D();

}  // namespace zv::plot
