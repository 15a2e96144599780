#include <wx/frame.h>
#include <gtk/gtk.h>

#include "low/ui/talLowWindow.h"
#include "top/talTop.h"
