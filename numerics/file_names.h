#pragma once
// File-name helpers: the bare name (no folder, no extension) and the folder of a path.
// Both '/' and '\' separate folders. Only the last path component is cut at a dot, so a dot in
// a folder name never shortens the name: "C:\my.data\site1.fmd" gives "site1".

#include <string>
#include <string_view>

namespace zv::numerics {

/// Folder and bare name of a path.
struct PathAndName {
  std::string folder;  ///< everything up to and including the last separator; empty without one
  std::string name;    ///< the last component without its leading dots and from its first dot on
};

/// The bare file name of path: "C:\data\site1.fmd" gives "site1", ".\site1.fmd" gives "site1".
/// A component made only of dots (or a path ending in a separator) gives the empty text.
std::string ExtractFName(std::string_view path);

/// Folder (with its trailing separator) and bare name of path: "..\a.b" gives "..\" and "a";
/// "site1.fmd" gives "" and "site1".
PathAndName ExtractPathFName(std::string_view path);

}  // namespace zv::numerics
