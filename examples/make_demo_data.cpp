// Writes the demo's data files and its start project into a folder (default: the working directory):
//   zv_make_demo_data [folder]

#include <filesystem>
#include <fstream>
#include <iostream>

#include "examples/demo_data.h"
#include "numerics/outside_input.h"

int main(int argc, char** argv) {
  // The folder is not created here: if it does not exist, opening the first file fails and is
  // reported below.
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  std::vector<zv::demo::DemoFile> files;
  std::string message;
  if (zv::demo::MakeDemoFiles(files, message) != 0) {
    std::cerr << "zv_make_demo_data: " << message << "\n";
    return 1;
  }
  for (const zv::demo::DemoFile& file : files) {
    const std::filesystem::path path = folder / file.name;
    std::ofstream out(path, std::ios::binary);
    out << file.text;
    // Closing before the check also catches a failure in writing out the stream's buffer.
    out.close();
    if (!out) {
      std::cerr << "zv_make_demo_data: cannot write " << zv::numerics::QuotedInput(path.string()) << "\n";
      return 1;
    }
    // Each path is printed once it is written, so earlier files stay on disk if a later step
    // fails.
    std::cout << path.string() << "\n";
  }
  std::string project;
  // The start project is made only after every data file has been written, and any failure makes
  // the program exit with 1.
  if (zv::demo::MakeDemoStartProject(project, message) != 0) {
    std::cerr << "zv_make_demo_data: " << message << "\n";
    return 1;
  }
  const std::filesystem::path path = folder / zv::demo::kDemoStartProject;
  std::ofstream out(path, std::ios::binary);
  out << project;
  out.close();
  if (!out) {
    std::cerr << "zv_make_demo_data: cannot write " << zv::numerics::QuotedInput(path.string()) << "\n";
    return 1;
  }
  std::cout << path.string() << "\n";
  return 0;
}
