// The trial balance: one row per account (opening balance, the period's
// movements, final balance, each on its side), then the grand totals of every
// account of the year.
(function () {
    "use strict";
    var R = talReport;
    var root = R.data();
    if (!root)
        return;
    var accounts = R.childrenNamed(root, "compte");
    R.showEmpty(accounts.length === 0);

    function sides(type, amount) {
        return [{text: type === "SOLDE_DEBITEUR" ? amount : "", cls: "amount"},
                {text: type === "SOLDE_CREDITEUR" ? amount : "", cls: "amount"}];
    }

    function amount(node, name) {
        return {text: node.getAttribute(name) || "", cls: "amount"};
    }

    function accountRow(account) {
        return R.row("account", [{text: account.getAttribute("number"), cls: "number"}, account.getAttribute("name")]
            .concat(sides(account.getAttribute("typeSoldeANouveau"), account.getAttribute("soldeANouveau")))
            .concat([amount(account, "totalDebit"), amount(account, "totalCredit")])
            .concat(sides(account.getAttribute("typeSoldeFinal"), account.getAttribute("soldeFinal"))));
    }

    function totalsRow() {
        return R.row("grand-total", [{text: R.label("grandTotal"), span: 2},
            amount(root, "totalSoldeInitialDebit"), amount(root, "totalSoldeInitialCredit"),
            amount(root, "totalMouvementDebit"), amount(root, "totalMouvementCredit"),
            amount(root, "totalSoldeFinalDebit"), amount(root, "totalSoldeFinalCredit")]);
    }

    R.lazyList(document.getElementById("rows"), accounts, accountRow, totalsRow, 200, 400);
})();
