// The general ledger: for each account its heading, its opening balance, its
// operations, its final balance written on the other side so that both
// columns add up to the account's total, then that total; at the end the
// period's movements. Rows are made as the reader scrolls; a large ledger's
// data arrives in parts after the first screen (talReport.receive).
(function () {
    "use strict";
    var R = talReport;
    // The data is read as the rows are made: a large ledger's first screen
    // needs only its first accounts.
    var source = R.reader();
    var hasAccounts = source !== null && source.has("compte");
    R.showEmpty(!hasAccounts);
    if (!hasAccounts)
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
        var side = sideOf(account.getAttribute("typeSoldeFinal"));
        var text = side === "D" ? R.label("debitBalance") : side === "C" ? R.label("creditBalance") : R.label("closed");
        return R.row("balance", ["", text].concat(amountCells(side === "D" ? "C" : side === "C" ? "D" : "",
                                                              account.getAttribute("soldeFinal"))));
    }

    function total(account) {
        var amount = account.getAttribute("total");
        return R.row("subtotal", ["", R.label("accountTotal"), {text: amount, cls: "amount"}, {text: amount, cls: "amount"}]);
    }

    function grandTotal() {
        return R.row("grand-total", ["", R.label("grandTotal"), {text: R.formatAmount(debitTotal), cls: "amount"},
                                     {text: R.formatAmount(creditTotal), cls: "amount"}]);
    }

    // The account being shown, the step within it, and whether its operations are still to read.
    var account = null;
    var step = 0;
    var operationsLeft = false;
    var finished = false;
    function next() {
        while (!account) {
            if (finished)
                return null;
            var tag = source.next();
            if (!tag && !source.complete())
                return R.WAIT;
            if (!tag) {
                finished = true;
                return grandTotal();
            }
            if (!tag.closing && tag.name === "compte") {
                account = tag.element;
                operationsLeft = !tag.empty;
                step = 0;
            }
        }
        switch (step) {
        case 0:
            step = 1;
            return heading(account);
        case 1:
            step = 2;
            return opening(account);
        case 2:
            while (operationsLeft) {
                var inside = source.next();
                if (!inside && !source.complete())
                    return R.WAIT;
                if (!inside || (inside.closing && inside.name === "compte"))
                    operationsLeft = false;
                else if (!inside.closing && inside.name === "operation")
                    return operation(inside.element);
            }
            step = 3;
            return balance(account);
        default:
            var done = account;
            account = null;
            return total(done);
        }
    }

    R.lazy(document.getElementById("rows"), next, 120, 400);
})();
