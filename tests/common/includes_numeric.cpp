// Compiled by numeric_build_flags.cmake with flags under which
// common/numeric.h must refuse to build.
#include "common/numeric.h"
