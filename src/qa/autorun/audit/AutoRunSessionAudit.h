#pragma once

#include <string>

/// Gathers the rows of one session of audits, for the clipboard and a file of their own.
namespace Corvel::AutoRunSessionAudit {

void Begin();
/// Any thread. Outside a session, the row is passed over.
void AddRow(const std::string& row);
/// Ends the session.
void Flush();

} // namespace Corvel::AutoRunSessionAudit
