* The demo: four receiver pairs of the synthetic site described in site.txt, imported as
* transfer functions (source at 0 m, receivers at the pair's distances in metres).
import pair1 2-4m 2 4
import pair2 4-8m 4 8
import pair3 8-16m 8 16
import pair4 16-32m 16 32
* Dispersion points from each pair's "Original" phase, with the import's wavelength filter 0.25; the
* window's corner velocities (m/s) shape only the "Enhanced" phase. masking saves the project.
masking 2-4m 0 2500 2400 35 30
masking 4-8m 0 2500 2400 35 30
masking 8-16m 0 2500 2400 35 30
masking 16-32m 0 2500 2400 35 30
* The representative dispersion curves: one global curve and one per pair, saved.
calcVel
* A starting model from the curves: layers of 2 m, doubling every four layers, down to half the
* longest array-curve wavelength; ten candidate profiles, the best adopted; the project saved.
preInversion 2 0 1
* The inversion from the adopted model; the project saved and demo_f.results written.
inversion
* The whole report (phase spectra, dispersion curves, inversion results) as PostScript.
report demo.ps
