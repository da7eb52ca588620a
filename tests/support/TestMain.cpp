// Default main() of the Qt-based tests (used when a test program has none).
#include "TestSupport.h"

int main(int argc, char** argv) { return qw_test_support::RunAllTests(argc, argv); }
