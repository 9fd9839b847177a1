# Reads the product's source files and prints every call that opens or creates a file for
# writing, one line each: "file:line: what: the line". The product writes files through one
# writer (platform/files/replace_file.cpp) and builds scratch contents through one helper
# (platform/files/scratch_file.cpp); scripts/check-sources leaves those two files out and fails
# on anything this prints. The calls it knows (a `//` comment and the text of a string are not
# read):
# Include lines are not read.
#   C and POSIX   fopen, freopen, fdopen without a literal read mode ("r", "rb", "rt");
#                 open and openat with O_CREAT, O_WRONLY, O_RDWR, O_TRUNC, O_APPEND or O_TMPFILE;
#                 creat; mkstemp, mkstemps, mkostemp, mkostemps, mktemp, tmpfile, tmpnam,
#                 tempnam; rename, renameat; symlink, symlinkat, linkat; truncate, ftruncate
#   C++           std::ofstream, std::fstream, std::filebuf (and their basic_ and w forms);
#                 std::filesystem::copy, copy_file, create_symlink, create_hard_link,
#                 create_directory_symlink, resize_file, rename
#   Qt            QFile and the like opened WriteOnly, ReadWrite, Append, Truncate or NewOnly;
#                 QFile::copy, link, rename; QSaveFile, QTemporaryFile, QImageWriter,
#                 QTextDocumentWriter, QSettings, QLockFile; QPrinter::setOutputFileName; a
#                 QPdfWriter made on a file name; save() with a file name (QImage, QPixmap, ...)
# The line without its `//` comment; with `keep` 0 also without the contents of its string and
# character literals (the quotes stay).
function strip(text, keep,   out, i, c, quoted) {
  out = ""; quoted = ""
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    if (quoted != "") {
      if (c == "\\") { if (keep) out = out c substr(text, i + 1, 1); i++; continue }
      if (c == quoted) { quoted = ""; out = out c; continue }
      if (keep) out = out c
      continue
    }
    if (c == "/" && substr(text, i + 1, 1) == "/") break
    if (c == "\"" || c == "'") quoted = c
    out = out c
  }
  return out
}
function report(what) {
  printf "%s:%d: %s: %s\n", FILENAME, FNR, what, original
  found = 1
}
/^[ \t]*#[ \t]*include/ { next }
{
  original = $0
  line = strip($0, 0)
  found = 0
  if (line ~ /(^|[^A-Za-z0-9_])(fopen|freopen|fdopen)[ \t]*\(/ && strip($0, 1) !~ /"r[bt]?"/)
    report("fopen without a read mode")
  if (!found && line ~ /(^|[^A-Za-z0-9_])O_(CREAT|WRONLY|RDWR|TRUNC|APPEND|TMPFILE)([^A-Za-z0-9_]|$)/)
    report("open with O_CREAT or a write flag")
  if (!found && line ~ /(^|[^A-Za-z0-9_])(creat|mkstemps?|mkostemps?|mktemp|tmpfile|tmpnam|tempnam)[ \t]*\(/)
    report("a new file created")
  if (!found && line ~ /(^|[^A-Za-z0-9_])(rename|renameat2?|symlinkat|symlink|linkat|truncate|ftruncate)[ \t]*\(/)
    report("a file renamed, linked or cut")
  if (!found && line ~ /(^|[^A-Za-z0-9_])(basic_)?w?(ofstream|fstream|filebuf)([^A-Za-z0-9_]|$)/)
    report("a file stream for writing")
  if (!found && line ~ /(^|[^A-Za-z0-9_])(copy_file|create_symlink|create_hard_link|create_directory_symlink|resize_file)[ \t]*\(/)
    report("a file copied or linked")
  if (!found && line ~ /(^|[^A-Za-z0-9_])(fs|filesystem)::copy[ \t]*\(/)
    report("a file copied or linked")
  if (!found && line ~ /(QFile|QFileDevice|QSaveFile|QTemporaryFile|QIODevice|QIODeviceBase)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)/)
    report("a Qt file opened for writing")
  if (!found && line ~ /QFile::(copy|link|rename)/)
    report("a Qt file copied, linked or renamed")
  if (!found && line ~ /(^|[^A-Za-z0-9_])(QSaveFile|QTemporaryFile|QImageWriter|QTextDocumentWriter|QSettings|QLockFile)([^A-Za-z0-9_]|$)/)
    report("a Qt class that writes files")
  if (!found && line ~ /setOutputFileName[ \t]*\(/)
    report("a printer writing to a file")
  if (!found && line ~ /QPdfWriter[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({][ \t]*[^&)} \t]/)
    report("a PDF writer on a file name")
  if (!found && line ~ /[.>]save[ \t]*\([ \t]*[^) \t]/)
    report("save() to a file")
}
