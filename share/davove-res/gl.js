// Script of the gl report page. Markers between two tildes are
// translated when the program registers this file in memory.
(function () {
    "use strict";
})();
