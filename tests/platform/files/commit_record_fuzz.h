#pragma once
// Fuzz body of the reader of commit records (which another user may write), shared by the
// libFuzzer entry point and the regression test over the committed inputs. Any bytes are read as a
// record: a refused one says why in a short reason; an accepted one names at most the folders and
// steps a commit has, each folder by an absolute path and a record name of the program's form, and
// each file by a plain name in its folder, its kept and new files by names of the program's form
// that no step has.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_journal.h"

namespace zv::files::fuzz {

inline void RecordCheck(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    __builtin_trap();
  }
}

inline bool PlainFuzzName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.size() <= 255;
}

inline void FuzzCommitRecord(std::span<const unsigned char> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<RecordFolder> folders;
  std::vector<CommitStep> steps;
  std::string why;
  if (!ParseCommitRecord(text, folders, steps, why)) {
    RecordCheck(!why.empty() && why.size() < 200, "a short reason");
    return;
  }
  RecordCheck(!folders.empty() && folders.size() <= kMostCommitFolders, "the folders of a commit");
  RecordCheck(steps.size() <= kMostCommitSteps, "the steps of a commit");
  RecordCheck(text.size() <= LongestCommitRecord(), "no longer than a record");
  for (const RecordFolder& folder : folders) {
    RecordCheck(folder.absolute.starts_with('/'), "an absolute folder");
    RecordCheck(PlainFuzzName(folder.record) && folder.record.starts_with(".zelvora-") &&
                    folder.record.ends_with(".journal"),
                "a record name of the program's form");
  }
  for (const CommitStep& step : steps) {
    RecordCheck(step.folder < folders.size(), "a step of a folder it names");
    RecordCheck(PlainFuzzName(step.name), "a plain file name");
    for (const std::string* own : {&step.temporary, &step.keep}) {
      if (own->empty()) continue;
      RecordCheck(PlainFuzzName(*own) && own->starts_with(".zelvora-"), "a name of the program's form");
      for (const CommitStep& other : steps) RecordCheck(other.name != *own, "no step's name");
    }
    RecordCheck(step.remove ? step.temporary.empty() && !step.keep.empty() : !step.temporary.empty(),
                "a removal keeps its file, a replacement has its new file");
  }
}

}  // namespace zv::files::fuzz
