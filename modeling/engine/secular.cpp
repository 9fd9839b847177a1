/*
 * Adapts the inline secular core to the pointer convention: FS_strat_ writes the stacked layers'
 * condensed stiffness and pivot sign into M and z, and FS_hspace_ reads that block back to add the
 * half-space.
 */
#include "modeling/engine/secular.h"

#include "modeling/engine/secular_core.h"

using zv::numerics::DComplex;

namespace zv::model {

int FS_strat_(DComplex* M, double* omega, double* c, double* H, double* Vs, double* Nu, double* Rho,
              int* nLayers, int* stopLayer, DComplex* z) {
  for (int i = 0; i < 16; ++i) M[i] = {0.0, 0.0};
  *z = {1.0, 0.0};
  *stopLayer = 0;
  const int n = *nLayers;
  // With no layers, M stays zeroed and z is 1, the bare half-space input FS_hspace_ expects.
  if (n < 1) return 0;
  const secular::LayerTable layers(n, H, Vs, Nu, Rho);
  secular::Condensed st;
  *stopLayer = secular::StackLayers(layers.data(), n, *omega, *c, layers.work(), st);
  // Column-major: (a, b) sits at (a-1) + 4(b-1), so (1, 2) is index 4.
  M[0] = {st.s11, 0.0};  // (1, 1)
  M[4] = {st.s12, 0.0};  // (1, 2)
  M[1] = {st.s12, 0.0};  // (2, 1), kept symmetric though never read
  M[5] = {st.s22, 0.0};  // (2, 2)
  *z = {st.z, 0.0};
  return 0;
}

int FS_hspace_(DComplex* M, double* omega, double* c, int* layer, double* Vs, double* Nu, double* Rho,
               DComplex* F, DComplex* z) {
  const int l = *layer;
  const secular::LayerConstants hs = secular::MakeLayer(0.0, Vs[l], Nu[l], Rho[l]);
  const double value = secular::HalfSpaceValue(hs, *omega, *c, M[0], M[4], M[5], *z);
  *F = {value, 0.0};
  return 0;
}

}  // namespace zv::model
