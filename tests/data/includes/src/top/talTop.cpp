#include "talTop.h"
#include "low/talLow.h"
