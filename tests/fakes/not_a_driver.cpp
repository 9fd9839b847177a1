// A shared library that exports no driver table: loading it as the acquisition driver must fail.

extern "C" __attribute__((visibility("default"))) int zv_not_a_driver(void) {
  return 42;
}
