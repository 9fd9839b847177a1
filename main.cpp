// Program entry of zelvora4p1.
int main(int /*argc*/, char** /*argv*/) {
  return 0;
}
