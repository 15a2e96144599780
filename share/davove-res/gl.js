// The general ledger: for each account its heading, its opening balance, its
// operations, its final balance written on the other side so that both
// columns add up to the account's total, then that total; at the end the
// period's movements. Rows are made as the reader scrolls.
(function () {
    "use strict";
    var R = talReport;
    var root = R.data();
    var accounts = root ? R.childrenNamed(root, "compte") : [];
    R.showEmpty(accounts.length === 0);
    if (accounts.length === 0)
        return;

    var debitTotal = 0;
    var creditTotal = 0;

    function amountCells(side, amount) {
        return [{text: side === "D" ? amount : "", cls: "amount"}, {text: side === "C" ? amount : "", cls: "amount"}];
    }

    function sideOf(type) {
        return type === "SOLDE_DEBITEUR" ? "D" : type === "SOLDE_CREDITEUR" ? "C" : "";
    }

    function heading(account) {
        return R.row("account-head", [{text: account.getAttribute("number") + " - " + account.getAttribute("name"), span: 4}]);
    }

    function opening(account) {
        var side = sideOf(account.getAttribute("typeSoldeANouveau"));
        return R.row("opening", [account.getAttribute("dateSoldeANouveau"), R.label("opening")]
            .concat(amountCells(side, side ? account.getAttribute("soldeANouveau") : "")));
    }

    function operation(node) {
        var type = node.getAttribute("mouvementType");
        var value = node.getAttribute("value");
        if (type === "DEBIT")
            debitTotal += R.parseAmount(value);
        else if (type === "CREDIT")
            creditTotal += R.parseAmount(value);
        return R.row("operation", [{text: node.getAttribute("date"), cls: "date"}, node.getAttribute("label")]
            .concat(amountCells(type === "DEBIT" ? "D" : type === "CREDIT" ? "C" : "", value)));
    }

    // The final balance on the side that balances the account.
    function balance(account) {
        var type = account.getAttribute("typeSoldeFinal");
        var side = sideOf(type);
        var text = side === "D" ? R.label("debitBalance") : side === "C" ? R.label("creditBalance") : R.label("closed");
        return R.row("balance", ["", text].concat(amountCells(side === "D" ? "C" : side === "C" ? "D" : "",
                                                              account.getAttribute("soldeFinal"))));
    }

    function total(account) {
        var amount = account.getAttribute("total");
        return R.row("subtotal", ["", R.label("accountTotal"), {text: amount, cls: "amount"}, {text: amount, cls: "amount"}]);
    }

    var index = 0;
    var account = null;
    var operations = [];
    var step = 0;
    var totalsDone = false;
    function next() {
        for (;;) {
            if (!account) {
                if (index >= accounts.length) {
                    if (totalsDone)
                        return null;
                    totalsDone = true;
                    return R.row("grand-total", ["", R.label("grandTotal"),
                                                 {text: R.formatAmount(debitTotal), cls: "amount"},
                                                 {text: R.formatAmount(creditTotal), cls: "amount"}]);
                }
                account = accounts[index++];
                step = 0;
            }
            switch (step) {
            case 0:
                step = 1;
                return heading(account);
            case 1:
                step = 2;
                operations = R.childrenNamed(account, "operation");
                operations.position = 0;
                return opening(account);
            case 2:
                if (operations.position < operations.length)
                    return operation(operations[operations.position++]);
                step = 3;
                return balance(account);
            case 3:
                step = 4;
                return total(account);
            default:
                account = null;
            }
        }
    }

    R.lazy(document.getElementById("rows"), next, 120, 400);
})();
