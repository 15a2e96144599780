#pragma once

#include "low/talLow.h"
