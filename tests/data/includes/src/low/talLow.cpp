#include "low/talLow.h"

#include <string>

#include <wx/log.h>
