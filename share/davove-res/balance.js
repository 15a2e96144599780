// Script of the balance report page. Markers between two tildes are
// translated when the program registers this file in memory.
(function () {
    "use strict";
})();
