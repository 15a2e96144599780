/*
 * Runs each accounting operation on the controller's matching method, and starts another copy of
 * the program. Some operations ignore their arguments: openLiasse always receives true, and
 * exportLiasse always receives 1. New processes get an argument vector built from the running
 * executable's path.
 */
#include "frame/talAccountingCommands.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "document/talAccounting.h"

void talRunAccountingCommand(talAccounting& controller, talAccountingOp op, const wxString& label, bool flag,
                             const wxString& source)
{
    using Op = talAccountingOp;
    switch (op) {
    case Op::openJrn: controller.openJrn(label, flag); break;
    case Op::editFirstBalance: controller.editFirstBalance(); break;
    case Op::saisirPiece: controller.saisirPiece(); break;
    case Op::listeSaisies: controller.listeSaisies(); break;
    case Op::openGL: controller.openGL(label, flag); break;
    case Op::openBal: controller.openBal(label, flag); break;
    case Op::openBalAge: controller.openBalAge(label, flag); break;
    case Op::openLiasse: controller.openLiasse(label, true); break;
    case Op::initNotes: controller.initNotes(); break;
    case Op::importEcritures: controller.importEcritures(source); break;
    case Op::exportEcritures: controller.exportEcritures(); break;
    case Op::exportFEC: controller.exportFEC(); break;
    case Op::exportLiasse: controller.exportLiasse(1); break;
    case Op::newJournal: controller.newJournal(); break;
    case Op::renameJournal: controller.renameJournal(); break;
    case Op::deleteJournal: controller.deleteJournal(); break;
    }
}

void talRunSigCommand(talAccounting* controller, talSigOp op)
{
    // Without a controller nothing runs; any operation other than writeSIG clears.
    if (controller == nullptr)
        return;
    if (op == talSigOp::writeSIG)
        controller->writeSIG();
    else
        controller->clearSIG();
}

std::vector<wxString> talProgramArguments(const wxString& word)
{
    return {wxStandardPaths::Get().GetExecutablePath(), word};
}

bool talStartProcess(const std::vector<wxString>& arguments)
{
    // An argument vector, not a command line: nothing in a path is read by a shell.
    std::vector<wxCharBuffer> buffers;
    std::vector<const char*> argv;
    for (const wxString& argument : arguments)
        buffers.push_back(argument.fn_str());
    for (const wxCharBuffer& buffer : buffers)
        argv.push_back(buffer.data());
    // wxExecute needs the vector to end with a null pointer.
    argv.push_back(nullptr);
    // An empty argument list fails without running anything; an asynchronous wxExecute returns 0
    // when no process started.
    if (arguments.empty() || wxExecute(argv.data(), wxEXEC_ASYNC) == 0) {
        wxLogMessage("%s", wxGetTranslation("Impossible de lancer l'application."));
        return false;
    }
    return true;
}

bool talStartProgramAgain(const wxString& word)
{
    return talStartProcess(talProgramArguments(word));
}
