#!/usr/bin/env python3
"""Checks every #include under src/ against the area map of docs/ARCHITECTURE.md.

The map is the first ```text block after the heading "## Area map": one line per
area, "area -> the areas it may include". An area always includes itself. Code
in src/<area>/ (display-free) may include the display-free headers of the areas
its line names; code in src/<area>/ui/ (and src/app) their windows too. A
display-free folder includes no window header of the toolkit (only the headers
of wxBase and wxXML below) and no GTK, GDK, WebKit, Cairo, Pango or X11 header.

Usage: check_includes.py [ROOT]   (ROOT holds src/ and docs/ARCHITECTURE.md)
Prints one line per fault and exits with 1 when there is any.
"""

import os
import re
import sys

MAP_HEADING = "## Area map"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# The toolkit's headers a display-free folder may include: wxBase and wxXML.
WX_BASE_HEADERS = {
    "afterstd.h", "anystr.h", "app.h", "apptrait.h", "archive.h", "arrimpl.cpp", "arrstr.h", "atomic.h",
    "base64.h", "beforestd.h", "buffer.h", "build.h", "chartype.h", "checkeddelete.h", "chkconf.h",
    "clntdata.h", "cmdargs.h", "cmdline.h", "confbase.h", "config.h", "containr.h", "convauto.h", "cpp.h",
    "crt.h", "datetime.h", "datstrm.h", "debug.h", "defs.h", "dir.h", "dlimpexp.h", "dynarray.h",
    "dynlib.h", "dynload.h", "encconv.h", "event.h", "eventfilter.h", "evtloop.h", "evtloopsrc.h",
    "except.h", "features.h", "ffile.h", "file.h", "fileconf.h", "filefn.h", "filename.h", "filesys.h",
    "fontenc.h", "fs_arc.h", "fs_filter.h", "fs_mem.h", "fswatcher.h", "hash.h", "hashmap.h", "hashset.h",
    "iconloc.h", "init.h", "intl.h", "iosfwrap.h", "ioswrap.h", "kbdstate.h", "language.h", "link.h",
    "list.h", "localedefs.h", "log.h", "longlong.h", "math.h", "memconf.h", "memory.h", "memtext.h",
    "meta/convertible.h", "meta/if.h", "meta/implicitconversion.h", "meta/int2type.h", "meta/movable.h",
    "meta/pod.h", "meta/removeref.h", "mimetype.h", "module.h", "mousestate.h", "msgout.h", "mstream.h",
    "numformatter.h", "object.h", "platform.h", "platinfo.h", "power.h", "process.h", "ptr_scpd.h",
    "ptr_shrd.h", "recguard.h", "regex.h", "rtti.h", "scopedarray.h", "scopedptr.h", "scopeguard.h",
    "secretstore.h", "sharedptr.h", "snglinst.h", "sstream.h", "stack.h", "stackwalk.h", "stdpaths.h",
    "stdstream.h", "stopwatch.h", "strconv.h", "stream.h", "string.h", "stringimpl.h", "stringops.h",
    "strvararg.h", "sysopt.h", "tarstrm.h", "textbuf.h", "textfile.h", "thread.h", "thrimpl.cpp",
    "time.h", "timer.h", "tls.h", "tokenzr.h", "tracker.h", "translation.h", "txtstrm.h", "typeinfo.h",
    "uilocale.h", "unichar.h", "uri.h", "url.h", "utils.h", "variant.h", "vector.h", "version.h",
    "versioninfo.h", "volume.h", "weakref.h", "wfstream.h", "wxchar.h", "wxcrt.h", "wxcrtbase.h",
    "wxcrtvararg.h", "wxprec.h", "xlocale.h", "xti.h", "xtictor.h", "xtihandler.h",
    "xtiprop.h", "xtistrm.h", "zipstrm.h", "zstream.h",
}
GUI_LIBRARIES = re.compile(r"^(gtk|gdk|gdk-pixbuf|webkit2|webkit|JavaScriptCore|cairo|pango|X11)[/-]")


def read_map(root):
    """The map as {area: set of areas it may include}, in the order written."""
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    with open(path, encoding="utf-8") as doc:
        lines = doc.read().split("\n")
    try:
        start = lines.index(MAP_HEADING)
    except ValueError:
        raise SystemExit(f"{path}: no \"{MAP_HEADING}\" heading")
    areas = {}
    inside = False
    for line in lines[start + 1:]:
        if not inside:
            if line.strip() == "```text":
                inside = True
            elif line.startswith("#"):
                break
            continue
        if line.strip() == "```":
            break
        if "->" not in line:
            continue
        area, _, allowed = line.partition("->")
        areas[area.strip()] = set(allowed.split())
    if not areas:
        raise SystemExit(f"{path}: the area map under \"{MAP_HEADING}\" is empty")
    for area, allowed in areas.items():
        for other in allowed:
            if other not in areas:
                raise SystemExit(f"{path}: the map's line of {area} names {other}, which has no line")
    return areas


def where(relative):
    """(area, is_ui) of a path under src/, e.g. ("journal", True) for journal/ui/talJrn.h."""
    parts = relative.split("/")
    area = parts[0]
    is_ui = len(parts) > 2 and parts[1] == "ui"
    return area, is_ui or area == "app"


def check_file(root, relative, areas):
    faults = []
    area, is_ui = where(relative)
    allowed = areas.get(area, set()) | {area}
    folder = os.path.dirname(os.path.join(root, "src", relative))
    with open(os.path.join(root, "src", relative), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            place = f"src/{relative}:{number}"
            if kind == '"':
                if "/" not in name or name.startswith("."):
                    if not os.path.exists(os.path.join(folder, name)):
                        faults.append(f"{place}: \"{name}\" is no file of its folder; name it from src/")
                    elif name.startswith("."):
                        faults.append(f"{place}: \"{name}\" leaves its folder; name it from src/")
                    continue
                target, target_ui = where(name)
                if target not in areas:
                    faults.append(f"{place}: \"{name}\" is in no area of the map")
                elif target not in allowed:
                    faults.append(f"{place}: {area} may not include {target} (\"{name}\")")
                elif target_ui and not is_ui:
                    faults.append(f"{place}: a display-free file includes a window header (\"{name}\")")
            elif not is_ui:
                if name.startswith("wx/") and name[3:] not in WX_BASE_HEADERS and not name.startswith("wx/xml/"):
                    faults.append(f"{place}: a display-free file includes the toolkit's window header <{name}>")
                elif GUI_LIBRARIES.match(name):
                    faults.append(f"{place}: a display-free file includes <{name}>")
    return faults


def check(root):
    areas = read_map(root)
    faults = []
    src = os.path.join(root, "src")
    for area in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, area)):
            continue
        if area not in areas:
            faults.append(f"src/{area}: an area the map of docs/ARCHITECTURE.md does not place")
            continue
        for folder, _, files in sorted(os.walk(os.path.join(src, area))):
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp")):
                    relative = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                    faults.extend(check_file(root, relative, areas))
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
