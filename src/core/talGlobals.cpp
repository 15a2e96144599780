/*
 * Defines the program-wide values declared in the header with their start-of-process values, and
 * the day the program treats as today. talToday returns the day set by talSetToday when there is
 * one. Otherwise it returns the real date, cached per thread and worked out again only when the
 * clock's second changes. talResetProgramState writes back the same initial values the definitions
 * hold, so the two lists must change together. It takes its dates from talToday, so a fixed test
 * day reaches them.
 */
#include "core/talGlobals.h"

#include <ctime>

#include <wx/filename.h>

namespace {
// Shared by every thread, unlike the cache in talToday; only talSetToday writes it.
wxDateTime g_fixedToday;   // invalid: the real day
}

wxDateTime talToday()
{
    if (g_fixedToday.IsValid())
        return g_fixedToday;
    // The toolkit's day goes through the C library's local-time conversion (and its
    // time-zone check) at every call; entries made by the thousand ask within the same second.
    thread_local std::time_t second = static_cast<std::time_t>(-1);
    // Each thread keeps its own cached second and day, so no lock is needed. The -1 second and the
    // invalid day force the first call on a thread to compute.
    thread_local wxDateTime day;
    const std::time_t now = std::time(nullptr);
    // Calls within the same second share one conversion, while a call at 23:59:59 and one at
    // 00:00:00 differ by a second, so the second one sees the new day.
    if (now != second || !day.IsValid()) {
        day = wxDateTime::Today();
        second = now;
    }
    return day;
}

void talSetToday(const wxDateTime& day)
{
    // Only the date part is kept, so a test that passes 14:00 still matches dates at midnight. An
    // invalid day clears the fixed one, and talToday returns to the real date.
    g_fixedToday = day.IsValid() ? day.GetDateOnly() : wxDateTime();
}

wxString talResourceDir()
{
    // Nothing checks that talExecutablePath is set: while it is empty, the result is the separator
    // followed by "share", a path from the root.
    return talExecutablePath + wxFileName::GetPathSeparator() + "share";
}

wxString talAppCode = "davove";
wxString talAppName;
wxString talAppOrgName;
wxString talAppDomain;
wxString talAppVersion;
wxString talUserAgent = "TALLIRO 2";
wxString talExecutablePath;
wxString talExecutableName = "comptabilite";
bool talDebuging = false;
wxString talCurrentLanguage = "fr_FR";
wxStringToStringHashMap talTranslationMap;
bool talOffLine = true;
bool talRequestNewFile = false;
bool talRequestOpenFile = false;
wxString talUserDocument;

wxString talServerAddress;
wxString talPublicServerAddress;
wxString talDefaultServerPort = "800";
bool talIsServerMachine = true;
bool talUsingPublicServer = false;
wxXmlDocument talConfigDoc;
wxString talDefaultMenuData;
long talNextButtonId = 20000;
wxString talBackupDir;
double talBackupTime = 1.0;

std::vector<talReferentiel> talReferentielList;
std::vector<talPlanLegal> talPlanList;
talSystem talCurrentSystem;
wxString talCurrentUI;

wxString talTheEnterpriseName;
wxString talTheEnterpriseAddress;
wxString talTheEnterpriseID;
int talPrecisionDecimale = 6;
int talPostedDecimals = -1;
double talTheExerciceLength = 20.0;
// Static initialisation calls wxDateTime::Today directly, not talToday, so a fixed test day
// reaches these dates only through talResetProgramState.
wxDateTime talDateCloture = wxDateTime::Today();
double talNumBIC = 30.0;
double talDenBIC = 100.0;
wxArrayString talExoYears;
std::vector<wxDateTime> talExoFirstDays;
wxDateTime talExoBalanceDate;
wxDateTime talExoLastDay;
wxDateTime talUserStartDate = wxDateTime::Today();
wxDateTime talUserLimitDate = wxDateTime::Today();
wxDateTime talUserLastDate = wxDateTime::Today();
wxString talUserLastJrn;
bool talForceDateChanged = true;
wxDateTime talCurrentSIGDate = wxDateTime::Today();
int talTheUserAccountControlMode = 0;
wxString talCagePrefix = "9";
wxString talCapitalPrefix = "10";
wxString talImmoPrefix = "2";

wxString talDoubleFormat = "%.15g";
wxString talDateFormat = "%Y-%m-%d %H:%M:%S:%l";

talArticle* talCurrentArticle = nullptr;
talMouvement* talCurrentMvt = nullptr;
bool talCheckingJournal = false;

wxString talSkin = "default_skin";
bool talColoredFrame = true;
bool talDisplayDavoveGene = true;
bool talDisplayDavovePrev = false;
wxString talTempFilenamePrefix;

void talResetProgramState()
{
    // Read once, so every date field below gets the same day, even when the reset runs across
    // midnight.
    const wxDateTime today = talToday();
    talAppCode = "davove";
    talAppName.clear();
    talAppOrgName.clear();
    talAppDomain.clear();
    talAppVersion.clear();
    talUserAgent = "TALLIRO 2";
    talExecutableName = "comptabilite";
    talDebuging = false;
    talCurrentLanguage = "fr_FR";
    talTranslationMap.clear();
    talOffLine = true;
    talRequestNewFile = false;
    talRequestOpenFile = false;
    talUserDocument.clear();

    talServerAddress.clear();
    talPublicServerAddress.clear();
    talDefaultServerPort = "800";
    talIsServerMachine = true;
    talUsingPublicServer = false;
    talConfigDoc = wxXmlDocument();
    talDefaultMenuData.clear();
    talNextButtonId = 20000;
    talBackupDir.clear();
    talBackupTime = 1.0;

    talReferentielList.clear();
    talPlanList.clear();
    talCurrentSystem = talSystem();
    talCurrentUI.clear();

    talTheEnterpriseName.clear();
    talTheEnterpriseAddress.clear();
    talTheEnterpriseID.clear();
    talPrecisionDecimale = 6;
    talPostedDecimals = -1;
    talTheExerciceLength = 20.0;
    talDateCloture = today;
    talNumBIC = 30.0;
    talDenBIC = 100.0;
    talExoYears.clear();
    talExoFirstDays.clear();
    // The book's year bounds go back to invalid, as their definitions have no value, while the
    // user's dates take today.
    talExoBalanceDate = wxDateTime();
    talExoLastDay = wxDateTime();
    talUserStartDate = today;
    talUserLimitDate = today;
    talUserLastDate = today;
    talUserLastJrn.clear();
    talForceDateChanged = true;
    talCurrentSIGDate = today;
    talTheUserAccountControlMode = 0;
    talCagePrefix = "9";
    talCapitalPrefix = "10";
    talImmoPrefix = "2";

    talDoubleFormat = "%.15g";
    talDateFormat = "%Y-%m-%d %H:%M:%S:%l";

    // The pointers are only dropped, never deleted: the journal page's entries own what they
    // pointed to.
    talCurrentArticle = nullptr;
    talCurrentMvt = nullptr;
    talCheckingJournal = false;

    talSkin = "default_skin";
    talColoredFrame = true;
    talDisplayDavoveGene = true;
    talDisplayDavovePrev = false;
    talTempFilenamePrefix.clear();
}
