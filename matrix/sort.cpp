/*
 * Holds the direction switch that sort reads, ascending at start.
 */
#include "matrix/sort.h"

namespace sortns {
unsigned short sort = 0;
}
