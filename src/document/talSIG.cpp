#include "document/talSIG.h"

#include "document/talAccounting.h"

talSIG::talSIG(talAccounting& accounting) : m_accounting(accounting) {}

bool talSIG::initialize() { return false; }
void talSIG::write() {}
void talSIG::writeAndIgnoreLast() {}
void talSIG::clear() {}
