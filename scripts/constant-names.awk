# Lists the constants that headers define at namespace scope, one line each:
#   <namespace>::<name> TAB <file>:<line>
# A constant is a declaration with `constexpr` or `const` (not `extern`) whose name is a kName
# (k and a capital letter), directly in a named namespace: constants of classes, functions and
# anonymous namespaces are left out. Comments, string and character literals (raw strings
# included) are skipped, so braces and semicolons inside them count for nothing.
# Usage: awk -f scripts/constant-names.awk file.h ...

function flush_file(    i, n, c, next2, state, buf, line, start, depth, kind, delim, close_at, name) {
  n = length(text)
  state = "code"
  buf = ""
  line = 1
  depth = 0
  for (i = 1; i <= n; i++) {
    c = substr(text, i, 1)
    if (c == "\n") line++
    if (state == "line") {
      if (c == "\n") { state = "code"; buf = buf " " }
      continue
    }
    if (state == "block") {
      if (c == "*" && substr(text, i + 1, 1) == "/") { state = "code"; i++ }
      continue
    }
    if (state == "string" || state == "char") {
      if (c == "\\") { i++; if (substr(text, i, 1) == "\n") line++; continue }
      if ((state == "string" && c == "\"") || (state == "char" && c == "'")) { state = "code"; buf = buf "0" }
      continue
    }
    if (state == "raw") {
      if (substr(text, i, length(delim)) == delim) { i += length(delim) - 1; state = "code"; buf = buf "0" }
      continue
    }
    next2 = substr(text, i, 2)
    if (next2 == "//") { state = "line"; i++; continue }
    if (next2 == "/*") { state = "block"; i++; continue }
    if (next2 == "R\"" && substr(text, i - 1, 1) !~ /[A-Za-z0-9_]/) {
      close_at = index(substr(text, i + 2), "(")
      delim = ")" substr(text, i + 2, close_at - 1) "\""
      i += close_at + 1
      state = "raw"
      continue
    }
    if (c == "\"") { state = "string"; continue }
    if (c == "'" && substr(text, i - 1, 1) !~ /[0-9A-Fa-f]/) { state = "char"; continue }
    if (c == "{") {
      if (buf ~ /(^|[^A-Za-z0-9_])namespace[ \t\n]+[A-Za-z_][A-Za-z0-9_:]*[ \t\n]*$/) {
        name = buf
        sub(/^.*namespace[ \t\n]+/, "", name)
        sub(/[ \t\n]*$/, "", name)
        kind[++depth] = name
      } else {
        report(buf, start, depth, kind)
        kind[++depth] = (buf ~ /(^|[^A-Za-z0-9_])namespace[ \t\n]*$/) ? "@anonymous" : "@block"
      }
      buf = ""
      continue
    }
    if (c == "}") {
      if (depth > 0) depth--
      buf = ""
      continue
    }
    if (c == ";") {
      report(buf, start, depth, kind)
      buf = ""
      continue
    }
    if (c !~ /[ \t\n]/ && buf ~ /^[ \t\n0]*$/) start = line
    buf = buf c
  }
}

# Prints the constant that `decl` defines when it stands directly in named namespaces.
function report(decl, line, depth, kind,    scope, j, head, name) {
  if (depth == 0) return
  scope = ""
  for (j = 1; j <= depth; j++) {
    if (kind[j] ~ /^@/) return
    scope = scope (scope == "" ? "" : "::") kind[j]
  }
  head = decl
  sub(/=.*$/, "", head)
  gsub(/\n/, " ", head)
  if (head !~ /(^|[^A-Za-z0-9_])(constexpr|const)[^A-Za-z0-9_]/) return
  if (head ~ /(^|[^A-Za-z0-9_])(extern|using|typedef|friend)[^A-Za-z0-9_]/ || head ~ /\(/) return
  sub(/[ \t]*$/, "", head)
  while (head ~ /\[[^]]*\][ \t]*$/) {
    sub(/\[[^]]*\][ \t]*$/, "", head)
    sub(/[ \t]*$/, "", head)
  }
  if (!match(head, /[A-Za-z_][A-Za-z0-9_]*$/)) return
  name = substr(head, RSTART)
  if (name !~ /^k[A-Z]/) return
  printf "%s::%s\t%s:%d\n", scope, name, file, line
}

FNR == 1 {
  if (file != "") flush_file()
  file = FILENAME
  text = ""
}
{ text = text $0 "\n" }
END { if (file != "") flush_file() }
