// Program-wide state. One process holds one document (or one web shell),
// so these values serve the whole process. Only the GUI thread touches them.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include "core/talReferentiel.h"
#include "core/talSystem.h"

class talArticle;
class talMouvement;

// Application identity and start request
extern wxString talAppCode;
extern wxString talAppName;
extern wxString talAppOrgName;
extern wxString talAppDomain;
extern wxString talAppVersion;
extern wxString talUserAgent;
extern wxString talExecutablePath;
extern wxString talExecutableName;
extern bool talDebuging;
extern wxString talCurrentLanguage;
extern wxStringToStringHashMap talTranslationMap;
extern bool talOffLine;
extern bool talRequestNewFile;
extern bool talRequestOpenFile;
extern wxString talUserDocument;

// Server and web shell
extern wxString talServerAddress;
extern wxString talPublicServerAddress;
extern wxString talDefaultServerPort;
extern bool talIsServerMachine;
extern bool talUsingPublicServer;
extern wxXmlDocument talConfigDoc;
extern wxString talDefaultMenuData;
extern long talNextButtonId;
// Backup settings the web shell stores for the server (hours between backups, folder).
extern wxString talBackupDir;
extern double talBackupTime;

// Referential catalogue and accounting system
extern std::vector<talReferentiel> talReferentielList;
extern std::vector<talPlanLegal> talPlanList;
extern talSystem talCurrentSystem;
extern wxString talCurrentUI;

// Open document
extern wxString talTheEnterpriseName;
extern wxString talTheEnterpriseAddress;
extern wxString talTheEnterpriseID;
extern int talPrecisionDecimale;
// The finest decimal of the amounts the last posting run read (its opening
// balances and entries); -1 before any run (talHeldDecimals reads it).
extern int talPostedDecimals;
extern double talTheExerciceLength;
extern wxDateTime talDateCloture;
extern double talNumBIC;
extern double talDenBIC;
extern wxArrayString talExoYears;
extern std::vector<wxDateTime> talExoFirstDays;
// The days of the book's years (talComputeExoYears): from its opening balance's
// date to 31 December of its last year. Unset until worked out.
extern wxDateTime talExoBalanceDate;
extern wxDateTime talExoLastDay;
extern wxDateTime talUserStartDate;
extern wxDateTime talUserLimitDate;
extern wxDateTime talUserLastDate;
extern wxString talUserLastJrn;
// True until the period dialog has applied a period.
extern bool talForceDateChanged;
extern wxDateTime talCurrentSIGDate;
extern int talTheUserAccountControlMode;
extern wxString talCagePrefix;
extern wxString talCapitalPrefix;
extern wxString talImmoPrefix;

// Text formats
extern wxString talDoubleFormat;
extern wxString talDateFormat;

// Journal editor: the selection points into a journal page's entries, which own them.
extern talArticle* talCurrentArticle;
extern talMouvement* talCurrentMvt;
// talCopiedArticle, the editor's own copy buffer, is declared with talArticle.
extern bool talCheckingJournal;

// Windows and look
extern wxString talSkin;
extern bool talColoredFrame;
extern bool talDisplayDavoveGene;
extern bool talDisplayDavovePrev;
extern wxString talTempFilenamePrefix;

// "Today" as the program sees it. Tests set a fixed day; an invalid date means the real one.
wxDateTime talToday();
void talSetToday(const wxDateTime& day);

// The resource folder: the folder "share" inside talExecutablePath.
wxString talResourceDir();

// Puts every value above back to its start-of-process value (talToday() for dates).
// Start-up relies on the static initial values; tests call it between cases.
void talResetProgramState();
