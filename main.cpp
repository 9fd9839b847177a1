// Program entry of zelvora4p1.

#include "app/program.h"

int main(int argc, char** argv) {
  return zv::app::ProgramMain(argc, argv);
}
