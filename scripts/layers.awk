# Reads `grep -n` lines "file:line:#include "dir/..."" of the product's sources and prints every
# include that breaks the layering: a file includes only its own layer and the layers below, and
# the computation kernels include nothing of the user-interface side.
#
# The layers, from the ground up (one table, used by scripts/check-sources):
#   1 numerics/ platform/    2 project/    3 analysis/    4 modeling/
#   5 fileio/ plot/ sim/     6 app/ simdaq/    7 gui/ main.cpp
BEGIN {
  n = split("numerics:1 platform:1 project:2 analysis:3 modeling:4 fileio:5 plot:5 sim:5 app:6 simdaq:6 gui:7", a, " ")
  for (i = 1; i <= n; i++) { split(a[i], kv, ":"); layer[kv[1]] = kv[2] }
  nk = split("analysis/pair/ analysis/masks/ analysis/gabor/ analysis/rep/ analysis/lsq/ analysis/tomo/ modeling/engine/ numerics/", kernel, " ")
  nu = split("platform/ui/ project/resource/ analysis/panels/ modeling/panels/ app/ gui/", ui, " ")
}
function layerOf(path,   top) {
  if (path == "main.cpp") return 7
  top = path; sub(/\/.*/, "", top)
  return (top in layer) ? layer[top] : 0
}
function startsWithAny(path, list, count,   i) {
  for (i = 1; i <= count; i++) if (index(path, list[i]) == 1) return 1
  return 0
}
{
  file = $0; sub(/:.*/, "", file)
  target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
  from = layerOf(file); to = layerOf(target)
  where = $0; sub(/:#.*/, "", where)
  if (from > 0 && to > from)
    print where ": includes \"" target "\" (layer " to ") from layer " from
  else if (startsWithAny(file, kernel, nk) && startsWithAny(target, ui, nu))
    print where ": a computation kernel includes \"" target "\" of the user-interface side"
}
