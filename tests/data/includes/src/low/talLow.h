#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>
