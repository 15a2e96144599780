/*
 * Lists the keyboard accelerators as modifier bits, key, id and command, and fills the window's
 * id-to-command map with those ids plus the remaining fixed ids. Command dispatch then finds a
 * keyword for them.
 */
#include "frame/talFixedCommands.h"

#include <wx/defs.h>

const std::vector<talAcceleratorSpec>& talAcceleratorSpecs()
{
    static const std::vector<talAcceleratorSpec> specs = {
        {talKeyCtrl, 'N', 2111, "NEW"},
        {talKeyCtrl, 'O', 2112, "OPEN"},
        {talKeyCtrl, 'S', 2187, "SAVE"},
        {talKeyCtrl | talKeyShift, 'S', 2188, "SAVEAS"},
        {talKeyCtrl, 'P', 2134, "PRINT"},
        {talKeyCtrl, 'C', 2129, "COPY"},
        {talKeyCtrl, 'X', 2128, "CUT"},
        {talKeyCtrl, 'V', 2130, "PASTE"},
        {talKeyCtrl, 'Z', 2114, "UNDO"},
        {talKeyCtrl, 'Y', 2115, "REDO"},
        {talKeyShift, WXK_DELETE, 2132, "CTRE_PASS"},
        {talKeyNone, WXK_DELETE, 2131, "DELETE"},
        {talKeyNone, WXK_F1, wxID_HELP, "wxID_HELP"},
        {talKeyCtrl, 'M', 2164, "SHOW_HIDE_MENUBAR"},
        {talKeyCtrl, WXK_UP, 2178, "CONTEXT_ZOOM_PLUS"},
        {talKeyCtrl, WXK_DOWN, 2179, "CONTEXT_ZOOM_MOINS"},
        {talKeyCtrl, 'W', 2181, "CONTEXT_CLOSE"},
        {talKeyCtrl | talKeyShift, 'W', 2182, "CONTEXT_CLOSE_ALL"},
    };
    return specs;
}

void talMapFixedCommands(talSIdMap& commands)
{
    // Accelerators are written first and the extra ids second, so for an id found in both lists
    // the second write wins. 2187 and 2188 are in both lists with the same commands.
    for (const auto& spec : talAcceleratorSpecs())
        commands[spec.id] = spec.command;
    // The document menu, the period toolbar and the page area reach their
    // commands through these ids.
    static const struct {
        int id;
        const char* command;
    } fixed[] = {
        {2185, "CONTEXT_PREC"}, {2186, "CONTEXT_SUIV"}, {2187, "SAVE"},       {2188, "SAVEAS"},
        {2136, "PAGE_SETUP"},   {2180, "CONTEXT_UPDATE"}, {2106, "VIEW_JRN"}, {2107, "MES_SAISIES"},
    };
    // Assignment overwrites whatever the map already held for these ids.
    for (const auto& f : fixed)
        commands[f.id] = f.command;
}
