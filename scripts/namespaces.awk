# Reads `grep -n -H` lines "file:line:namespace zv... {" of the product's sources and prints every
# namespace block that is not its folder's: a folder's code lives in the folder's namespace, and
# namespaces nested inside that one are the folder's to choose.
#
# The folders and their namespaces (one table, used by scripts/check-sources; the longest folder
# that a path starts with decides):
BEGIN {
  n = split("numerics/:numerics platform/ui/:ui platform/daq/:daq platform/analysis/:dsp " \
            "platform/lists/:lists platform/files/:files project/:project project/resource/:res analysis/:analysis " \
            "modeling/:model fileio/:fileio plot/:plot sim/:sim app/:app simdaq/:simdaq gui/:gui", a, " ")
  for (i = 1; i <= n; i++) { split(a[i], kv, ":"); folder[i] = kv[1]; ns[kv[1]] = kv[2] }
}
function folderOf(path,   i, best) {
  best = ""
  for (i = 1; i <= n; i++)
    if (index(path, folder[i]) == 1 && length(folder[i]) > length(best)) best = folder[i]
  return best
}
{
  split($0, part, ":")
  file = part[1]
  where = part[1] ":" part[2]
  name = substr($0, length(where) + 2)
  sub(/^[ \t]*(inline[ \t]+)?namespace[ \t]+/, "", name)
  sub(/[ \t]*\{.*/, "", name)
  f = folderOf(file)
  if (f == "") {
    print where ": namespace " name " in a file whose folder has no namespace in scripts/namespaces.awk"
    next
  }
  own = "zv::" ns[f]
  if (name != own && index(name, own "::") != 1)
    print where ": namespace " name " in " f " (the folder's namespace is " own ")"
}
