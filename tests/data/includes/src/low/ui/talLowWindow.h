#pragma once

#include <wx/window.h>

#include "low/talLow.h"
