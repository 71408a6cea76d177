#pragma once
// Column layouts of the three catalogue tables as we create them, and the check that an
// existing table has the names and positions the program reads and writes.
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace rindle::store {

std::vector<dbf::FieldSpec> feedTableFields();
std::vector<dbf::FieldSpec> directoryTableFields();
std::vector<dbf::FieldSpec> settingsTableFields();

// TableError naming the table when a column the program uses is missing, at another position
// or of an incompatible kind (numeric N and F are interchangeable). Extra columns after the
// known ones are allowed.
void checkFeedTable(const dbf::Table& table);
void checkDirectoryTable(const dbf::Table& table);
void checkSettingsTable(const dbf::Table& table);

}  // namespace rindle::store
