// The aged balance: one block of two lines per account, debits above and
// credits below, with the opening balance, one column per month of the working
// period, the period's total and the final balance; then the months' totals.
(function () {
    "use strict";
    var R = talReport;
    var root = R.data();
    if (!root)
        return;
    var accounts = R.childrenNamed(root, "compte");
    var months = R.childrenNamed(root, "periode");
    R.showEmpty(accounts.length === 0);

    var header = document.getElementById("columns");
    for (var m = 0; m < months.length; m++)
        header.appendChild(R.cell("th", {text: months[m].getAttribute("name"), cls: "amount month"}));
    header.appendChild(R.cell("th", {text: R.label("periodTotal"), cls: "amount"}));
    header.appendChild(R.cell("th", {text: R.label("closing"), cls: "amount"}));

    function amount(text) {
        return {text: text || "", cls: "amount"};
    }

    // A balance's amount on the line of its side.
    function balanceOn(node, typeName, amountName, side) {
        var type = node.getAttribute(typeName);
        var mine = side === "D" ? "SOLDE_DEBITEUR" : "SOLDE_CREDITEUR";
        return amount(type === mine ? node.getAttribute(amountName) : "");
    }

    function line(first, side, cells) {
        var tr = R.row(side === "D" ? "debit" : "credit", []);
        for (var i = 0; i < first.length; i++)
            tr.appendChild(first[i]);
        tr.appendChild(R.cell("td", {text: R.label(side), cls: "side"}));
        for (var j = 0; j < cells.length; j++)
            tr.appendChild(R.cell("td", cells[j]));
        return tr;
    }

    function accountBlock(account) {
        var block = document.createElement("tbody");
        block.className = "account";
        var periods = R.childrenNamed(account, "periode");
        ["D", "C"].forEach(function (side) {
            var first = side === "D" ? [R.cell("td", {text: account.getAttribute("number"), cls: "number", rows: 2}),
                                        R.cell("td", {text: account.getAttribute("name"), rows: 2})] : [];
            var cells = [balanceOn(account, "typeSoldeANouveau", "soldeANouveau", side)];
            for (var p = 0; p < periods.length; p++)
                cells.push(amount(periods[p].getAttribute(side === "D" ? "totalDebit" : "totalCredit")));
            cells.push(amount(account.getAttribute(side === "D" ? "totalDebit" : "totalCredit")));
            cells.push(balanceOn(account, "typeSoldeFinal", "soldeFinal", side));
            block.appendChild(line(first, side, cells));
        });
        return block;
    }

    function totalsBlock() {
        var block = document.createElement("tbody");
        block.className = "grand-total";
        ["D", "C"].forEach(function (side) {
            var first = side === "D" ? [R.cell("td", {text: R.label("grandTotal"), span: 2, rows: 2})] : [];
            var cells = [amount(root.getAttribute(side === "D" ? "totalSoldeInitialDebit" : "totalSoldeInitialCredit"))];
            var sum = 0;
            for (var p = 0; p < months.length; p++) {
                var text = months[p].getAttribute(side === "D" ? "totalMouvementDebit" : "totalMouvementCredit");
                sum += R.parseAmount(text);
                cells.push(amount(text));
            }
            cells.push(amount(sum !== 0 ? R.formatAmount(sum) : ""));
            cells.push(amount(root.getAttribute(side === "D" ? "totalSoldeFinalDebit" : "totalSoldeFinalCredit")));
            block.appendChild(line(first, side, cells));
        });
        return block;
    }

    R.lazyList(document.getElementById("report"), accounts, accountBlock, totalsBlock, 100, 200);
})();
